/*
 * Offers the ports and gauge profiles to choose from, preselects the shop's stored choice and
 * reads one trial value on request. The link is borrowed: the constructor sets the window's two
 * callbacks aside and installs its own, and the destructor puts them back. Test connects, sets
 * waiting_ and sends the request; the next line to arrive clears waiting_ and is shown. Without a
 * link the choices still work and Test does nothing.
 */
#include "gauge_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gauge/gauge_link.h"
#include "gauge_serial/port_list.h"
#include "qt_text.h"
#include "texts/text_table.h"

namespace brimtal {

GaugeSettings::GaugeSettings(Session& session, GaugeLink* link, QWidget* parent)
    : QGroupBox(parent), session_(session), link_(link) {
  setObjectName(QStringLiteral("gbGauge"));
  const auto text = [&](TextId id) { return FromCp1250(TextTable(id, session.language())); };
  setTitle(text(txGauge));
  const GaugeChoice chosen = session.Shop().Gauge();

  // The ports there are, by name and description; a port not there now (unplugged, or a
  // link the shop made) can be typed.
  cbPort = new QComboBox(this);
  cbPort->setObjectName(QStringLiteral("cbPort"));
  cbPort->setEditable(true);
  cbPort->setInsertPolicy(QComboBox::NoInsert);
  cbPort->addItem(text(txGaugeNoPort), QString());
  for (const SerialPortEntry& entry : AvailableSerialPorts()) {
    const QString port = QString::fromStdString(entry.port);
    const QString description = QString::fromStdString(entry.description);
    // The description is only for show: an entry may read "COM3 (USB Serial Port)", but its data
    // is the bare "COM3", which choice() returns.
    cbPort->addItem(description.isEmpty()
                        ? port
                        : port + QStringLiteral(" (") + description + QStringLiteral(")"),
                    port);
  }
  if (!chosen.port.empty()) {
    const QString port = QString::fromStdString(chosen.port);
    int at = cbPort->findData(port);
    // A stored port that is not listed now gets an entry of its own; otherwise the box would stay
    // on its first entry, and confirming the dialog would lose the stored port.
    if (at < 0) {
      cbPort->addItem(port, port);
      at = cbPort->count() - 1;
    }
    cbPort->setCurrentIndex(at);
  }

  cbProfile = new QComboBox(this);
  cbProfile->setObjectName(QStringLiteral("cbProfile"));
  for (const CatalogProfile& profile : session.Gauges().Profiles()) {
    cbProfile->addItem(QString::fromStdString(profile.parse.profile.name),
                       QString::fromStdString(profile.id));
  }
  // A stored profile that is no longer in the catalog leaves the box as it was filled.
  if (const int at = cbProfile->findData(QString::fromStdString(chosen.profile)); at >= 0)
    cbProfile->setCurrentIndex(at);

  btTest = new QPushButton(text(txGaugeTest), this);
  btTest->setObjectName(QStringLiteral("btTest"));
  // Otherwise Enter in the dialog could press Test.
  btTest->setAutoDefault(false);
  lbTest = new QLabel(this);
  lbTest->setObjectName(QStringLiteral("lbTest"));
  lbTest->setWordWrap(true);
  connect(btTest, &QPushButton::clicked, this, [this] { Test(); });

  auto* form = new QFormLayout(this);
  form->addRow(text(txGaugePort), cbPort);
  form->addRow(text(txGaugeProfile), cbProfile);
  form->addRow(btTest, lbTest);

  if (link_ != nullptr) {
    // The new callbacks capture this, so they must not outlive the group box, and the link must
    // still exist when the destructor runs.
    windowOnLine_ = std::move(link_->onLine);
    windowOnState_ = std::move(link_->onState);
    link_->onLine = [this](const GaugeLine& line) {
      if (!waiting_) return;
      waiting_ = false;
      lbTest->setText(FromCp1250(session_.Gauges().LineText(line)));
    };
    link_->onState = [this](GaugeState) {
      if (!waiting_) ShowState();
    };
  }
}

GaugeSettings::~GaugeSettings() {
  if (link_ == nullptr) return;
  link_->onLine = std::move(windowOnLine_);
  link_->onState = std::move(windowOnState_);
}

GaugeChoice GaugeSettings::choice() const {
  // A listed port by its own name; a typed one as typed.
  QString port = cbPort->currentData().toString();
  // Typing into the box can leave the current index on the old entry, so the texts are compared.
  // With "COM3 (USB Serial Port)" picked, the data "COM3" stands; with "COM7 " typed over it, the
  // texts differ and the trimmed "COM7" is taken.
  if (cbPort->currentIndex() < 0 ||
      cbPort->currentText() != cbPort->itemText(cbPort->currentIndex()))
    port = cbPort->currentText().trimmed();
  return {port.toStdString(), cbProfile->currentData().toString().toStdString()};
}

void GaugeSettings::Test() {
  if (link_ == nullptr) return;
  const GaugeChoice chosen = choice();
  const GaugeProfileChoice profile = session_.Gauges().ProfileById(chosen.profile);
  if (!profile.profile) {
    lbTest->setText(FromCp1250(profile.problem));
    return;
  }
  // Set before connecting, so that a failed attempt counts too: the link no longer stands as the
  // window left it.
  tested_ = true;
  // Ends a wait left from an earlier Test, so that states reported while connecting are shown.
  waiting_ = false;
  link_->Connect(chosen.port, *profile.profile);
  ShowState();
  if (link_->state() != GaugeState::kConnected) return;
  // The next value the gauge sends, or the answer to the profile's request.
  waiting_ = true;
  link_->Request();
  ShowState();
}

void GaugeSettings::ShowState() {
  lbTest->setText(
      FromCp1250(session_.Gauges().StatusText(link_->state(), link_->port(), choice().profile)));
}

}  // namespace brimtal
