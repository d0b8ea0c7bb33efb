#pragma once
// A plain connection to a SQLite file beside a store's: another program on the same file.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <string>

namespace brimtal::testing {

// A plain Qt SQL connection beside the store's: another program on the same file.
class RawConnection {
 public:
  explicit RawConnection(const std::string& path) : name_(QStringLiteral("raw-%1").arg(++count_)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(QString::fromStdString(path));
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    EXPECT_TRUE(db_.open()) << db_.lastError().text().toStdString();
  }
  ~RawConnection() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Exec(const std::string& sql) {
    QSqlQuery q(db_);
    EXPECT_TRUE(q.exec(QString::fromStdString(sql)))
        << sql << ": " << q.lastError().text().toStdString();
  }
  QVariant Value(const std::string& sql) {
    QSqlQuery q(db_);
    EXPECT_TRUE(q.exec(QString::fromStdString(sql)) && q.next())
        << sql << ": " << q.lastError().text().toStdString();
    return q.value(0);
  }

 private:
  static inline int count_ = 0;
  QString name_;
  QSqlDatabase db_;
};

}  // namespace brimtal::testing
