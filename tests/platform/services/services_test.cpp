/*
 * Runs the process-wide services through one Configure call and checks that preferences,
 * analytics, the link opener and the device id follow it, then checks how the default data folder
 * is derived from XDG_DATA_HOME. The services are shared instances, so a setting made here
 * outlives the test that made it. For that reason the first test ends on an empty configuration
 * and the second puts the environment variable back.
 */
#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/analytics.h"
#include "platform/services/device_info.h"
#include "platform/services/prefs_store.h"
#include "platform/services/url_opener.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(ServicesTest, ConfigurePointsTheSharedServicesAtTheDataDirectory) {
  TempDir dir;
  const std::string dataDir = dir / "nested/data";
  Services::Configure({dataDir, true});
  EXPECT_EQ(Services::Config().dataDir, dataDir);
  EXPECT_EQ(PrefStore::Instance().Path(), dataDir + "/prefs.db");
  PrefStore::Instance().SetInt("LevelNumber", 2);
  Analytics::Instance().AddProgressionEvent(ProgressionStatus::Start, "Level_2", "L");
  EXPECT_EQ(ReadFile(dataDir + "/analytics.jsonl"),
            "{\"status\":\"Start\",\"name1\":\"Level_2\",\"name2\":\"L\"}\n");
  EXPECT_TRUE(UrlOpener::Instance().IsHeadless());
  // Called for its side effect: asking for the identifier is what must leave the device-id file on
  // disk.
  DeviceInfo::Instance().UniqueIdentifier();
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/device-id"));

  // Configuring again (a later run in the same folder) keeps the stored values.
  Services::Configure({dataDir, false});
  EXPECT_EQ(PrefStore::Instance().GetInt("LevelNumber"), 2);
  EXPECT_FALSE(UrlOpener::Instance().IsHeadless());

  Services::Configure({});  // back to in-memory services before the folder goes
  EXPECT_TRUE(PrefStore::Instance().Path().empty());
  EXPECT_FALSE(PrefStore::Instance().HasKey("LevelNumber"));
}

TEST(ServicesTest, DefaultDataDirFollowsXdg) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied before setenv runs, because changing the environment may invalidate the pointer that
  // getenv returned.
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(Services::DefaultDataDir(), "/tmp/xdg-test/plimtor");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  EXPECT_NE(Services::DefaultDataDir(), "relative/plimtor");
  if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace plat
