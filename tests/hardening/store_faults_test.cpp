// The preference store under a damaged file, a full disk and a read-only file: nothing saved is
// lost, the values the file refuses are kept and read back, and they reach the file once it
// takes writes again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace plat {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
bool Logged(const std::string& part) {
  for (const LogEntry& e : Log::Entries()) {
    if (e.message.find(part) != std::string::npos) return true;
  }
  return false;
}

class StoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearEntries();
    folder = fs::temp_directory_path() / ("plimtor-store-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = (folder / "prefs.db").string();
  }
  void TearDown() override {
    Log::SetEcho(true);
    fs::remove_all(folder);
  }
  fs::path folder;
  std::string path;
};

TEST_F(StoreFaultsTest, ADamagedStoreKeepsEveryRowThatStillReads) {
  constexpr int kKeys = 2000;
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < kKeys; ++i) store.SetString("Key_" + std::to_string(10000 + i), std::string(40, 'v'));
  }  // closing checkpoints everything into the main file
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 20u * 4096);
  // One leaf page in the middle of the table turns to noise.
  const size_t page = bytes.size() / 4096 / 2;
  for (size_t i = page * 4096; i < (page + 1) * 4096; ++i) bytes[i] = char(0xA5);
  WriteFile(path, bytes);

  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  const size_t kept = store.Entries().size();
  EXPECT_GT(kept, size_t(kKeys * 9 / 10));
  EXPECT_LT(kept, size_t(kKeys));
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  EXPECT_TRUE(Logged("kept " + std::to_string(kept) + " values")) << kept;
  EXPECT_TRUE(Logged("could not be read"));
  // The copied rows are in the new file, not only in memory.
  store.Close();
  PrefStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.Entries().size(), kept);
}

// Writes beyond a file-size limit fail as on a full disk (with SIGXFSZ ignored, write(2) says
// EFBIG), which lets a test fill the "disk" of one process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_);
  }

 private:
  rlimit saved_{};
  sighandler_t old_;
};

TEST_F(StoreFaultsTest, AFullDiskKeepsValuesInMemoryAndSavesThemLater) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetInt("LevelNumber", 4);
  const std::string big(200000, 'x');
  {
    FileSizeLimit full(64 * 1024);
    store.SetString("Big", big);
    store.Atomically([&] {
      store.SetInt("LevelNumber", 5);
      store.SetInt("TotalCoin", 90);
    });
    store.DeleteKey("Gone");
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.FailureSpells(), 1);
    // The game reads what it wrote.
    EXPECT_EQ(store.GetString("Big"), big);
    EXPECT_EQ(store.GetInt("LevelNumber"), 5);
    EXPECT_EQ(store.Entries()["TotalCoin"], 90);
    EXPECT_FALSE(store.RetryPendingWrites());  // still full
  }
  EXPECT_TRUE(Logged("cannot be written"));
  EXPECT_TRUE(store.RetryPendingWrites());
  EXPECT_FALSE(store.HasPendingWrites());
  store.Close();

  PrefStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetString("Big"), big);
  EXPECT_EQ(again.GetInt("LevelNumber"), 5);
  EXPECT_EQ(again.GetInt("TotalCoin"), 90);
}

TEST_F(StoreFaultsTest, AStoreOpenedOnAFullDiskServesWhatWasSavedAndSavesTheRestLater) {
  {
    PrefStore saved;
    ASSERT_TRUE(saved.Open(path));
    saved.SetInt("LevelNumber", 12);
    saved.SetInt("TotalCoin", 340);
    saved.SetString("LastCarString", "Car_03");
  }  // closed cleanly: the index SQLite keeps beside the file is gone and must be made again
  PrefStore store;
  {
    // Too full even for that index.
    FileSizeLimit full(1024);
    EXPECT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("LevelNumber"), 12);
    EXPECT_EQ(store.GetString("LastCarString"), "Car_03");
    store.SetInt("LevelNumber", 13);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.FailureSpells(), 1);
    // Trying again while the disk is still full changes nothing the game reads.
    EXPECT_FALSE(store.RetryPendingWrites());
    EXPECT_EQ(store.GetInt("LevelNumber"), 13);
    EXPECT_EQ(store.GetInt("TotalCoin"), 340);
    EXPECT_EQ(store.Entries().size(), 3u);
  }
  EXPECT_TRUE(store.RetryPendingWrites());
  store.SetInt("TotalCoin", 350);
  EXPECT_FALSE(store.HasPendingWrites());
  store.Close();
  PrefStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("LevelNumber"), 13);
  EXPECT_EQ(again.GetInt("TotalCoin"), 350);
  EXPECT_EQ(again.GetString("LastCarString"), "Car_03");
}

TEST_F(StoreFaultsTest, ATransactionThatCannotCommitKeepsAllOfItsWrites) {
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  store.SetInt("LevelNumber", 1);
  store.SetInt("LevelFakeNumber", 1);
  {
    FileSizeLimit full(64 * 1024);
    store.Atomically([&] {
      store.SetInt("LevelNumber", 2);
      store.SetString("Filler", std::string(200000, 'f'));  // this one overflows the "disk"
      store.SetInt("LevelFakeNumber", 2);
    });
    // Nothing of it reached the file: another reader still sees the old pair.
    PrefStore reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.GetInt("LevelNumber"), 1);
    EXPECT_EQ(reader.GetInt("LevelFakeNumber"), 1);
    reader.Close();
    EXPECT_EQ(store.GetInt("LevelNumber"), 2);
    EXPECT_EQ(store.GetInt("LevelFakeNumber"), 2);
  }
  store.Close();  // the last try on closing finds room again
  PrefStore again;
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.GetInt("LevelNumber"), 2);
  EXPECT_EQ(again.GetInt("LevelFakeNumber"), 2);
}

// A child process that may lose its superuser rights, so file modes bind it like a player.
template <class F>
int InChildAsPlayer(const fs::path& folder, F body) {
  fs::permissions(folder, fs::perms::all);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StoreFaultsTest, AReadOnlyStoreIsWritableAgainOnceItsFilesAre) {
  const std::string db = path;
  int code = InChildAsPlayer(folder, [&] {
    // A run killed in the middle leaves the log and its index beside the store.
    pid_t writer = fork();
    if (writer == 0) {
      PrefStore first;
      first.Open(db);
      first.SetInt("LevelNumber", 7);
      _exit(0);  // no close: "-wal" and "-shm" stay
    }
    waitpid(writer, nullptr, 0);
    if (!fs::exists(db + "-shm")) return 10;
    for (const char* suffix : {"", "-wal", "-shm"}) chmod((db + suffix).c_str(), 0444);

    PrefStore store;
    if (!store.Open(db) || store.GetInt("LevelNumber") != 7) return 11;
    store.SetInt("LevelNumber", 8);
    store.SetInt("TotalCoin", 30);
    if (!store.HasPendingWrites() || store.GetInt("LevelNumber") != 8) return 12;
    if (store.RetryPendingWrites()) return 13;
    // The player makes the store writable again; its companions stay as they were.
    chmod(db.c_str(), 0644);
    if (!store.RetryPendingWrites()) return 14;
    store.SetInt("LevelNumber", 9);
    if (store.HasPendingWrites()) return 15;
    return 0;
  });
  ASSERT_EQ(code, 0);
  PrefStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("LevelNumber"), 9);
  EXPECT_EQ(store.GetInt("TotalCoin"), 30);
}

}  // namespace
}  // namespace plat
