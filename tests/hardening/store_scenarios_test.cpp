// A player whose store cannot be written is told so on screen once and plays on; what was saved
// stays saved, and what was won meanwhile reaches the file once it takes writes again.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

#include "hardening_fixture.h"
#include "platform/services/prefs_store.h"

namespace hardening {
namespace {
namespace fs = std::filesystem;

class StoreScenarioTest : public HardeningTest {
 protected:
  // Superuser rights would write through a file's mode: the game then runs as a plain user, on a
  // folder that user can write.
  std::string AsPlayer() {
    for (const fs::path& p : {dir, dir / "data"}) fs::permissions(p, fs::perms::all);
    for (const auto& e : fs::directory_iterator(dir / "data")) {
      if (e.path().filename() != "prefs.db") fs::permissions(e.path(), fs::perms::all);
    }
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  }
  // The store's values as a restart would read them now, from a copy (the game may hold the file).
  Json SavedNow() {
    fs::remove_all(dir / "copy");
    fs::create_directories(dir / "copy");
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
      if (fs::exists(dir / "data" / name)) fs::copy_file(dir / "data" / name, dir / "copy" / name);
    }
    plat::PrefStore store;
    EXPECT_TRUE(store.Open(Path("copy/prefs.db")));
    Json entries = store.Entries();
    store.Close();
    return entries;
  }
  static int Count(const Json& log, const std::string& part) {
    int n = 0;
    for (const Json& e : log) n += e["message"].get<std::string>().find(part) != std::string::npos;
    return n;
  }
};

// The game's state dumps through a named pipe: a pipe is no file, so a full disk does not stop
// them, and the game waits at each dump until the test reads it.
class DumpPipe {
 public:
  explicit DumpPipe(const std::string& path) {
    mkfifo(path.c_str(), 0666);
    chmod(path.c_str(), 0666);
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~DumpPipe() { close(fd_); }
  // The next whole dump, or null when none came within `seconds`.
  Json Next(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      // A dump ends with its top level's closing brace alone on a line.
      if (size_t end = buffer_.find("\n}\n"); end != std::string::npos) {
        Json dump = Json::parse(buffer_.substr(0, end + 2));
        buffer_.erase(0, end + 3);
        return dump;
      }
      if (std::chrono::steady_clock::now() > deadline) return nullptr;
      pollfd p{fd_, POLLIN, 0};
      poll(&p, 1, 50);
      char buf[65536];
      const ssize_t n = (p.revents & POLLIN) ? read(fd_, buf, sizeof buf) : 0;
      if (n > 0) buffer_.append(buf, size_t(n));
      else usleep(5000);  // between two dumps no one writes
    }
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

TEST_F(StoreScenarioTest, AReadOnlyStoreIsShownOnceAndThePlayerPlaysOn) {
  ASSERT_EQ(Run("--max-seconds 1").exitCode, 0);
  ASSERT_TRUE(fs::exists(Path("data/prefs.db")));
  chmod(Path("data/prefs.db").c_str(), 0444);
  const std::string asPlayer = AsPlayer();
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

namespace hardening {
namespace {

// A store the game cannot write for a while, and how the player's device gets it back.
struct Outage {
  const char* name;
  // Makes the store file unwritable; returns what the game's command line starts with (`asPlayer`
  // runs the game as a plain user).
  std::function<std::string(const std::string& store, const std::string& asPlayer)> begin;
  std::function<void(const std::string& store, pid_t game)> end;
};

TEST_F(StoreScenarioTest, AWinDuringAnOutageIsPlayedOnAndReachesTheFileOnceItTakesWritesAgain) {
  const Outage outages[] = {
      {"full disk",
       [](const std::string&, const std::string&) {
         // Writes past a file-size limit fail as on a full disk (with SIGXFSZ ignored, write(2)
         // says EFBIG); 1 KB is less than the store or its log ever needs.
         return std::string("trap '' XFSZ; exec prlimit --fsize=1024: ");
       },
       [](const std::string&, pid_t pid) {
         // Room again: the soft limit back up to the hard one, which a plain user may not raise.
         rlimit limit{};
         getrlimit(RLIMIT_FSIZE, &limit);
         const std::string hard = limit.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_max);
         const std::string cmd = "prlimit --pid " + std::to_string(pid) + " --fsize=" + hard + ":";
         ASSERT_EQ(std::system(cmd.c_str()), 0);
       }},
      {"read-only file",
       [](const std::string& store, const std::string& asPlayer) {
         chmod(store.c_str(), 0444);
         return "exec " + asPlayer;
       },
       [](const std::string& store, pid_t) { chmod(store.c_str(), 0666); }},
  };
  for (const Outage& outage : outages) {
    SCOPED_TRACE(outage.name);
    fs::remove_all(dir / "data");
    fs::remove(Path("dumps"));
    // A player with progress: a level won, coins, a stored best.
    ASSERT_EQ(Run("--autoplay --levels 1", 60).exitCode, 0);
    const Json saved = SavedNow();
    const int level = saved.value("LevelNumber", -1), coins = saved.value("TotalCoin", -1);
    ASSERT_EQ(level, 1) << saved;
    ASSERT_GE(coins, 0);

    DumpPipe dumps(Path("dumps"));
    const std::string dumpTo = Path("dumps");
    WriteScript("s.json", Json::array({{{"until", "level_ready"}, {"timeout", 30}},
                                       {{"call", "M_AB.DebugNextLevel"}},
                                       {{"call", "M_Coin.AddExtraCoinRV"}, {"args", {79}}},
                                       {{"wait", 1}},
                                       {{"dump", dumpTo}},
                                       // Long enough for the notice to go and two retries to fail.
                                       {{"wait", 11}},
                                       {{"dump", dumpTo}},
                                       // Game time runs far faster than the test: the test's own
                                       // deadline, not this one, bounds the wait.
                                       {{"until", "prefs_saved"}, {"timeout", 100000}},
                                       {{"dump", dumpTo}}}));
    const std::string start = outage.begin(Path("data/prefs.db"), AsPlayer());
    fs::permissions(Path("s.json"), fs::perms::all);
    // The shell that prints its id becomes the game.
    const std::string cmd = "echo $$; " + start + PLIMTOR_BINARY + " --headless --data-dir " + Path("data") +
                            " --script " + Path("s.json") + " >/dev/null 2>&1";
    FILE* game = popen(cmd.c_str(), "r");
    ASSERT_NE(game, nullptr);
    pid_t pid = 0;
    ASSERT_EQ(fscanf(game, "%d", &pid), 1);
    // A failed check must not leave the game waiting for ever.
    struct Stop {
      pid_t pid;
      FILE* game;
      ~Stop() {
        if (game) {
          kill(pid, SIGKILL);
          pclose(game);
        }
      }
    } stop{pid, game};

    const Json shown = dumps.Next(30);
    ASSERT_FALSE(shown.is_null()) << "no dump from the game";
    EXPECT_EQ(shown["texts"]["NoticeText"], "Progress cannot be saved now; it is kept and saved later");
    EXPECT_EQ(shown["prefs"]["LevelNumber"], level + 1);
    EXPECT_GE(shown["prefs"]["TotalCoin"].get<int>(), coins + 79);
    for (const auto& [key, value] : saved.items()) EXPECT_TRUE(shown["prefs"].contains(key)) << key;

    const Json later = dumps.Next(30);
    ASSERT_FALSE(later.is_null());
    EXPECT_FALSE(later["texts"].contains("NoticeText")) << later["texts"];
    EXPECT_EQ(Count(later["log"], "cannot be written"), 1) << later["log"];
    EXPECT_EQ(later["prefs"]["LevelNumber"], level + 1);
    // Nothing reached the file meanwhile, and nothing in it was lost.
    EXPECT_EQ(SavedNow(), saved);

    outage.end(Path("data/prefs.db"), pid);
    const Json after = dumps.Next(30);
    ASSERT_FALSE(after.is_null()) << "the kept values never reached the file";
    const int status = pclose(game);
    stop.game = nullptr;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const Json stored = SavedNow();
    EXPECT_EQ(stored["LevelNumber"], level + 1);
    EXPECT_EQ(stored["TotalCoin"], after["prefs"]["TotalCoin"]);
    for (const auto& [key, value] : saved.items()) EXPECT_TRUE(stored.contains(key)) << key;
    EXPECT_FALSE(fs::exists(Path("data/prefs.db.corrupt-1")));
  }
}

}  // namespace
}  // namespace hardening
