/*
 * Checks which links UrlOpener accepts and how it hands them to an external program. Tests that
 * launch something point the opener at a generated shell script, which records its arguments in
 * the fixture's folder, and then poll for that record. Headless tests read the opener's own list
 * instead. Refusals and failed launches also show up in the shared log, which SetUp empties so
 * that entry counts belong to one test.
 */
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearEntries();
  }
  void TearDown() override { Log::SetEcho(true); }

  // A stand-in opener that writes how many arguments it got and each one on its own line.
  std::string MakeRecordingOpener() {
    const std::string script = dir / "opener.sh";
    // The script writes to a temporary name and then renames it, so the polling reader finds
    // either no file or a complete one. For a single URL the file holds 1, a newline, the URL and
    // a newline.
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (dir / "args.tmp") +
                          "\"\nmv \"" + (dir / "args.tmp") + "\" \"" + (dir / "args") + "\"\n");
    chmod(script.c_str(), 0755);
    return script;
  }

  std::string WaitForArgs() {
    const std::string path = dir / "args";
    // Waits at most 500 times 10 ms, about 5 s. If the script never ran, the read below gives an
    // empty string and the caller's comparison fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadFile(path);
  }

  TempDir dir;
};

TEST_F(UrlOpenerTest, OnlyWebAndMailLinksAreAllowed) {
  // The last case passes an explicit length of 21, the 20 visible characters plus the zero byte;
  // without it the string would end before the zero and look like an allowed link.
  const std::pair<std::string, bool> cases[] = {
      {"https://play.example.com/store/apps/details?id=com.plimtor.game", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:support@example.com?subject=Plimtor%21%20Support&body=User%20ID%20%3A%20ab", true},
      {"https://example.com/a b", true},  // one argument either way
      {"", false},
      {"-https://example.com", false},
      {"--help", false},
      {"https://", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"/usr/bin/xterm", false},
      {"https:example.com", false},
      {"https://example.com/\n--help", false},
      {std::string("https://example.com/\0x", 21), false},
  };
  for (const auto& [url, allowed] : cases) {
    EXPECT_EQ(UrlOpener::IsAllowed(url), allowed) << url;
  }
}

TEST_F(UrlOpenerTest, HeadlessRecordsInsteadOfOpening) {
  UrlOpener opener;
  opener.SetHeadless(true);
  opener.SetProgram(MakeRecordingOpener());
  EXPECT_TRUE(opener.Open("https://example.com/page"));
  EXPECT_TRUE(opener.Open("mailto:a@example.com"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_EQ(opener.Opened(),
            (std::vector<std::string>{"https://example.com/page", "mailto:a@example.com"}));
  // A launched script would run on its own, so a mistaken launch gets 100 ms to leave its file
  // behind.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(dir / "args"));
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_NE(Log::Entries()[0].message.find("file:///etc/passwd"), std::string::npos);
}

TEST_F(UrlOpenerTest, ArgvIsExactlyTheProgramAndTheUrl) {
  UrlOpener opener;
  const std::string url = "https://example.com/?q=1;touch x&y=$(id)|z";
  EXPECT_EQ(opener.BuildArgv(url), (std::vector<std::string>{"xdg-open", url}));
}

// Shell syntax in a URL reaches the opener as plain text of its one argument.
TEST_F(UrlOpenerTest, NoUrlReachesAShell) {
  UrlOpener opener;
  opener.SetProgram(MakeRecordingOpener());
  // Any of the embedded touch commands would create this file if a shell parsed the URL, so its
  // absence backs up the exact argument check.
  const std::string marker = dir / "pwned";
  const std::string url = "https://example.com/;touch " + marker + ";`touch " + marker +
                          "`$(touch " + marker + ")&&touch " + marker + " 'x\" y";
  // Asserted, because after a failed launch the wait would only run into its timeout.
  ASSERT_TRUE(opener.Open(url));
  EXPECT_EQ(WaitForArgs(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(UrlOpenerTest, MissingOpenerIsLoggedNotFatal) {
  UrlOpener opener;
  opener.SetProgram(dir / "no-such-opener");
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_EQ(Log::Entries().size(), 1u);
}

TEST_F(UrlOpenerTest, RefusedUrlsCannotForgeLogLines) {
  UrlOpener opener;
  opener.SetHeadless(true);
  EXPECT_FALSE(opener.Open("ftp://x\n[error] fake"));
  ASSERT_EQ(Log::Entries().size(), 1u);
  EXPECT_EQ(Log::Entries()[0].message.find('\n'), std::string::npos);
  EXPECT_TRUE(opener.Opened().empty());
}

}  // namespace
}  // namespace plat
