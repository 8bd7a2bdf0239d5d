#include "platform/services/prefs_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/log.h"

namespace plat {
namespace {

constexpr const char* kInMemory = ":memory:";

// SQLite binds a null pointer as SQL NULL; an empty key or value must stay an empty text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  const char* data = text.data() ? text.data() : "";
  sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a one-row pragma and returns its text, or the error code in `rc`.
std::string PragmaText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  std::string text;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(stmt, 0);
      if (value) text = reinterpret_cast<const char*>(value);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return text;
}

// Companion files SQLite keeps beside the store in WAL mode.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() { Close(); }

PrefStore& PrefStore::Instance() {
  static PrefStore store;
  return store;
}

bool PrefStore::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  Close();
  if (path.empty() || path == kInMemory) return OpenInMemory();

  OpenResult result = TryOpen(path);
  if (result == OpenResult::Corrupt) {
    MoveAside(path);
    result = TryOpen(path);
  }
  if (result == OpenResult::Ok) return true;
  Log::Error("Preference store " + path +
             " cannot be opened; preferences are kept in memory for this run only");
  OpenInMemory();
  return false;
}

void PrefStore::Close() {
  std::lock_guard lock(mutex_);
  FinalizeStatements();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

PrefStore::OpenResult PrefStore::TryOpen(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    Log::Error("Cannot create the folder " + parent.string() + ": " + ec.message());
    return OpenResult::Failed;
  }

  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, const char* step) {
    const bool corrupt = IsCorruption(code);
    Log::Error(std::string(corrupt ? "Preference store " : "Cannot use preference store ") + path +
               (corrupt ? " is not a valid store (" : " (") + step + ": " +
               (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) + ")");
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
    return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_busy_timeout(db_, 2000);

  const std::string mode = PragmaText(db_, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail(rc, "journal mode");
  if (mode != "wal") Log::Warning("Preference store " + path + " runs in journal mode " + mode);
  PragmaText(db_, "PRAGMA synchronous=NORMAL", rc);
  if (rc != SQLITE_OK) return fail(rc, "synchronous");

  const std::string check = PragmaText(db_, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fail(rc, "integrity check");
  if (check != "ok") return fail(SQLITE_CORRUPT, ("integrity check reports " + check).c_str());

  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) "
                    "WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "create table");
  // A database of some other shape under our name cannot serve as the store.
  if (!PrepareStatements()) return fail(SQLITE_CORRUPT, "unexpected table layout");
  path_ = path;
  return OpenResult::Ok;
}

bool PrefStore::OpenInMemory() {
  if (sqlite3_open(kInMemory, &db_) != SQLITE_OK ||
      sqlite3_exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      !PrepareStatements()) {
    Log::Error("Cannot create an in-memory preference store");
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  path_.clear();
  return true;
}

bool PrefStore::PrepareStatements() {
  struct Entry {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Entry entries[] = {
      {&get_, "SELECT value FROM prefs WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
      {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&all_, "SELECT key, value FROM prefs ORDER BY key"},
  };
  for (const Entry& e : entries) {
    if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr) !=
        SQLITE_OK) {
      return false;
    }
  }
  return true;
}

void PrefStore::FinalizeStatements() {
  for (sqlite3_stmt** stmt : {&get_, &set_, &has_, &delete_, &deleteAll_, &all_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
}

void PrefStore::MoveAside(const std::string& path) {
  std::error_code ec;
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Error("Cannot move the damaged preference store " + path + " aside: " + ec.message());
    return;
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::error_code companion;
    if (std::filesystem::exists(path + suffix, companion)) {
      std::filesystem::rename(path + suffix, target + suffix, companion);
    }
  }
  Log::Error("Preference store " + path + " was damaged; moved it to " + target +
             " and started a fresh store");
}

void PrefStore::EnsureOpen() {
  if (!db_) OpenInMemory();
}

// Runs a write statement to completion. A store damaged while in use is moved aside and a
// fresh one started, so the game keeps a working store.
void PrefStore::Execute(sqlite3_stmt* stmt, std::string_view what) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) return;
  Log::Error("Preference store " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
  if (IsCorruption(rc) && !path_.empty()) {
    const std::string path = path_;
    Close();
    MoveAside(path);
    if (TryOpen(path) != OpenResult::Ok) OpenInMemory();
  }
}

int32_t PrefStore::GetInt(std::string_view key, int32_t def) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!get_) return def;
  BindText(get_, 1, key);
  int32_t result = def;
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(get_, 0);
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      result = static_cast<int32_t>(value);
    }
  } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error("Preference store read failed: " + std::string(sqlite3_errmsg(db_)));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return result;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  std::string result(def);
  if (!get_) return result;
  BindText(get_, 1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    result.assign(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
  } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error("Preference store read failed: " + std::string(sqlite3_errmsg(db_)));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return result;
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!set_) return;
  BindText(set_, 1, key);
  sqlite3_bind_int64(set_, 2, value);
  Execute(set_, "write");
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!set_) return;
  BindText(set_, 1, key);
  BindText(set_, 2, value);
  Execute(set_, "write");
}

bool PrefStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!has_) return false;
  BindText(has_, 1, key);
  const bool found = sqlite3_step(has_) == SQLITE_ROW;
  sqlite3_reset(has_);
  sqlite3_clear_bindings(has_);
  return found;
}

void PrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!delete_) return;
  BindText(delete_, 1, key);
  Execute(delete_, "delete");
}

void PrefStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!deleteAll_) return;
  Execute(deleteAll_, "delete all");
}

void PrefStore::Atomically(const std::function<void()>& writes) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (!db_ || !sqlite3_get_autocommit(db_)) {
    writes();
    return;
  }
  char* error = nullptr;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &error) != SQLITE_OK) {
    Log::Error("Preference store could not start a transaction: " + std::string(error ? error : "?"));
    sqlite3_free(error);
    writes();
    return;
  }
  writes();
  // A write inside may have found the file damaged and reopened the store: nothing to commit then.
  if (!db_ || sqlite3_get_autocommit(db_)) return;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK) {
    Log::Error("Preference store could not commit: " + std::string(error ? error : "?"));
    sqlite3_free(error);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

nlohmann::json PrefStore::Entries() {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  nlohmann::json entries = nlohmann::json::object();
  if (!all_) return entries;
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
    switch (sqlite3_column_type(all_, 1)) {
      case SQLITE_INTEGER: entries[key] = sqlite3_column_int64(all_, 1); break;
      case SQLITE_FLOAT: entries[key] = sqlite3_column_double(all_, 1); break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 1));
        entries[key] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(all_, 1)));
        break;
      }
      default: break;  // only the game's two types are listed
    }
  }
  if (rc != SQLITE_DONE) {
    Log::Error("Preference store listing failed: " + std::string(sqlite3_errmsg(db_)));
  }
  sqlite3_reset(all_);
  return entries;
}

}  // namespace plat
