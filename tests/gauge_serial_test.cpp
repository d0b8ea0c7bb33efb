// The gauge on a serial port, through Qt Serial Port, against gauges played on
// pseudo-terminals: every shipped profile, requests, refused lines, a burst, unplugging
// and plugging in again, a busy port and one that is not there.

#include <gtest/gtest.h>

#include <QSerialPort>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gauge/gauge_profile.h"
#include "gauge_serial/serial_gauge_link.h"
#include "pty_gauge.h"
#include "temp_dir.h"

namespace brimtal::testing {
namespace {

// A parse failure is recorded here but doesn't end the test: EXPECT_TRUE lets the function go on
// and hand back whatever profile the parse left.
GaugeProfile Shipped(const std::string& id) {
  const ProfileParse parse =
      ParseGaugeProfile(ReadFile(std::string(BRIMTAL_GAUGE_PROFILES) + "/" + id + ".gauge"), id);
  EXPECT_TRUE(parse.ok()) << id;
  return parse.profile;
}

// Runs a link against a gauge played on a pseudo-terminal and records what the link reports, in
// order, in lines and states. Members are destroyed in reverse order, so the link goes before the
// gauge it talks to, and the gauge before the directory that holds its port.
class SerialGaugeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 150 and 200 ms waits further down rely on this short interval: they span several
    // attempts to open the port.
    link.SetRetryInterval(50);
    link.onLine = [this](const GaugeLine& line) { lines.push_back(line); };
    link.onState = [this](GaugeState state) { states.push_back(state); };
  }
  // ASSERT_TRUE returns from this helper alone, so after a failed connect the test body still runs
  // on. On success kConnected is in states before the test sends anything.
  void Connect(const std::string& profile) {
    link.Connect(gauge.port(), Shipped(profile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kConnected; }, 5000));
  }
  // Refused lines count too, since onLine stores whatever the link reports. qWaitFor runs the
  // event loop while it waits, which is what lets the link read its port and call back. More lines
  // than count also satisfy it, so tests that need an exact number compare it afterwards.
  bool WaitForLines(std::size_t count) {
    return QTest::qWaitFor([&] { return lines.size() >= count; }, 10000);
  }
  std::vector<std::string> Values() const {
    std::vector<std::string> values;
    for (const GaugeLine& line : lines) values.push_back(line.valueText);
    return values;
  }

  TempDir dir;
  PtyGauge gauge{dir / "gauge"};
  SerialGaugeLink link;
  std::vector<GaugeLine> lines;
  std::vector<GaugeState> states;
};

struct ProfileReplies {
  const char* profile;
  std::string replies;
  std::vector<std::string> values;
};

// GoogleTest finds this by argument-dependent lookup and names the profile in its messages instead
// of dumping the struct's bytes.
void PrintTo(const ProfileReplies& c, std::ostream* os) {
  *os << c.profile;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class SerialGaugeProfileTest : public SerialGaugeTest,
                               public ::testing::WithParamInterface<ProfileReplies> {};

TEST_P(SerialGaugeProfileTest, ReadsItsGaugesReplies) {
  Connect(GetParam().profile);
  gauge.Send(GetParam().replies);
  ASSERT_TRUE(WaitForLines(GetParam().values.size()));
  // The whole list is compared, so a blank line reported between CR and LF would fail here: the
  // plain replies mix both endings and must give three values.
  EXPECT_EQ(Values(), GetParam().values);
  EXPECT_EQ(link.state(), GaugeState::kConnected);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SerialGaugeProfileTest,
                         ::testing::Values(ProfileReplies{"plain",
                                                          "+0.123\r-12.3456\r\n0.5\r\n",
                                                          {"+0.123", "-12.3456", "0.5"}},
                                           ProfileReplies{"channel-header",
                                                          "01A+0000.123\r02A-0001.250\r",
                                                          {"+0000.123", "-0001.250"}}),
                         [](const auto& info) {
                           std::string name = info.param.profile;
                           // GoogleTest allows no hyphen in a test name, so channel-header becomes
                           // channel_header.
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

TEST_F(SerialGaugeTest, ARequestedReadingComesOnlyWhenAsked) {
  Connect("request-7e2");
  // The gauge answers each "?" CR with its next value, and nothing else.
  const std::vector<std::string> answers = {"+0.123\r", "-0.040\r"};
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(link.Request());
    EXPECT_EQ(link.state(), GaugeState::kWaiting);
    std::string asked;
    // The request may arrive in pieces, so each poll appends what came until both bytes, "?" and
    // CR, are there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (asked += gauge.Received()).size() >= 2; }, 5000));
    EXPECT_EQ(asked, "?\r");
    // Asking alone has produced no line: the count is still that of the answers already taken.
    EXPECT_EQ(lines.size(), i);
    gauge.Send(answers[i]);
    ASSERT_TRUE(WaitForLines(i + 1));
    EXPECT_EQ(link.state(), GaugeState::kConnected);
  }
  EXPECT_EQ(Values(), (std::vector<std::string>{"+0.123", "-0.040"}));
}

// An answer after "no answer" may be to an earlier request: it is refused as late, and so
// is every line until the next request, whose answer is taken.
TEST_F(SerialGaugeTest, AnAnswerAfterNoAnswerIsRefusedUntilTheNextRequest) {
  // Shortens the wait for kNoAnswer below; the test stays silent after its first request until
  // that state comes.
  link.SetAnswerInterval(100);
  Connect("request-7e2");
  const auto ask = [&] {
    ASSERT_TRUE(link.Request());
    std::string asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (asked += gauge.Received()).size() >= 2; }, 5000));
  };
  ask();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kNoAnswer; }, 5000));
  gauge.Send("+0.011\r+0.012\r");
  ASSERT_TRUE(WaitForLines(2));
  for (const GaugeLine& line : lines) {
    EXPECT_EQ(line.refusal, GaugeRefusal::kLate);
    EXPECT_EQ(line.valueText, "");
  }
  // The late text is still there to be shown, though its valueText is empty and can't be taken as
  // a reading.
  EXPECT_EQ(lines[1].shown, "+0.012");
  EXPECT_EQ(link.state(), GaugeState::kNoAnswer);
  ask();
  gauge.Send("+0.013\r");
  ASSERT_TRUE(WaitForLines(3));
  EXPECT_TRUE(lines[2].accepted());
  EXPECT_EQ(lines[2].valueText, "+0.013");
  EXPECT_EQ(link.state(), GaugeState::kConnected);
}

TEST_F(SerialGaugeTest, AGaugeThatSendsByItselfHasNothingToAsk) {
  Connect("plain");
  EXPECT_FALSE(link.Request());
  EXPECT_EQ(gauge.Received(), "");
}

TEST_F(SerialGaugeTest, NoiseAForeignUnitAndAnErrorCodeAreRefusedWithTheirReasons) {
  Connect("plain");
  // The length of 5 keeps the zero byte and what follows it. Without it the string would stop
  // after two bytes, lose its CR and run into "+4.9 um", giving three lines instead of four.
  gauge.Send(std::string("\x13\xff\x00\x7f\r", 5) + "+4.9 um\r" + "E-01\r" + "+0.250\r");
  ASSERT_TRUE(WaitForLines(4));
  EXPECT_EQ(lines[0].refusal, GaugeRefusal::kNoise);
  EXPECT_EQ(lines[1].refusal, GaugeRefusal::kOtherUnit);
  EXPECT_EQ(lines[2].refusal, GaugeRefusal::kErrorCode);
  EXPECT_EQ(lines[3].refusal, GaugeRefusal::kNone);
  EXPECT_EQ(lines[3].valueText, "+0.250");
}

TEST_F(SerialGaugeTest, HalfALineThenAPauseIsCut) {
  Connect("plain");
  gauge.Send("+0.1");
  // kReading lasts only while a line is begun, so it is looked for before the cut, which brings
  // the state back to kConnected.
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kReading; }, 5000));
  ASSERT_TRUE(WaitForLines(1));
  EXPECT_EQ(lines[0].refusal, GaugeRefusal::kCut);
  EXPECT_EQ(lines[0].shown, "+0.1");
  EXPECT_EQ(link.state(), GaugeState::kConnected);
  // The rest, when it comes, is the cut line's tail: no line at all. "+0.1", a pause,
  // "23": never 23 mm.
  gauge.Send("23\r");
  gauge.Send("+0.5\r");
  ASSERT_TRUE(WaitForLines(2));
  EXPECT_EQ(lines[1].valueText, "+0.5");
  // Had the tail counted as a line, "23" would have been the second and this would be three.
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(SerialGaugeTest, ABurstOf602ReadingsArrivesWholeAndInOrder) {
  Connect("channel-header");
  std::string burst;
  std::vector<std::string> sent;
  for (int i = 0; i < 602; ++i) {
    // In thousandths of a mm, so that no locale comes between the test and its bytes.
    const int thousandths = (i % 2 ? -1 : 1) * i * 7;
    char value[16];
    std::snprintf(value, sizeof value, "%c%04d.%03d", thousandths < 0 ? '-' : '+',
                  std::abs(thousandths) / 1000, std::abs(thousandths) % 1000);
    char line[32];
    std::snprintf(line, sizeof line, "%02dA%s\r", i % 30 + 1, value);
    burst += line;
    sent.push_back(value);
  }
  gauge.Send(burst);
  ASSERT_TRUE(WaitForLines(602));
  EXPECT_EQ(Values(), sent);
}

TEST_F(SerialGaugeTest, UnpluggedThenPluggedInAgainItReconnectsByItself) {
  Connect("plain");
  gauge.Send("+0.100\r");
  ASSERT_TRUE(WaitForLines(1));
  gauge.Send("+0.2");  // a line begun as the cable comes out
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kReading; }, 5000));
  gauge.Unplug();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kGone; }, 5000));
  // Losing the port reports the begun "+0.2" as a refused line rather than dropping it silently.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].refusal, GaugeRefusal::kCut);
  // Looked for while gone, and still "gone" rather than "not found".
  QTest::qWait(200);
  EXPECT_EQ(link.state(), GaugeState::kGone);
  gauge.PlugIn();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kConnected; }, 5000));
  gauge.Send("+0.300\r");
  ASSERT_TRUE(WaitForLines(3));
  EXPECT_EQ(lines[2].valueText, "+0.300");
  // Failed attempts while unplugged add no further kGone, and the lines that arrived whole add no
  // kReading; the one here is from "+0.2".
  EXPECT_EQ(states, (std::vector<GaugeState>{GaugeState::kConnected, GaugeState::kReading,
                                             GaugeState::kGone, GaugeState::kConnected}));
}

TEST_F(SerialGaugeTest, APortThatDoesNotExistIsSaidSoAndOpenedOnceItIs) {
  const std::string port = dir / "ttyUSB9";
  // Calls the link directly, since the fixture's Connect would insist on reaching kConnected.
  link.Connect(port, Shipped("plain"));
  EXPECT_EQ(link.state(), GaugeState::kNotFound);
  EXPECT_FALSE(link.failureDetail().empty());
  QTest::qWait(150);
  EXPECT_EQ(link.state(), GaugeState::kNotFound);
  // The link makes the missing name appear, as a plugged-in adapter would; no second Connect is
  // needed, a later attempt finds it.
  std::filesystem::create_symlink(gauge.slave(), port);
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kConnected; }, 5000));
}

TEST_F(SerialGaugeTest, APortAnotherProgramHoldsIsBusyNotBroken) {
  // A second QSerialPort in the same process plays the other program: Qt opens serial ports for
  // exclusive access, so the link's own attempt is turned away until this one closes.
  QSerialPort other;
  other.setPortName(QString::fromStdString(gauge.port()));
  ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
  link.Connect(gauge.port(), Shipped("plain"));
  EXPECT_EQ(link.state(), GaugeState::kBusy);
  other.close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.state() == GaugeState::kConnected; }, 5000));
}

TEST_F(SerialGaugeTest, DisconnectedItIsQuiet) {
  Connect("plain");
  link.Disconnect();
  EXPECT_EQ(link.state(), GaugeState::kNone);
  gauge.Send("+0.100\r");
  // Runs the event loop long enough for the bytes to be delivered if the link were still
  // listening; without it lines would be empty in any case.
  QTest::qWait(100);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace brimtal::testing
