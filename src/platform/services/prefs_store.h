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
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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

 private:
  enum class OpenResult { Ok, Corrupt, Failed };
  OpenResult TryOpen(const std::string& path);
  bool OpenInMemory();
  bool PrepareStatements();
  void FinalizeStatements();
  void EnsureOpen();
  void MoveAside(const std::string& path);
  void Execute(sqlite3_stmt* stmt, std::string_view what);

  std::recursive_mutex mutex_;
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
