// The shop's choices on their own: what is written when, and what is refused.

#include "session/shop_preferences.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/identity.h"
#include "session/quality_check.h"
#include "temp_dir.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Exercises a preferences object that holds its choices in memory and writes its ini file as soon
// as one changes. Load() takes the path to read first and the user's own path to write second;
// before it is called, names still count but nothing is stored. Several tests load a second object
// from the same path, since what that one returns must have come through the file. A file that
// cannot be read, or is too large, is left alone and notSaved() gives the reason. The last test
// covers CheckQuality(), which refuses bad numbers but merely reports a bad folder.
TEST(ShopPreferencesTest, NothingIsWrittenUntilThereIsAPlaceForIt) {
  ShopPreferences shop;
  shop.SetNames("Jana", "WS 2");
  shop.KeepWindowPlace({10, 20, 800, 600});
  EXPECT_EQ(shop.OperatorName(), "Jana");
  // A window's place is only worth keeping where it can be written.
  EXPECT_FALSE(shop.windowPlace());
}

TEST(ShopPreferencesTest, EachChangeIsWrittenAtOnceIntoAFolderMadeForIt) {
  TempDir dir;
  const std::string path = dir / "user/config/brimtal.ini";
  ShopPreferences shop;
  shop.Load(path, path);
  // Loading creates neither the file nor its folders; the first change below does.
  EXPECT_FALSE(std::filesystem::exists(testing::Utf8(path)));
  shop.SetNames("Jana Nováková", "Bruska 3");
  ShopPreferences again;
  // The first object is still alive here, so the names must have been written by SetNames itself
  // and not on destruction.
  again.Load(path, path);
  EXPECT_EQ(again.OperatorName(), "Jana Nováková");
  EXPECT_EQ(again.GrinderName(), "Bruska 3");

  again.ChooseGauge({"/dev/ttyUSB0", "channel-header"});
  again.KeepTolerance(0.01);
  ShopPreferences third;
  // Finds the gauge and the tolerance together: the second write kept what the first had put in
  // the file.
  third.Load(path, "");
  EXPECT_EQ(third.Gauge(), (GaugeChoice{"/dev/ttyUSB0", "channel-header"}));
  EXPECT_EQ(third.kept().tolerance, 0.01);
}

TEST(ShopPreferencesTest, TheSystemsOwnNamesAreNotKeptSoThatTheyFollowTheSystem) {
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  ShopPreferences shop;
  shop.Load(path, path);
  // A name equal to the system's is left unset in kept(), and the getter falls back to the
  // system's. Stored, it would stay behind when the user or the computer changes.
  shop.SetNames(UserName(), "");
  EXPECT_FALSE(shop.kept().operatorName);
  EXPECT_FALSE(shop.kept().grinderName);
  EXPECT_EQ(shop.GrinderName(), HostName());
}

TEST(ShopPreferencesTest, ANumberOutOfRangeKeepsNothingAtAll) {
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  ShopPreferences shop;
  shop.Load(path, path);
  ASSERT_TRUE(shop.SetQuality({"3", "4711", "/srv/qdas", "utf-8", "ROLL"}));
  const std::string written = ReadFile(path);
  // Each entry has one bad number: 0, a value one above 9999999999, and a leading zero. The folder
  // differs from the kept one too, so taking over just the good fields would be noticed.
  for (const QualityChoice& bad : {QualityChoice{"0", "4711", "/other", "utf-8", "ROLL"},
                                   QualityChoice{"3", "10000000000", "/other", "", "ROLL"},
                                   QualityChoice{"03", "", "", "", "ROLL"}}) {
    EXPECT_FALSE(shop.SetQuality(bad)) << bad.grinderNumber << " " << bad.operatorNumber;
  }
  EXPECT_EQ(shop.Quality(), (QualityChoice{"3", "4711", "/srv/qdas", "utf-8", "ROLL"}));
  // The refusal must hold for the file as well as for the values in memory.
  EXPECT_EQ(ReadFile(path), written);
}

TEST(ShopPreferencesTest, AnUnchangedWindowPlaceOrGaugeIsNotWrittenAgain) {
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  ShopPreferences shop;
  shop.Load(path, path);
  shop.KeepWindowPlace({10, 20, 800, 600});
  shop.ChooseGauge({"COM3", "plain"});
  // The file removed: a write now would make it again.
  std::filesystem::remove(testing::Utf8(path));
  shop.KeepWindowPlace({10, 20, 800, 600});
  shop.ChooseGauge({"COM3", "plain"});
  EXPECT_FALSE(std::filesystem::exists(testing::Utf8(path)));
}

// Installed, the settings come from beside the program until the user's own are written,
// but the user's own preferences file is written at the first change: from then on it is
// the one read, so that the next change never writes over what it holds.
TEST(ShopPreferencesTest, TheUsersOwnFileOnceThereIsTheOneRead) {
  TempDir dir;
  const std::string shipped = dir / "program/brimtal.ini", own = dir / "user/brimtal.ini";
  // Only the program's folder is made here; the user's is left for the first write to create.
  std::filesystem::create_directories(dir.path() / "program");
  WriteFile(shipped, "[Brimtal]\ntolerance=0.010\n[History]\nserver=service=brimtal\n");
  ShopPreferences first;
  first.Load(shipped, own);
  EXPECT_EQ(first.HistoryServer(), "service=brimtal");
  first.SetQuality({"", "", "/srv/qdas", "", "ROLL"});
  // The change went to the user's own file, yet readPath() still names the file this object was
  // loaded from.
  EXPECT_EQ(first.readPath(), shipped);
  const std::string written = ReadFile(own);
  // The shipped content is carried over whole before the change is added. Without that, the next
  // start would read the user's file and lose the tolerance and the history server. Of the five
  // quality choices only the folder appears.
  EXPECT_EQ(written,
            "[Brimtal]\ntolerance=0.010\n[History]\nserver=service=brimtal\n[QDas]\n"
            "folder=/srv/qdas\n");

  ShopPreferences next;
  next.Load(shipped, own);
  EXPECT_EQ(next.readPath(), own);
  EXPECT_EQ(next.Quality().qdasFolder, "/srv/qdas");
  next.KeepTolerance(0.02);
  EXPECT_NE(ReadFile(own).find("folder=/srv/qdas\n"), std::string::npos);
  // The shipped file is only read, so it is the same after both changes.
  EXPECT_EQ(ReadFile(shipped), "[Brimtal]\ntolerance=0.010\n[History]\nserver=service=brimtal\n");
}

// The shop's own file, notes and all, as large as a shop may make it: a change is written
// into it, and every other line, the Q-DAS folder at its end among them, stays.
class LargePreferencesFileTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LargePreferencesFileTest, AChangeKeepsEveryOtherLine) {
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  std::string notes;
  // The running number makes each note different, so a line lost, doubled or moved shows in the
  // comparison. The loop stops at the first size that reaches the parameter.
  for (int i = 0; notes.size() < GetParam(); ++i) {
    notes += "; " + std::to_string(i) + ": roll W-4711 ground on 17 December, wheel dressed\n";
  }
  // The gauge and Q-DAS sections stand behind the notes on purpose: reading that stopped early
  // would miss them, and writing back would then delete them.
  const std::string before = "[Brimtal]\ntolerance=0.010\noperator=Jana\n" + notes +
                             "[Gauge]\nport=/dev/ttyUSB0\n[QDas]\nfolder=/srv/qdas/eingang\n";
  WriteFile(path, before);
  ShopPreferences shop;
  shop.Load(path, path);
  EXPECT_FALSE(shop.notSaved());
  EXPECT_EQ(shop.Quality().qdasFolder, "/srv/qdas/eingang");
  shop.KeepTolerance(0.02);
  const std::string after = ReadFile(path);
  std::string expected = before;
  // 15 is the length of "tolerance=0.010". The new text is just as long, so the file's size must
  // not change either.
  expected.replace(expected.find("tolerance=0.010"), 15, "tolerance=0.020");
  EXPECT_EQ(after.size(), expected.size());
  EXPECT_TRUE(after == expected);  // not printed: megabytes
  ShopPreferences again;
  again.Load(path, path);
  EXPECT_EQ(again.Quality().qdasFolder, "/srv/qdas/eingang");
  EXPECT_EQ(again.kept().tolerance, 0.02);
  EXPECT_EQ(again.Gauge().port, "/dev/ttyUSB0");
}

// 64 KiB was once where reading stopped; 4 MiB of notes is more than any shop writes.
INSTANTIATE_TEST_SUITE_P(Sizes, LargePreferencesFileTest,
                         ::testing::Values(std::size_t{70 * 1024}, std::size_t{4 << 20}));

TEST(ShopPreferencesTest, AFileBeyondTheLimitIsNeverWrittenOverButItsChoicesStillCount) {
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  std::string text = "[Brimtal]\ntolerance=0.010\n";
  // One byte over the limit, the smallest size that is refused. The padding is blank lines, so the
  // tolerance at the top can still be read.
  text.resize(kLargestPreferencesFile + 1, '\n');
  WriteFile(path, text);
  ShopPreferences shop;
  shop.Load(path, path);
  EXPECT_EQ(shop.notSaved(), std::errc::file_too_large);
  EXPECT_EQ(shop.kept().tolerance, 0.01);
  shop.KeepTolerance(0.02);
  shop.SetNames("Jana", "WS 2");
  EXPECT_EQ(shop.kept().tolerance, 0.02);  // for this run
  EXPECT_EQ(shop.OperatorName(), "Jana");
  EXPECT_TRUE(ReadFile(path) == text);
}

// Whatever cannot be read is not written over: the file, or what stands in its place,
// stays as it was, and the changes last for this run.
struct UnreadPreferences {
  const char* name;
  // Puts the unreadable thing at the given path before the preferences are loaded.
  std::function<void(const std::string& path)> make;
  // The error that notSaved() must report after Load().
  std::errc unread;
  // Set where the case relies on file permissions, which do not stop a privileged user such as
  // root; the test is skipped there.
  bool needsPermissionBits = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's own
// namespace. Without it a failure would print the parameter as raw bytes.
void PrintTo(const UnreadPreferences& c, std::ostream* os) {
  *os << c.name;
}

class UnreadPreferencesTest : public ::testing::TestWithParam<UnreadPreferences> {};

TEST_P(UnreadPreferencesTest, AreNeverWrittenOver) {
  if (GetParam().needsPermissionBits && !testing::PermissionBitsBite()) {
    GTEST_SKIP() << "permission bits do not stop this process";
  }
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  GetParam().make(path);
  // symlink_status looks at the entry itself without following a link. The type is compared again
  // after the change, to show that no regular file has replaced the folder or the FIFO.
  const auto type = std::filesystem::symlink_status(testing::Utf8(path)).type();
  ShopPreferences shop;
  shop.Load(path, path);
  EXPECT_EQ(shop.notSaved(), GetParam().unread);
  shop.KeepTolerance(0.02);
  EXPECT_EQ(shop.kept().tolerance, 0.02);
  EXPECT_EQ(std::filesystem::symlink_status(testing::Utf8(path)).type(), type);
  // The test needs the read permission back to look into the file, which one case took away.
  std::filesystem::permissions(testing::Utf8(path), std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add);
  // Only a regular file has content to compare; reading the FIFO here would wait for a writer.
  if (type == std::filesystem::file_type::regular) {
    EXPECT_EQ(ReadFile(path), "[QDas]\nfolder=/srv/qdas\n");
  }
}

std::vector<UnreadPreferences> UnreadFiles() {
  return {
      {"Folder", [](const std::string& p) { std::filesystem::create_directory(testing::Utf8(p)); },
       std::errc::is_a_directory},
#ifndef _WIN32
      {"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); },
       std::errc::invalid_argument},
      {"UnreadableFile",
       [](const std::string& p) {
         WriteFile(p, "[QDas]\nfolder=/srv/qdas\n");
         // Mode 0200 leaves the file writable but not readable. A write could succeed, so it is
         // the failed read alone that must hold the change back.
         testing::SetMode(p, 0200);
       },
       std::errc::permission_denied, true},
#endif
  };
}

// The names become part of the test names, where GoogleTest takes letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Files, UnreadPreferencesTest, ::testing::ValuesIn(UnreadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A number out of range is refused and named with its field, never cut into another; a
// Q-DAS folder that is none is said, not refused, in each language.
TEST(QualityCheckTest, SaysWhichFieldIsWrongAndWhy) {
  TempDir dir;
  WriteFile(dir / "a-file", "x");
  const std::string folder = dir / "";
  const struct {
    const char* what;
    QualityChoice choice;
    // The first field at fault. With both numbers wrong it is the operator's, and a wrong number
    // comes before a missing folder.
    QualityField field;
    // True for a bad number only: a folder that is missing or is a file names its field but does
    // not stop the choice.
    bool refused;
    const char* english;  // the text's start
  } cases[] = {
      {"all well", {"3", "4711", folder, "", ""}, QualityField::kNone, false, ""},
      {"no numbers, no folder", {"", "", "", "", ""}, QualityField::kNone, false, ""},
      {"the largest numbers",
       {"9999999999", "9999999999", "", "", ""},
       QualityField::kNone,
       false,
       ""},
      {"an operator number a digit too long",
       {"3", "10000000000", folder, "", ""},
       QualityField::kOperatorNumber,
       true,
       "Operator number: 1 to 9999999999"},
      {"a grinder number of 0",
       {"0", "4711", folder, "", ""},
       QualityField::kGrinderNumber,
       true,
       "Grinder number: 1 to 9999999999"},
      {"a grinder number with a letter",
       {"3a", "", "", "", ""},
       QualityField::kGrinderNumber,
       true,
       "Grinder number: "},
      {"both wrong: the operator's first",
       {"-1", "1e3", "", "", ""},
       QualityField::kOperatorNumber,
       true,
       "Operator number: "},
      {"a number wrong and the folder missing",
       {"", "12345678901", dir / "none", "", ""},
       QualityField::kOperatorNumber,
       true,
       "Operator number: "},
      {"a folder that does not exist",
       {"", "", dir / "none", "", ""},
       QualityField::kQDasFolder,
       false,
       "The Q-DAS folder does not exist"},
      {"a folder under a file",
       {"", "", dir / "a-file/spc", "", ""},
       QualityField::kQDasFolder,
       false,
       "The Q-DAS folder does not exist"},
      {"a folder that is a file",
       {"", "", dir / "a-file", "", ""},
       QualityField::kQDasFolder,
       false,
       "The Q-DAS folder is a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QualityCheck check = CheckQuality(c.choice, kEnglish);
    EXPECT_EQ(check.field, c.field);
    EXPECT_EQ(check.refused, c.refused);
    // Only the start is compared, so a case can leave the rest of the text open. An empty start
    // matches any text, which is why the next check asks that the text be empty exactly when no
    // field is named.
    EXPECT_EQ(check.text.substr(0, std::string(c.english).size()), c.english);
    EXPECT_EQ(check.text.empty(), c.field == QualityField::kNone);
    // The finding must not depend on the language, while the wording must: a text equal to the
    // English one would mean a missing translation.
    for (const Language language : {kCzech, kGerman}) {
      const QualityCheck other = CheckQuality(c.choice, language);
      EXPECT_EQ(other.field, c.field);
      if (c.field != QualityField::kNone) {
        EXPECT_NE(other.text, check.text);
      }
    }
  }
  // Texts are in a one-byte code page, not UTF-8: in Windows-1250 the bytes c8, ed and 9e are the
  // accented letters of the Czech words.
  EXPECT_EQ(CheckQuality({"", "0", "", "", ""}, kCzech).text,
            "\xc8\xedslo obsluhy: 1 a\x9e 9999999999");
}

}  // namespace
}  // namespace brimtal
