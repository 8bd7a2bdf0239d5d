/*
 * Tests a store of ints and strings in an SQLite file, above all what is left when the process
 * dies at a bad moment. The crash tests fork a child that writes and dies by SIGKILL, then reopen
 * the same file in the parent and read it. Others damage the file and expect it to be moved aside
 * under a numbered name, or check types, limits and defaults. Errors are looked for in the global
 * log, which the fixture empties first.
 */
#include "platform/services/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/core/log.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Counts only entries at level Error, so a warning that mentions the same path is not enough.
bool LogHasError(const std::string& needle) {
  for (const LogEntry& e : Log::Entries()) {
    if (e.level == LogLevel::Error && e.message.find(needle) != std::string::npos) return true;
  }
  return false;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearEntries();
  }
  void TearDown() override { Log::SetEcho(true); }
  TempDir dir;
  // Built from dir and therefore declared after it, since members are initialised in the order of
  // their declaration.
  std::string path = dir / "data/prefs.db";
};

// The child writes, tells the parent, and is killed with SIGKILL while it waits: nothing of
// its process (buffers, destructors, sqlite's close) runs after the write returned.
TEST_F(PrefStoreTest, WritesSurviveSigkillRightAfterTheWrite) {
  // The pipe tells the parent that the writes have returned; a kill before that would prove
  // nothing about them.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must not leave this block, or it would run the rest of the tests as a second copy of
  // the process.
  if (child == 0) {
    close(ready[0]);
    PrefStore store;
    store.Open(path);
    store.SetInt("TotalCoin", 150);
    store.SetString("LastOpenDate", "638400000000000000");
    store.SetInt("TotalCoin", 175);  // the last write of a key is the one kept
    char byte = 1;
    // _exit leaves without the exit handlers and buffers that the child inherited from the test
    // process.
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    for (;;) pause();
  }
  // With its own write end closed, the parent's read returns 0 if the child dies early, instead of
  // blocking for ever.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells a death by signal from an exit with code 3, which would mean that the child could not
  // report.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("TotalCoin", -1), 175);
  EXPECT_EQ(store.GetString("LastOpenDate", "none"), "638400000000000000");
}

// The same, with the child killing itself on the very next instruction after the write.
TEST_F(PrefStoreTest, DeleteAllSurvivesImmediateSelfKill) {
  {
    // This store closes before the fork, because an SQLite connection must not be carried into a
    // child process.
    PrefStore store;
    store.Open(path);
    store.SetInt("LevelNumber", 7);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore store;
    store.Open(path);
    store.DeleteAll();
    store.SetInt("Debug_AB", 4);
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  // LevelNumber was on disk before the child ran, so its absence shows that the delete was
  // committed. Debug_AB shows the same for the write after it.
  EXPECT_FALSE(store.HasKey("LevelNumber"));
  EXPECT_EQ(store.GetInt("Debug_AB", 0), 4);
}

// Killed between the two writes of one transaction, the store keeps neither; killed after it,
// both. That is what lets a purchase take the coins and raise the level together.
TEST_F(PrefStoreTest, AtomicWritesSurviveSigkillAllOrNothing) {
  for (bool killInside : {true, false}) {
    {
      PrefStore store;
      store.Open(path);
      // Both rounds use the same file, so the starting values are written again; the second round
      // must not build on the first.
      store.SetInt("TotalCoin", 500);
      store.SetInt("UpgradeSpeed_LevelNumber", 0);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefStore store;
      store.Open(path);
      store.Atomically([&] {
        store.SetInt("TotalCoin", 400);
        // Here 400 has been written, but the transaction is still open. SQLite discards such a
        // write, so the next open finds 500 and level 0.
        if (killInside) raise(SIGKILL);
        store.SetInt("UpgradeSpeed_LevelNumber", 1);
      });
      // Reached only in the round that was not killed inside. Atomically has returned, so both
      // writes, 400 and 1, must already be durable.
      raise(SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("TotalCoin", -1), killInside ? 500 : 400);
    EXPECT_EQ(store.GetInt("UpgradeSpeed_LevelNumber", -1), killInside ? 0 : 1);
  }
}

TEST_F(PrefStoreTest, NestedAtomicWritesJoinTheOuterOne) {
  PrefStore store;
  store.Open(path);
  store.Atomically([&] {
    store.SetInt("a", 1);
    // SQLite refuses a BEGIN inside a transaction, so the inner call must not start one of its
    // own.
    store.Atomically([&] { store.SetInt("b", 2); });
  });
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_EQ(store.GetInt("b"), 2);
  EXPECT_TRUE(Log::Entries().empty() || !LogHasError("transaction"));
}

TEST_F(PrefStoreTest, NonDatabaseFileIsMovedAsideAndAFreshStoreStarts) {
  std::filesystem::create_directories(dir.path() / "data");
  // These bytes lack the header that an SQLite file starts with.
  const std::string garbage(8192, 'x');
  WriteFile(path, garbage);

  PrefStore store;
  EXPECT_TRUE(store.Open(path));
  EXPECT_FALSE(store.HasKey("LevelNumber"));
  store.SetInt("LevelNumber", 3);
  EXPECT_EQ(store.GetInt("LevelNumber"), 3);
  // The damaged file keeps its bytes under the new name, and the log gives both paths so that it
  // can be found.
  EXPECT_EQ(ReadFile(path + ".corrupt-1"), garbage);
  EXPECT_TRUE(LogHasError(path));
  EXPECT_TRUE(LogHasError(path + ".corrupt-1"));

  // A second damaged file does not overwrite the first one kept aside.
  store.Close();
  WriteFile(path, "second");
  EXPECT_TRUE(store.Open(path));
  EXPECT_EQ(ReadFile(path + ".corrupt-1"), garbage);
  EXPECT_EQ(ReadFile(path + ".corrupt-2"), "second");
  EXPECT_FALSE(store.HasKey("LevelNumber"));
}

TEST_F(PrefStoreTest, DamagedPagesOfARealStoreAreDetected) {
  {
    PrefStore store;
    store.Open(path);
    // Enough rows to fill many pages, which the size check below confirms.
    for (int i = 0; i < 2000; ++i) store.SetString("Key_" + std::to_string(i), std::string(40, 'v'));
  }  // closing checkpoints the log into the main file
  // If the log file were still there, rows could be read from it and the damage to the main file
  // might go unnoticed.
  ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 16384u);
  // The first 4096 bytes stay intact, so the file still has a valid header and looks like a
  // database. Only a check of the pages behind it can find the damage.
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(path, bytes);

  PrefStore store;
  EXPECT_TRUE(store.Open(path));
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1"));
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(LogHasError(path));
}

TEST_F(PrefStoreTest, IntsAndStringsKeepTheirType) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetInt("Int", 42);
  store.SetString("Str", "42");
  EXPECT_EQ(store.GetInt("Int", -1), 42);
  // Nothing is converted: a key read as the other type acts as if it were absent and gives the
  // default, even where the text "42" looks like a number.
  EXPECT_EQ(store.GetString("Int", "def"), "def");
  EXPECT_EQ(store.GetString("Str", "def"), "42");
  EXPECT_EQ(store.GetInt("Str", -1), -1);

  // Writing the other type replaces the value and its type.
  store.SetString("Int", "now text");
  EXPECT_EQ(store.GetInt("Int", -1), -1);
  EXPECT_EQ(store.GetString("Int"), "now text");

  const nlohmann::json entries = store.Entries();
  EXPECT_TRUE(entries["Str"].is_string());
  store.SetInt("Str", 5);
  EXPECT_TRUE(store.Entries()["Str"].is_number_integer());
}

TEST_F(PrefStoreTest, ValuesRoundTripAtTheirLimits) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  const int32_t ints[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
  for (int32_t v : ints) {
    store.SetInt("v", v);
    // The default 12345 is none of the tested values, so a failed read cannot pass.
    EXPECT_EQ(store.GetInt("v", 12345), v);
  }
  // The explicit length of 3 keeps the zero byte, which would otherwise end the string after the
  // a. The empty string must be stored as a value, distinct from an absent key.
  const std::string strings[] = {"", "Car_00", "Grüße, 日本語", std::string("a\0b", 3),
                                 "'; DROP TABLE prefs; --"};
  for (const std::string& s : strings) {
    store.SetString("s", s);
    EXPECT_EQ(store.GetString("s", "default"), s);
    EXPECT_TRUE(store.HasKey("s"));
  }
  // Keys are parameters too: a quote or SQL in a key is just a key.
  store.SetInt("x' OR '1'='1", 9);
  EXPECT_EQ(store.GetInt("x' OR '1'='1"), 9);
  EXPECT_FALSE(store.HasKey("x"));
  store.SetInt("", 11);
  EXPECT_EQ(store.GetInt("", 0), 11);
}

TEST_F(PrefStoreTest, AbsentKeysReadTheirDefault) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("BonusLevelNumber", 1), 1);
  EXPECT_EQ(store.GetInt("CurrentlevelType", -1), -1);
  EXPECT_EQ(store.GetString("LastCarString", "Car_00"), "Car_00");
  // Reading with a default does not store it, so the key is still absent.
  EXPECT_FALSE(store.HasKey("BonusLevelNumber"));
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAll) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetInt("LevelNumber", 4);
  store.SetInt("TotalCoin", 900);
  store.SetString("LastCarString", "Car_03");
  store.DeleteKey("TotalCoin");
  EXPECT_FALSE(store.HasKey("TotalCoin"));
  EXPECT_EQ(store.GetInt("LevelNumber"), 4);

  store.DeleteAll();
  EXPECT_EQ(store.GetInt("LevelNumber", 0), 0);
  EXPECT_EQ(store.GetString("LastCarString", "Car_00"), "Car_00");
  EXPECT_TRUE(store.Entries().empty());
  // Reopening shows that the deletion reached the file and not just the open connection.
  store.Close();
  ASSERT_TRUE(store.Open(path));
  EXPECT_TRUE(store.Entries().empty());
}

TEST_F(PrefStoreTest, EntriesListEveryKeySortedWithItsValue) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetString("LastCarString", "Car_00");
  store.SetInt("LevelNumber", 0);
  store.SetInt("AUDIO", 1);
  const nlohmann::json entries = store.Entries();
  // The keys were written in another order. Each value is listed in its own type, so the ints have
  // no quotes.
  EXPECT_EQ(entries.dump(), R"({"AUDIO":1,"LastCarString":"Car_00","LevelNumber":0})");
}

// Nothing is cached: a second connection (a debug tool, another store object) sees each write
// at the next read, in both directions.
TEST_F(PrefStoreTest, ReadsSeeWritesOfAnotherConnection) {
  PrefStore game;
  PrefStore tool;
  ASSERT_TRUE(game.Open(path));
  ASSERT_TRUE(tool.Open(path));
  EXPECT_EQ(game.GetInt("TotalCoin", 0), 0);
  tool.SetInt("TotalCoin", 150);
  EXPECT_EQ(game.GetInt("TotalCoin", 0), 150);
  game.SetInt("TotalCoin", 160);
  EXPECT_EQ(tool.GetInt("TotalCoin", 0), 160);
  tool.DeleteAll();
  EXPECT_FALSE(game.HasKey("TotalCoin"));
}

TEST_F(PrefStoreTest, UnusablePathFallsBackToMemoryAndSaysSo) {
  // A plain file cannot contain prefs.db, so the store cannot be opened on disk.
  WriteFile(dir / "plain-file", "x");
  PrefStore store;
  EXPECT_FALSE(store.Open(dir / "plain-file/prefs.db"));
  EXPECT_TRUE(LogHasError("plain-file"));
  store.SetInt("LevelNumber", 2);
  EXPECT_EQ(store.GetInt("LevelNumber"), 2);
  // The store still works, but only in memory; the empty path tells a caller that nothing is kept
  // on disk.
  EXPECT_TRUE(store.Path().empty());
}

TEST_F(PrefStoreTest, StoreIsInWalMode) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetInt("k", 1);
  // SQLite makes this file on use and normally removes it when the last connection closes, so it
  // is checked while the store is open.
  EXPECT_TRUE(std::filesystem::exists(path + "-wal"));
}

}  // namespace
}  // namespace plat
