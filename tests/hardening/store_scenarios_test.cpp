// A player whose store cannot be written is told so on screen once and plays on.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "hardening_fixture.h"

namespace hardening {
namespace {
namespace fs = std::filesystem;

class StoreScenarioTest : public HardeningTest {};

TEST_F(StoreScenarioTest, AReadOnlyStoreIsShownOnceAndThePlayerPlaysOn) {
  ASSERT_EQ(Run("--max-seconds 1").exitCode, 0);
  ASSERT_TRUE(fs::exists(Path("data/prefs.db")));
  chmod(Path("data/prefs.db").c_str(), 0444);
  // Superuser rights would write through the file's mode; the game runs as a plain user then.
  for (const fs::path& p : {dir, dir / "data"}) fs::permissions(p, fs::perms::all);
  for (const auto& e : fs::directory_iterator(dir / "data")) {
    if (e.path().filename() != "prefs.db") fs::permissions(e.path(), fs::perms::all);
  }
  const std::string asPlayer = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  WriteScript("s.json", Json::array({{{"until", "level_ready"}, {"timeout", 30}},
                                     {{"set_prefs", {{"TotalCoin", 55}}}},
                                     {{"wait", 1}},
                                     {{"dump", Path("shown.json")}},
                                     {{"wait", 8}},
                                     {{"dump", Path("later.json")}}}));
  fs::permissions(Path("s.json"), fs::perms::all);
  auto r = Run("--script " + Path("s.json"), 60, asPlayer);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json shown = ReadJson("shown.json");
  EXPECT_EQ(shown["prefs"]["TotalCoin"], 55);
  EXPECT_EQ(shown["texts"]["NoticeText"], "Progress cannot be saved now; it is kept and saved later") << shown["texts"];
  EXPECT_FALSE(shown["level"].is_null());
  // The notice goes after a few seconds and does not come back while the store stays read-only.
  Json later = ReadJson("later.json");
  EXPECT_FALSE(later["texts"].contains("NoticeText")) << later["texts"];
  EXPECT_EQ(later["prefs"]["TotalCoin"], 55);
  int errors = 0;
  for (const Json& e : later["log"]) {
    if (e["message"].get<std::string>().find("cannot be written") != std::string::npos) ++errors;
  }
  EXPECT_EQ(errors, 1) << later["log"];
}

}  // namespace
}  // namespace hardening
