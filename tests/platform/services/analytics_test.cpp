/*
 * Tests a recorder of level progress that keeps events in memory and, once a file is open, also
 * appends each as one line of JSON. File contents are compared as whole text, so field order and
 * line breaks count. The file is only a sink: events still reach Events() when none was opened or
 * when opening failed.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(AnalyticsTest, EachEventIsOneJsonLineInFieldOrder) {
  TempDir dir;
  // Nothing here creates the data directory, so Open has to.
  const std::string path = dir / "data/analytics.jsonl";
  Analytics analytics;
  ASSERT_TRUE(analytics.Open(path));
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_0", "Level_A(Clone)");
  analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_0", "Level_A(Clone)");
  analytics.AddProgressionEvent(ProgressionStatus::Fail, "Level_1", "Level_B");
  // Flushed at once: readable before the sink is closed.
  EXPECT_EQ(ReadFile(path),
            "{\"status\":\"Start\",\"name1\":\"Level_0\",\"name2\":\"Level_A(Clone)\"}\n"
            "{\"status\":\"Complete\",\"name1\":\"Level_0\",\"name2\":\"Level_A(Clone)\"}\n"
            "{\"status\":\"Fail\",\"name1\":\"Level_1\",\"name2\":\"Level_B\"}\n");
  ASSERT_EQ(analytics.Events().size(), 3u);
  // Comparing json objects ignores the order of their keys; only the text comparison above checks
  // it.
  EXPECT_EQ(analytics.Events()[2],
            nlohmann::json({{"status", "Fail"}, {"name1", "Level_1"}, {"name2", "Level_B"}}));
}

TEST(AnalyticsTest, LaterRunsAppend) {
  TempDir dir;
  const std::string path = dir / "analytics.jsonl";
  {
    // The inner scope destroys this recorder before the second one opens the same file, as in two
    // runs of the game.
    Analytics first;
    first.Open(path);
    first.AddProgressionEvent(ProgressionStatus::Start, "Level_0", "A");
  }
  Analytics second;
  second.Open(path);
  second.AddProgressionEvent(ProgressionStatus::Fail, "Level_0", "A");
  EXPECT_EQ(ReadFile(path),
            "{\"status\":\"Start\",\"name1\":\"Level_0\",\"name2\":\"A\"}\n"
            "{\"status\":\"Fail\",\"name1\":\"Level_0\",\"name2\":\"A\"}\n");
  // The earlier run's event stays in the file and is not read back into memory.
  EXPECT_EQ(second.Events().size(), 1u);
}

// Names come from scene data: quotes, line breaks and broken bytes stay inside one line.
TEST(AnalyticsTest, AwkwardNamesCannotBreakTheLine) {
  // The literal is split after \xff because a hex escape takes in all hex digits that follow, and
  // the b of "byte" is one.
  const std::string line = Analytics::FormatLine(ProgressionStatus::Start, "Level_\"0\"\n",
                                                 std::string("bad\xff" "byte"));
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const nlohmann::json parsed = nlohmann::json::parse(line);
  EXPECT_EQ(parsed["name1"], "Level_\"0\"\n");
  // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, whose UTF-8 bytes are EF BF BD.
  EXPECT_EQ(parsed["name2"], "bad\xEF\xBF\xBD" "byte");
}

TEST(AnalyticsTest, WithoutAFileEventsAreStillRecorded) {
  Analytics analytics;
  analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_3", "X");
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0]["status"], "Complete");
}

TEST(AnalyticsTest, UnwritablePathIsReported) {
  TempDir dir;
  // Since "file" is a plain file, no path below it can be opened, whatever rights the user has.
  testing_support::WriteFile(dir / "file", "x");
  Log::SetEcho(false);
  Log::ClearEntries();
  Analytics analytics;
  EXPECT_FALSE(analytics.Open(dir / "file/analytics.jsonl"));
  Log::SetEcho(true);
  EXPECT_FALSE(Log::Entries().empty());
  analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_0", "A");
  EXPECT_EQ(analytics.Events().size(), 1u);
}

}  // namespace
}  // namespace plat
