// The gauge's life in the window, decided without a window or a port: connected with its
// profile as the shop chose it, left alone without a port, refused for a broken profile,
// and started again only when the choice changed.

#include "session/gauge_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/session.h"
#include "settings_bytes.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::SettingsBytes;
using testing::TempDir;
using testing::WriteFile;

// A link that records what it is told, in the state a real one would report.
class RecordingLink : public GaugeLink {
 public:
  // Connected at once, with no port opened. The baud rate in the recorded text shows which profile
  // reached the link.
  void Connect(const std::string& port, const GaugeProfile& profile) override {
    calls.push_back("connect " + port + " " + std::to_string(profile.baud));
    port_ = port;
    state_ = GaugeState::kConnected;
  }
  void Disconnect() override {
    calls.push_back("disconnect");
    port_.clear();
    state_ = GaugeState::kNone;
  }
  bool Request() override {
    calls.push_back("request");
    return true;
  }
  GaugeState state() const override { return state_; }
  const std::string& port() const override { return port_; }
  std::string failureDetail() const override { return {}; }

  std::vector<std::string> calls;

 private:
  std::string port_;
  GaugeState state_ = GaugeState::kNone;
};

class GaugeConnectionTest : public ::testing::Test {
 protected:
  // The shipped profiles, a broken one whose baud is a word instead of a number, and the settings
  // file are all in place before the session starts.
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "gauges");
    for (const char* name : {"plain.gauge", "request-7e2.gauge"}) {
      std::filesystem::copy(std::filesystem::path(BRIMTAL_GAUGE_PROFILES) / name,
                            dir.path() / "gauges");
    }
    WriteFile(dir / "gauges/broken.gauge", "name = Broken\nbaud = fast\n");
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));  // English
    session.Start();
  }

  // Members are built in this order: the session needs the directory's path, and the connection
  // needs both the session and the link.
  TempDir dir;
  Session session{dir / "brimtal"};
  RecordingLink link;
  GaugeConnection connection{session, link};
};

TEST_F(GaugeConnectionTest, WithoutAPortNothingIsOpenedAndTheBarSaysNothing) {
  connection.Start();
  // Comparing the whole list, not just its last entry, shows that no connect came before or after
  // the disconnect.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"disconnect"}));
  const GaugeBarTexts bar = connection.Bar();
  EXPECT_EQ(bar.status, "");
  EXPECT_EQ(bar.port, "");
  EXPECT_FALSE(bar.canRequest);
}

TEST_F(GaugeConnectionTest, APortIsOpenedWithItsProfileAndReadAsksOnlyWhereItCan) {
  session.Shop().ChooseGauge({"/dev/ttyUSB0", "plain"});
  connection.Start();
  EXPECT_EQ(link.calls.back(), "connect /dev/ttyUSB0 9600");
  // Being connected is not enough: this profile has no request to send, while request-7e2 below
  // allows one on the same port.
  EXPECT_FALSE(connection.Bar().canRequest);
  EXPECT_EQ(connection.Bar().status,
            session.Gauges().StatusText(GaugeState::kConnected, "/dev/ttyUSB0", "plain"));
  // The choice just started counts as unchanged. Below, another profile on the same port is enough
  // to make it changed.
  EXPECT_FALSE(connection.ChoiceChanged());

  session.Shop().ChooseGauge({"/dev/ttyUSB0", "request-7e2"});
  EXPECT_TRUE(connection.ChoiceChanged());
  connection.Start();
  EXPECT_TRUE(connection.Bar().canRequest);
  connection.Request();
  EXPECT_EQ(link.calls.back(), "request");
}

TEST_F(GaugeConnectionTest, ABrokenOrMissingProfileKeepsThePortClosedAndSaysWhy) {
  for (const char* profile : {"broken", "gone"}) {
    // The link outlives each pass, so without this the second profile would find two disconnects
    // in the list.
    link.calls.clear();
    session.Shop().ChooseGauge({"COM3", profile});
    connection.Start();
    EXPECT_EQ(link.calls, (std::vector<std::string>{"disconnect"})) << profile;
    const GaugeBarTexts bar = connection.Bar();
    EXPECT_EQ(bar.status, session.Gauges().StatusText(GaugeState::kNoProfile, "COM3", profile) +
                              ": " + session.Gauges().ProfileById(profile).problem)
        << profile;
    // Without this check an empty problem would still match the status above, leaving the bar with
    // a colon and no reason.
    EXPECT_NE(session.Gauges().ProfileById(profile).problem, "") << profile;
    EXPECT_EQ(bar.port, "COM3");
    EXPECT_FALSE(bar.canRequest);
  }
}

}  // namespace
}  // namespace brimtal
