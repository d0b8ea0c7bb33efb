#include "settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "gauge_settings.h"
#include "qt_text.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {

SettingsDialog::SettingsDialog(Session& session, QWidget* parent, GaugeLink* gauge)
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
  gaugeSettings = new GaugeSettings(session, gauge, this);
  form->addRow(gaugeSettings);
  form->addRow(buttons);
}

void SettingsDialog::accept() {
  session_.SetNames(edOperator->text().simplified().toStdString(),
                    edGrinder->text().simplified().toStdString());
  session_.ChooseGauge(gaugeSettings->choice());
  QDialog::accept();
}

}  // namespace brimtal
