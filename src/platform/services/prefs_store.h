#pragma once
// The persistent key/value preference store. Every persisted value of the game lives here, and
// every read and write goes to the SQLite file (nothing is cached), so a value written by one
// part of the game is what any other part reads next, and a debug tool or script can change a
// key between two reads.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A write returns after its
// transaction has been appended to the write-ahead log through write(2), i.e. it sits in the
// kernel's page cache, which outlives the process: a crash or SIGKILL right after a write loses
// nothing. Only a power cut or kernel crash may roll back the last few writes (never corrupt the
// file); preference writes are too frequent to pay an fsync each.
//
// Values are 32-bit signed integers or strings. Keys and values are always bound as statement
// parameters.
//
// A store that cannot be written (a read-only file, a full disk) loses nothing: the values that
// did not reach the file are kept in memory, reads see them, and RetryPendingWrites() writes
// them once the file takes writes again. A damaged file is moved aside and every row that can
// still be read is copied into the fresh store.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace plat {

class PrefStore {
 public:
  PrefStore();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // The store the game uses. Until the app opens a file there, it lives in memory.
  static PrefStore& Instance();

  // Opens (creating the folders and the file when needed) the store at `path`. A file that is
  // not a readable store is moved aside as "<path>.corrupt-<n>" and a fresh one is started.
  // When the file cannot be opened at all, the store runs in memory for this process and
  // false is returned. An empty path or ":memory:" opens an in-memory store.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // The file in use; empty for an in-memory store.
  const std::string& Path() const { return path_; }

  // Reads return `def` when the key is absent or holds the other type.
  int32_t GetInt(std::string_view key, int32_t def = 0);
  std::string GetString(std::string_view key, std::string_view def = {});
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Runs the writes made by `writes` as one transaction: a crash or SIGKILL at any moment leaves
  // either all of them stored or none. Used where two keys must move together (coins spent and
  // the level they bought). Nested calls join the outer transaction.
  void Atomically(const std::function<void()>& writes);

  // Every key with its stored value (numbers for ints, strings for strings), for the state dump.
  nlohmann::json Entries();

  // True while some values live only in memory because the file refused them.
  bool HasPendingWrites();
  // Reopens the file and writes the kept values in one transaction; true when none are left.
  bool RetryPendingWrites();
  // How many times writes started failing after having worked (or failed from the open on).
  int FailureSpells();

 private:
  using Value = std::variant<int32_t, std::string>;
  // A kept write: a value, or nullopt for a deleted key.
  using PendingValue = std::optional<Value>;

  void Write(std::string_view key, PendingValue value);
  int WriteToFile(std::string_view key, const PendingValue& value);
  void StartFailing(const std::string& why);
  // The kept value of a key, when writes are failing and it has one.
  const PendingValue* Kept(std::string_view key) const;
  bool ReadOnlyFile() const;
  void RepairCompanions(const std::string& path);
  void Salvage(const std::string& damagedPath);
  bool FlushPending();
  enum class OpenResult { Ok, Corrupt, Failed };
  OpenResult TryOpen(const std::string& path);
  bool OpenInMemory();
  bool OpenHoldingFileAlone(const std::string& path);
  bool PrepareStatements();
  void FinalizeStatements();
  void EnsureOpen();
  // The name the damaged file got, or "" when it could not be moved.
  std::string MoveAside(const std::string& path);
  void KeepTransactionWrites();
  void ListFile(nlohmann::json& entries);

  std::recursive_mutex mutex_;
  std::map<std::string, PendingValue, std::less<>> pending_;
  bool pendingWipe_ = false;  // a DeleteAll the file has not taken yet
  bool failing_ = false;
  int failureSpells_ = 0;
  // Writes of the open transaction, kept until it commits (a failed commit keeps them here).
  std::vector<std::pair<std::string, PendingValue>> transactionWrites_;
  bool transactionWipe_ = false;
  int transactionDepth_ = 0;
  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
};

}  // namespace plat
