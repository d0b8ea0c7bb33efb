// The shop's choices on their own: what is written when, and what is refused.

#include "session/shop_preferences.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/identity.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Checks that ShopPreferences keeps the shop's choices in memory and writes them to its ini file
// as they change. Load has to come first, since it names the file; before that, setters have
// nowhere to write. Most tests change one object and then look at the file, or load the same path
// into a fresh object to see what really arrived there.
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
  // Load by itself creates neither the file nor its folders.
  EXPECT_FALSE(std::filesystem::exists(testing::Utf8(path)));
  shop.SetNames("Jana Nováková", "Bruska 3");
  ShopPreferences again;
  again.Load(path, path);
  EXPECT_EQ(again.OperatorName(), "Jana Nováková");
  EXPECT_EQ(again.GrinderName(), "Bruska 3");

  again.ChooseGauge({"/dev/ttyUSB0", "channel-header"});
  again.KeepTolerance(0.01);
  // A third object sees the second one's changes although no save was called.
  ShopPreferences third;
  third.Load(path, "");
  EXPECT_EQ(third.Gauge(), (GaugeChoice{"/dev/ttyUSB0", "channel-header"}));
  EXPECT_EQ(third.kept().tolerance, 0.01);
}

// A name equal to the system's, or an empty one, is left unset, and the getter falls back to the
// system's current name.
TEST(ShopPreferencesTest, TheSystemsOwnNamesAreNotKeptSoThatTheyFollowTheSystem) {
  TempDir dir;
  const std::string path = dir / "brimtal.ini";
  ShopPreferences shop;
  shop.Load(path, path);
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
  ASSERT_TRUE(shop.SetQuality({"3", "4711", "/srv/qdas", "utf-8"}));
  // Taken after the good values, to compare byte for byte later.
  const std::string written = ReadFile(path);
  // Zero, eleven digits and a leading zero are refused. The first two also carry a changed folder,
  // so a partial update would show.
  for (const QualityChoice& bad :
       {QualityChoice{"0", "4711", "/other", "utf-8"},
        QualityChoice{"3", "10000000000", "/other", ""}, QualityChoice{"03", "", "", ""}}) {
    EXPECT_FALSE(shop.SetQuality(bad)) << bad.grinderNumber << " " << bad.operatorNumber;
  }
  EXPECT_EQ(shop.Quality(), (QualityChoice{"3", "4711", "/srv/qdas", "utf-8"}));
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

}  // namespace
}  // namespace brimtal
