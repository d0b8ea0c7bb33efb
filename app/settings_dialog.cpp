#include "settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "qt_text.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {

SettingsDialog::SettingsDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("dlgSettings"));
  const auto text = [&](TextId id) { return FromCp1250(TextTable(id, session.language())); };
  setWindowTitle(text(txSettings));
  edOperator = new QLineEdit(QString::fromStdString(session.OperatorName()), this);
  edOperator->setObjectName(QStringLiteral("edOperator"));
  edGrinder = new QLineEdit(QString::fromStdString(session.GrinderName()), this);
  edGrinder->setObjectName(QStringLiteral("edGrinder"));
  for (QLineEdit* edit : {edOperator, edGrinder}) edit->setMaxLength(64);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(text(txOperatorName), edOperator);
  form->addRow(text(txGrinderName), edGrinder);
  form->addRow(buttons);
}

void SettingsDialog::accept() {
  session_.SetNames(edOperator->text().simplified().toStdString(),
                    edGrinder->text().simplified().toStdString());
  QDialog::accept();
}

}  // namespace brimtal
