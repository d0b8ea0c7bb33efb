/*
 * Builds the settings form from what the session holds and gives the values back when OK is
 * pressed. The constructor fills the fields; apart from a connection test, which only asks the
 * server, the fields here reach the session in accept alone, so Cancel leaves these settings as
 * they were. accept runs three checks in turn, the server string, the quality data and the
 * correction, and the first that objects shows its text, takes the focus to a field and keeps the
 * dialog open. Only after all three does it store anything. Refusal serves both accept and
 * TestConnection, so a bad connection string is explained in the same words in either place.
 */
#include "settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "dialog_buttons.h"
#include "error_box.h"
#include "gauge_settings.h"
#include "history_server/server_module.h"
#include "qt_text.h"
#include "session/correction_check.h"
#include "session/history_texts.h"
#include "session/quality_check.h"
#include "session/session.h"
#include "texts/text_table.h"
#include "words/unit_words.h"

namespace brimtal {

// Each widget gets an object name and the dialog as its parent, which deletes it. The layouts
// further down only place the widgets, so the order they are made in here decides the way of Tab.
SettingsDialog::SettingsDialog(Session& session, QWidget* parent, GaugeLink* gauge)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("dlgSettings"));
  const auto text = [&](TextId id) { return FromCp1250(TextTable(id, session.language())); };
  setWindowTitle(text(txSettings));
  edOperator = new QLineEdit(QString::fromStdString(session.Shop().OperatorName()), this);
  edOperator->setObjectName(QStringLiteral("edOperator"));
  const QualityChoice quality = session.Shop().Quality();
  edOperatorNumber = new QLineEdit(QString::fromStdString(quality.operatorNumber), this);
  edOperatorNumber->setObjectName(QStringLiteral("edOperatorNumber"));
  edGrinder = new QLineEdit(QString::fromStdString(session.Shop().GrinderName()), this);
  edGrinder->setObjectName(QStringLiteral("edGrinder"));
  edGrinderNumber = new QLineEdit(QString::fromStdString(quality.grinderNumber), this);
  edGrinderNumber->setObjectName(QStringLiteral("edGrinderNumber"));
  for (QLineEdit* edit : {edOperator, edGrinder}) edit->setMaxLength(64);
  for (QLineEdit* edit : {edOperatorNumber, edGrinderNumber}) {
    // Longer than any number, so that a digit too many is refused at OK, never cut into
    // another valid number.
    edit->setMaxLength(32);
    edit->setPlaceholderText(QStringLiteral("1 … 9999999999"));
  }
  cbUnits = new QComboBox(this);
  cbUnits->setObjectName(QStringLiteral("cbUnits"));
  // Millimetres and inches by their names in the window's language; any other unit system
  // of the list by its word.
  for (std::int32_t i = 0; i < kLengthUnitsCount; ++i) {
    const auto units = static_cast<LengthUnits>(i);
    const QString name = units == LengthUnits::kMetric ? text(txUnitsMillimetres)
                         : units == LengthUnits::kInch
                             ? text(txUnitsInches)
                             : QString::fromLatin1(UnitSystemOf(units).words[0]);
    // The enum's number travels as the item's data, and accept casts it back to LengthUnits; the
    // shown name can change with the language without touching the choice.
    cbUnits->addItem(name, i);
  }
  cbUnits->setCurrentIndex(cbUnits->findData(static_cast<int>(session.units())));
  // Made in the order they are drawn, top to bottom, which is the order Tab follows. (An
  // explicit setTabOrder through the button box loses the way round: the box lays its
  // buttons out anew when shown.)
  gaugeSettings = new GaugeSettings(session, gauge, this);
  edServer = new QLineEdit(QString::fromStdString(session.Shop().HistoryServer()), this);
  edServer->setObjectName(QStringLiteral("edServer"));
  edServer->setMaxLength(1000);
  edServer->setPlaceholderText(QStringLiteral("service=brimtal"));
  edServer->setMinimumWidth(edServer->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
  btTestConnection = new QPushButton(text(txTestConnection), this);
  btTestConnection->setObjectName(QStringLiteral("btTestConnection"));
  lbServerAnswer = new QLabel(this);
  lbServerAnswer->setObjectName(QStringLiteral("lbServerAnswer"));
  lbServerAnswer->setWordWrap(true);
  // Selectable, so that a server's message can be copied out of the dialog.
  lbServerAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
  edQDasFolder = new QLineEdit(QString::fromStdString(quality.qdasFolder), this);
  edQDasFolder->setObjectName(QStringLiteral("edQDasFolder"));
  edQDasFolder->setMaxLength(1000);
  edQDasPart = new QLineEdit(QString::fromStdString(quality.qdasPart), this);
  edQDasPart->setObjectName(QStringLiteral("edQDasPart"));
  edQDasPart->setMaxLength(30);
  cbQDasEncoding = new QComboBox(this);
  cbQDasEncoding->setObjectName(QStringLiteral("cbQDasEncoding"));
  for (const char* encoding : {"windows-1250", "windows-1252", "utf-8"}) {
    // Shown in capitals but kept in small letters as the item's data, which is the form compared
    // with the stored setting and handed back by accept.
    cbQDasEncoding->addItem(QString::fromLatin1(encoding).toUpper(), QString::fromLatin1(encoding));
  }
  // findData gives -1 for a stored encoding that is not in the list, and max turns that into 0, so
  // WINDOWS-1250 is selected then and is what OK would store.
  cbQDasEncoding->setCurrentIndex(
      std::max(0, cbQDasEncoding->findData(QString::fromStdString(quality.qdasEncoding))));
  const CorrectionChoice correction = session.Shop().Correction();
  edCorrectionFolder = new QLineEdit(QString::fromStdString(correction.folder), this);
  edCorrectionFolder->setObjectName(QStringLiteral("edCorrectionFolder"));
  edCorrectionFolder->setMaxLength(1000);
  cbCorrectionFormat = new QComboBox(this);
  cbCorrectionFormat->setObjectName(QStringLiteral("cbCorrectionFormat"));
  for (const CatalogFormat& format : session.Correction().Formats()) {
    // A broken one is listed, so that IT sees it is there and that it is refused.
    QString name = QString::fromStdString(format.parse.format.name);
    if (!format.parse.ok()) name += QLatin1Char(' ') + text(txCorrectionFormatBroken);
    // The format's id is the item's data and the name is only shown, so two formats with the same
    // name remain distinct choices.
    cbCorrectionFormat->addItem(name, QString::fromStdString(format.id));
  }
  if (cbCorrectionFormat->findData(QString::fromStdString(correction.format)) < 0) {
    // The one chosen is no longer there: it stays chosen, by its name, until another is.
    cbCorrectionFormat->addItem(QString::fromStdString(correction.format),
                                QString::fromStdString(correction.format));
  }
  // The stored id is in the list by now, if need be through the entry just added, so findData
  // cannot give -1 here and leave the box without a selection.
  cbCorrectionFormat->setCurrentIndex(
      cbCorrectionFormat->findData(QString::fromStdString(correction.format)));
  edCorrectionGain =
      new QLineEdit(QString::fromStdString(CorrectionFieldText(correction.gain)), this);
  edCorrectionGain->setObjectName(QStringLiteral("edCorrectionGain"));
  // Written in the units the session has now, not those picked in cbUnits: changing the box does
  // not convert the number in this field.
  edCorrectionClamp = new QLineEdit(
      QString::fromStdString(CorrectionClampText(correction.clamp, session.units())), this);
  edCorrectionClamp->setObjectName(QStringLiteral("edCorrectionClamp"));
  for (QLineEdit* edit : {edCorrectionGain, edCorrectionClamp}) {
    edit->setMaxLength(32);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
  }
  // One label serves three sources: the note on the preferences at first, then whatever the
  // quality or the correction check objects to, each text replacing the one before.
  lbQualityProblem = new QLabel(this);
  lbQualityProblem->setObjectName(QStringLiteral("lbQualityProblem"));
  lbQualityProblem->setWordWrap(true);
  // What is set here lasts for this run only where the preferences cannot be written.
  lbQualityProblem->setText(FromCp1250(session.PreferencesNote()));
  auto* buttons = MakeOkCancel(this, session.language());
  // accept is virtual, so connecting QDialog::accept still runs this class's accept with its
  // checks. Cancel goes to the plain reject, which checks and stores nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btTestConnection, &QPushButton::clicked, this,
          [this] { Guarded(this, [this] { TestConnection(); }); });
  auto* server = new QHBoxLayout;
  server->addWidget(edServer, 1);
  server->addWidget(btTestConnection);
  auto* form = new QFormLayout(this);
  form->addRow(text(txOperatorName), edOperator);
  form->addRow(text(txOperatorNumber), edOperatorNumber);
  form->addRow(text(txGrinderName), edGrinder);
  form->addRow(text(txGrinderNumber), edGrinderNumber);
  form->addRow(text(txUnits), cbUnits);
  form->addRow(gaugeSettings);
  form->addRow(text(txHistoryServer), server);
  // The empty label keeps the answer in the field column, right under the server it belongs to;
  // lbQualityProblem is placed the same way above the buttons.
  form->addRow(QString(), lbServerAnswer);
  form->addRow(text(txQDasFolder), edQDasFolder);
  form->addRow(text(txQDasPart), edQDasPart);
  form->addRow(text(txQDasEncoding), cbQDasEncoding);
  form->addRow(text(txCorrectionFolder), edCorrectionFolder);
  form->addRow(text(txCorrectionFormat), cbCorrectionFormat);
  auto* correctionNumbers = new QHBoxLayout;
  correctionNumbers->addWidget(edCorrectionGain);
  // In the units it is typed in, those of the window when the dialog opened.
  auto* clampLabel = new QLabel(
      FromCp1250(InUnits(TextTable(txCorrectionClamp, session.language()), session.units())), this);
  // The form layout ties its own row labels to their widgets, but this label stands inside a row,
  // so it is tied to its field by hand; a shortcut key in its text then leads there.
  clampLabel->setBuddy(edCorrectionClamp);
  correctionNumbers->addSpacing(12);
  correctionNumbers->addWidget(clampLabel);
  correctionNumbers->addWidget(edCorrectionClamp);
  correctionNumbers->addStretch(1);
  form->addRow(text(txCorrectionGain), correctionNumbers);
  form->addRow(QString(), lbQualityProblem);
  form->addRow(buttons);
}

// Callers test the result with isEmpty, so an empty text is the sign to go on. The empty second
// argument stands where a server's answer would go: only the string itself has been checked.
QString SettingsDialog::Refusal(const QString& conninfo) const {
  const HistoryResult checked = CheckConnectionStringOnDemand(conninfo.toStdString());
  if (checked.ok()) return {};
  return FromCp1250(ServerTestText(checked, {}, session_.language()));
}

// A string that Refusal rejects is answered at once and never reaches the server. Otherwise the
// label shows dots until the callback brings the answer. The text tested is the one in the field,
// which need not be the stored one.
void SettingsDialog::TestConnection() {
  const QString conninfo = edServer->text().trimmed();
  if (const QString refusal = Refusal(conninfo); !refusal.isEmpty()) {
    lbServerAnswer->setText(refusal);
    return;
  }
  lbServerAnswer->setText(QStringLiteral("…"));
  // Off until the answer comes, so that a second click cannot start another test whose answer
  // would compete with this one for the label.
  btTestConnection->setEnabled(false);
  // The dialog may be gone by the time the answer arrives. QPointer turns null when its object is
  // destroyed, so the callback can tell and drop the answer; a plain this would dangle.
  QPointer<SettingsDialog> self(this);
  session_.TestServer(conninfo.toStdString(), [self](std::string answer) {
    if (!self) return;
    self->btTestConnection->setEnabled(true);
    self->lbServerAnswer->setText(FromCp1250(answer));
  });
}

// The order matters: every check comes before the first store, so a refused number or gain leaves
// all settings as they were. Each return before the end keeps the dialog open with what was typed,
// and only QDialog::accept on the last line closes it.
void SettingsDialog::accept() {
  const QString conninfo = edServer->text().trimmed();
  if (const QString refusal = Refusal(conninfo); !refusal.isEmpty()) {
    lbServerAnswer->setText(refusal);
    edServer->setFocus();
    return;
  }
  // Filled by position, with the grinder's number before the operator's, the reverse of the order
  // in the form. All five are strings, so two of them swapped would still compile and be stored
  // under the wrong names.
  const QualityChoice quality{edGrinderNumber->text().trimmed().toStdString(),
                              edOperatorNumber->text().trimmed().toStdString(),
                              edQDasFolder->text().trimmed().toStdString(),
                              cbQDasEncoding->currentData().toString().toStdString(),
                              edQDasPart->text().trimmed().toStdString()};
  const QualityCheck check = CheckQuality(quality, session_.language());
  // A folder that is none is said once; OK again with the same folder keeps it.
  if (check.field != QualityField::kNone &&
      (check.refused || edQDasFolder->text() != warnedFolder_)) {
    lbQualityProblem->setText(FromCp1250(check.text));
    // Remembers the folder as typed. With folder A the first OK stops here and the second goes on;
    // changing it to B makes the texts differ, so B is reported once too. A refused value is not
    // remembered and stops every OK.
    if (!check.refused) warnedFolder_ = edQDasFolder->text();
    (check.field == QualityField::kOperatorNumber  ? edOperatorNumber
     : check.field == QualityField::kGrinderNumber ? edGrinderNumber
                                                   : edQDasFolder)
        ->setFocus();
    return;
  }
  // Runs before ChooseUnits below, because the largest correction was typed in the units still in
  // force. When the same OK switches from metric to inches, the number is still read as metric.
  const CorrectionCheck correction =
      CheckCorrection(ToUtf8(edCorrectionFolder->text().trimmed()),
                      cbCorrectionFormat->currentData().toString().toStdString(),
                      ToUtf8(edCorrectionGain->text()), ToUtf8(edCorrectionClamp->text()),
                      session_.language(), session_.units(), session_.Shop().Correction().clamp);
  if (correction.field != CorrectionField::kNone &&
      (correction.refused || edCorrectionFolder->text() != warnedCorrectionFolder_)) {
    lbQualityProblem->setText(FromCp1250(correction.text));
    // Kept apart from the Q-DAS folder's warning, so that passing over one of them does not
    // silence the other.
    if (!correction.refused) warnedCorrectionFolder_ = edCorrectionFolder->text();
    (correction.field == CorrectionField::kGain    ? edCorrectionGain
     : correction.field == CorrectionField::kClamp ? edCorrectionClamp
                                                   : edCorrectionFolder)
        ->setFocus();
    return;
  }
  if (!correction.choice || !session_.Shop().SetCorrection(*correction.choice)) return;
  if (!session_.Shop().SetQuality(quality)) return;  // refused above already
  // simplified also shrinks runs of spaces inside a name, so "Grinder   2" is stored as "Grinder
  // 2". Numbers and folders are only trimmed at the ends, since spaces within a path belong to it.
  session_.Shop().SetNames(edOperator->text().simplified().toStdString(),
                           edGrinder->text().simplified().toStdString());
  session_.Shop().ChooseGauge(gaugeSettings->choice());
  session_.ChooseUnits(static_cast<LengthUnits>(cbUnits->currentData().toInt()));
  // The server comes last, as the one store whose failure is explained to the operator. If it
  // fails, the dialog stays open with the reason, while the settings above have already been
  // handed to the session; another OK hands them over again.
  if (const HistoryResult kept = session_.SetHistoryServer(conninfo.toStdString()); !kept.ok()) {
    lbServerAnswer->setText(FromCp1250(HistoryProblemText(kept, session_.language())));
    return;
  }
  QDialog::accept();
}

}  // namespace brimtal
