/*
 * Keeps integer and string preferences in an SQLite table and goes on serving them when the file
 * is damaged, read-only or full. While the file takes writes they go straight to it. The first
 * refusal sets failing_; from then on writes collect in pending_, and reads ask Kept() before the
 * file. RetryPendingWrites(), which Close() also calls, reopens the file and saves the kept values
 * through FlushPending(). A damaged file is moved aside and its readable rows are copied into a
 * fresh one. Some methods call one another while holding mutex_, so it must be recursive.
 */
#include "platform/services/prefs_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/log.h"

namespace plat {
namespace {

constexpr const char* kInMemory = ":memory:";

// SQLite binds a null pointer as SQL NULL; an empty key or value must stay an empty text.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so they must outlive
  // the step; the callers clear the bindings right after it.
  const char* data = text.data() ? text.data() : "";
  sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

bool IsCorruption(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff = 11, which is SQLITE_CORRUPT.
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
      // Copied at once, because the text belongs to the statement finalized below.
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

// For a file path, true means that the file serves the reads, even if it takes no writes for now,
// and false means that the store lives in memory only.
bool PrefStore::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Must come before the resets below: Close() tries once more to save the old file's kept values,
  // which clearing pending_ first would lose.
  Close();
  pending_.clear();
  pendingWipe_ = false;
  failing_ = false;
  failureSpells_ = 0;
  if (path.empty() || path == kInMemory) return OpenInMemory();

  OpenResult result = TryOpen(path);
  if (result == OpenResult::Corrupt) {
    // An empty result means the damaged file is still in place. The second TryOpen() then meets it
    // again, and there is nothing to salvage.
    const std::string aside = MoveAside(path);
    result = TryOpen(path);
    if (result == OpenResult::Ok && !aside.empty()) Salvage(aside);
  }
  if (result == OpenResult::Ok) {
    // Failing is declared at once, so writes go to pending_ without first being refused by the
    // file.
    if (ReadOnlyFile()) StartFailing("the file is read-only");
    return true;
  }
  if (result == OpenResult::Failed && OpenHoldingFileAlone(path)) {
    StartFailing("it cannot be opened for writing");
    return true;
  }
  Log::Error("Preference store " + path +
             " cannot be opened; preferences are kept in memory for this run only");
  OpenInMemory();
  return false;
}

// Does nothing when no database is open. It leaves pending_ and failing_ as they are; Open() is
// what resets them.
void PrefStore::Close() {
  std::lock_guard lock(mutex_);
  // A last try for values the file refused so far.
  if (failing_ && db_ && !path_.empty()) RetryPendingWrites();
  FinalizeStatements();
  // Statements are finalized first, since sqlite3_close refuses to close a connection that still
  // has some.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

// Expects no open connection. On Ok, db_, the statements and path_ are set; on any other result
// db_ and the statements are null again, so the caller can try another way to open. Corrupt is
// kept apart from Failed because only a damaged file may be moved aside.
PrefStore::OpenResult PrefStore::TryOpen(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    Log::Error("Cannot create the folder " + parent.string() + ": " + ec.message());
    return OpenResult::Failed;
  }

  // Must run before the open, since SQLite decides then how it can use the companion files.
  RepairCompanions(path);
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The message is built before the close because its text belongs to the connection. SQLite
  // usually hands back a connection even when opening fails, so that case needs the close as well.
  auto fail = [&](int code, const char* step) {
    const bool corrupt = IsCorruption(code);
    // A retry while the file still refuses writes has nothing new to say.
    if (corrupt || !failing_) {
      Log::Error(std::string(corrupt ? "Preference store " : "Cannot use preference store ") + path +
                 (corrupt ? " is not a valid store (" : " (") + step + ": " +
                 (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) + ")");
    }
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
    return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  // Waits up to two seconds for another connection's lock instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 2000);

  const std::string mode = PragmaText(db_, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail(rc, "journal mode");
  if (mode != "wal") Log::Warning("Preference store " + path + " runs in journal mode " + mode);
  PragmaText(db_, "PRAGMA synchronous=NORMAL", rc);
  if (rc != SQLITE_OK) return fail(rc, "synchronous");

  const std::string check = PragmaText(db_, "PRAGMA quick_check", rc);
  if (rc != SQLITE_OK) return fail(rc, "integrity check");
  // A sound file answers "ok"; otherwise the first row names a problem, and the code passed on
  // sends Open() down the move-aside path.
  if (check != "ok") return fail(SQLITE_CORRUPT, ("integrity check reports " + check).c_str());

  // A read-only file still serves its values; it only cannot get the table made.
  if (!ReadOnlyFile()) {
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) "
                      "WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) return fail(rc, "create table");
  }
  // A database of some other shape under our name cannot serve as the store.
  if (!PrepareStatements()) return fail(SQLITE_CORRUPT, "unexpected table layout");
  path_ = path;
  return OpenResult::Ok;
}

// A full disk has no room for the index SQLite keeps beside a shared file ("-shm"), so the usual
// connection cannot even read. A connection that holds the file alone keeps that index in its
// own memory instead: it reads what was saved, and the writes it cannot make are kept in memory.
bool PrefStore::OpenHoldingFileAlone(const std::string& path) {
  // Without SQLITE_OPEN_CREATE a missing file fails here instead of becoming an empty store.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    int rc;
    // Has to precede the first read: SQLite does without the "-shm" file only if the exclusive
    // mode is set before the WAL database is first used. The quick_check below is that first read.
    PragmaText(db_, "PRAGMA locking_mode=EXCLUSIVE", rc);
    const std::string check = rc == SQLITE_OK ? PragmaText(db_, "PRAGMA quick_check", rc) : std::string();
    if (rc == SQLITE_OK && check == "ok" && PrepareStatements()) {
      path_ = path;
      if (!failing_) Log::Warning("Preference store " + path + " is read by this run alone until it takes writes again");
      return true;
    }
  }
  FinalizeStatements();
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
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
  // An empty path_ marks a store without a file; it keeps Write() from attempting a repair and
  // RetryPendingWrites() from reopening anything.
  path_.clear();
  return true;
}

// Needs the prefs table, as SQLite resolves names while preparing. On failure some statements may
// already exist, so the caller has to call FinalizeStatements().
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
    // Finalizing null does nothing, so this also suits a half-prepared set.
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
}

std::string PrefStore::MoveAside(const std::string& path) {
  std::error_code ec;
  std::string target;
  for (int n = 1;; ++n) {
    target = path + ".corrupt-" + std::to_string(n);
    // Takes the first free number, so earlier damaged copies are kept: with "-1" present the next
    // one becomes "-2".
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Error("Cannot move the damaged preference store " + path + " aside: " + ec.message());
    return "";
  }
  // The companions take the new name plus their own suffix, where SQLite looks for them when
  // Salvage() opens the moved file. Left behind, an old "-wal" would sit beside the fresh store.
  for (const char* suffix : kCompanionSuffixes) {
    std::error_code companion;
    if (std::filesystem::exists(path + suffix, companion)) {
      std::filesystem::rename(path + suffix, target + suffix, companion);
    }
  }
  Log::Error("Preference store " + path + " was damaged; moved it to " + target +
             " and started a fresh store");
  return target;
}

void PrefStore::EnsureOpen() {
  // Use before Open() works on a database in memory. Open() discards it, so values set that early
  // do not reach the file.
  if (!db_) OpenInMemory();
}

// Returns def for a missing key, a value of another type, an integer outside 32 bits or a failed
// read; nothing is converted.
int32_t PrefStore::GetInt(std::string_view key, int32_t def) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  // A kept entry decides alone, even when it is a deletion or a string: the file's value is out of
  // date by then.
  if (const PendingValue* kept = Kept(key)) {
    return *kept && std::holds_alternative<int32_t>(**kept) ? std::get<int32_t>(**kept) : def;
  }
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
  // A SELECT left on its row would keep a read transaction open, so it is reset on every path past
  // the step.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return result;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (const PendingValue* kept = Kept(key)) {
    return *kept && std::holds_alternative<std::string>(**kept) ? std::get<std::string>(**kept) : std::string(def);
  }
  std::string result(def);
  if (!get_) return result;
  BindText(get_, 1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    // The byte count is used instead of a terminator, so text with embedded zero bytes comes back
    // whole.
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
  Write(key, Value(value));
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  Write(key, Value(std::string(value)));
}

bool PrefStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  // An entry without a value is a deletion waiting to be saved, so the key counts as absent even
  // if the file still has it.
  if (const PendingValue* kept = Kept(key)) return kept->has_value();
  if (!has_) return false;
  BindText(has_, 1, key);
  const bool found = sqlite3_step(has_) == SQLITE_ROW;
  sqlite3_reset(has_);
  sqlite3_clear_bindings(has_);
  return found;
}

void PrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  Write(key, std::nullopt);
}

void PrefStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  if (failing_) {
    // Earlier kept writes are pointless once everything goes. The flag hides the file's rows from
    // reads until FlushPending() deletes them.
    pending_.clear();
    pendingWipe_ = true;
    return;
  }
  const int rc = deleteAll_ ? sqlite3_step(deleteAll_) : SQLITE_MISUSE;
  if (deleteAll_) sqlite3_reset(deleteAll_);
  if (rc == SQLITE_DONE) {
    if (transactionDepth_ > 0) {
      // Writes made earlier in this transaction are wiped too, so after a rollback only the wipe
      // and what follows it need repeating.
      transactionWrites_.clear();
      transactionWipe_ = true;
    }
    return;
  }
  // Read before KeepTransactionWrites(), whose ROLLBACK would replace the message.
  const std::string why = sqlite3_errmsg(db_);
  KeepTransactionWrites();
  pending_.clear();
  pendingWipe_ = true;
  StartFailing(why);
}

// One write: to the file while it takes them, else kept in memory until a retry.
void PrefStore::Write(std::string_view key, PendingValue value) {
  EnsureOpen();
  if (failing_) {
    pending_[std::string(key)] = std::move(value);
    return;
  }
  // An empty optional stands for a deletion here and in everything that handles a PendingValue.
  int rc = WriteToFile(key, value);
  // Inside a transaction the file is not swapped, because the connection holds writes that are not
  // committed yet. Those take the path below and are kept in memory.
  if (IsCorruption(rc) && !path_.empty() && transactionDepth_ == 0) {
    // Damaged while in use: start again from what still reads, then write once more.
    Log::Error("Preference store write failed: " + std::string(sqlite3_errmsg(db_)));
    // Copied because Close() clears path_.
    const std::string path = path_;
    Close();
    const std::string aside = MoveAside(path);
    if (TryOpen(path) != OpenResult::Ok) {
      OpenInMemory();
    } else if (!aside.empty()) {
      Salvage(aside);
    }
    rc = WriteToFile(key, value);
  }
  if (rc == SQLITE_DONE) {
    // Remembered until the commit, since a later failure rolls this write back although it
    // succeeded here.
    if (transactionDepth_ > 0) transactionWrites_.emplace_back(std::string(key), std::move(value));
    return;
  }
  const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // The order matters for a repeated key: if a transaction wrote 5 and then fails to write 7, the
  // 5 goes into pending_ first and the 7 replaces it.
  KeepTransactionWrites();
  pending_[std::string(key)] = std::move(value);
  StartFailing(why);
}

// Returns SQLITE_DONE on success, also when the key to delete does not exist. A statement that was
// never prepared gives SQLITE_MISUSE, which Write() treats like a refusal by the file.
int PrefStore::WriteToFile(std::string_view key, const PendingValue& value) {
  sqlite3_stmt* stmt = value ? set_ : delete_;
  if (!stmt) return SQLITE_MISUSE;
  BindText(stmt, 1, key);
  if (value) {
    if (const auto* n = std::get_if<int32_t>(&*value)) {
      sqlite3_bind_int64(stmt, 2, *n);
    } else {
      BindText(stmt, 2, std::get<std::string>(*value));
    }
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

// A transaction that cannot finish is rolled back; its writes join the kept values.
void PrefStore::KeepTransactionWrites() {
  if (transactionDepth_ == 0) return;
  // SQLite ends a transaction by itself after some errors, such as a full disk; autocommit is then
  // on again and a ROLLBACK would only fail.
  if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // The wipe is applied before the writes, which were all made after it.
  if (transactionWipe_) {
    pending_.clear();
    pendingWipe_ = true;
  }
  for (auto& [key, value] : transactionWrites_) pending_[key] = std::move(value);
  transactionWrites_.clear();
  transactionWipe_ = false;
}

void PrefStore::StartFailing(const std::string& why) {
  // Only the change into failing counts and logs, so a long spell of refused writes is one spell
  // and one message.
  if (failing_) return;
  failing_ = true;
  ++failureSpells_;
  Log::Error("Preference store " + (path_.empty() ? std::string("in memory") : path_) + " cannot be written (" + why +
             "); progress is kept in memory and saved as soon as the file takes writes again");
}

// Three answers: null means ask the file, a pointer to an empty optional means the key is deleted,
// and anything else is the current value. The pointer is valid until pending_ changes.
const PrefStore::PendingValue* PrefStore::Kept(std::string_view key) const {
  static const PendingValue kAbsent;
  if (auto it = pending_.find(key); it != pending_.end()) return &it->second;
  // After a wipe, keys without an entry of their own are gone, whatever the file still holds.
  return pendingWipe_ ? &kAbsent : nullptr;
}

bool PrefStore::ReadOnlyFile() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

bool PrefStore::HasPendingWrites() {
  std::lock_guard lock(mutex_);
  // This can be true with nothing kept, for example right after opening a read-only file.
  return failing_;
}

int PrefStore::FailureSpells() {
  std::lock_guard lock(mutex_);
  return failureSpells_;
}

// True means that nothing is waiting any more. On false the kept values stay and reads go on, so
// it can be called again at any time.
bool PrefStore::RetryPendingWrites() {
  std::lock_guard lock(mutex_);
  if (!failing_) return true;
  // Reopening in the middle of a transaction would drop its uncommitted writes.
  if (path_.empty() || transactionDepth_ > 0) return false;
  // A connection that opened read-only stays so: only a fresh one sees a writable file.
  const std::string path = path_;
  FinalizeStatements();
  sqlite3_close(db_);
  db_ = nullptr;
  if (TryOpen(path) != OpenResult::Ok) {
    // Keep serving what was saved, read-only, and try again later.
    if (OpenHoldingFileAlone(path)) return false;
    // The last way to reach the saved values is a plain read-only connection; if that fails too,
    // an empty database in memory stands in.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK || !PrepareStatements()) {
      FinalizeStatements();
      sqlite3_close(db_);
      db_ = nullptr;
      OpenInMemory();
    }
    // OpenInMemory() clears path_. Without putting it back, the next retry would stop at the empty
    // path and the kept values would not reach the file.
    path_ = path;
    return false;
  }
  // The file may open and still refuse writes. failing_ then stays set, and the new connection
  // serves reads beneath the kept values.
  if (ReadOnlyFile() || !FlushPending()) return false;
  failing_ = false;
  Log::Info("Preference store " + path_ + " takes writes again; the kept values are saved");
  return true;
}

bool PrefStore::FlushPending() {
  // IMMEDIATE takes the write lock now, so a file that refuses writes is noticed before anything
  // has changed.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // The wipe comes first, or it would delete the kept values written after it.
  bool ok = !pendingWipe_ || sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = WriteToFile(it->first, it->second) == SQLITE_DONE;
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  // Cleared only after the commit, so any failure above leaves every kept value for the next try.
  pending_.clear();
  pendingWipe_ = false;
  return true;
}

// Companion files a writable store cannot use keep it read-only for good (SQLite opens a
// read-only "-shm" read-only and the whole store with it). The "-shm" is only an index SQLite
// rebuilds, so it goes; a "-wal" holds saved values, so it is replaced by a writable copy.
void PrefStore::RepairCompanions(const std::string& path) {
  // If the store itself is not writable, replacing its companions would gain nothing.
  if (::access(path.c_str(), W_OK) != 0) return;
  for (const char* suffix : kCompanionSuffixes) {
    const std::string companion = path + suffix;
    // Skips companions that are missing or already writable.
    if (::access(companion.c_str(), F_OK) != 0 || ::access(companion.c_str(), W_OK) == 0) continue;
    std::error_code ec;
    if (std::string_view(suffix) == "-shm") {
      std::filesystem::remove(companion, ec);
    } else {
      const std::string copy = companion + ".copy";
      std::filesystem::copy_file(companion, copy, std::filesystem::copy_options::overwrite_existing, ec);
      // The copy takes over the read-only mode of its source, so write permission is added before
      // it replaces the original.
      if (!ec) std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
      if (!ec) std::filesystem::rename(copy, companion, ec);
    }
    if (ec) {
      Log::Warning("Cannot replace the read-only " + companion + ": " + ec.message());
    } else {
      Log::Warning("Replaced the read-only " + companion + " so the store can be written");
    }
  }
}

// Copies every row of a damaged store that still reads into the open one. Rows are read in key
// order from both ends, so one damaged page costs only the rows on it.
void PrefStore::Salvage(const std::string& damagedPath) {
  sqlite3* old = nullptr;
  std::map<std::string, Value> rows;
  bool incomplete = false;
  if (sqlite3_open_v2(damagedPath.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // With the page holding "m" damaged, the first pass may give "a" to "l" and the second "z"
    // down to "n". Where both passes read a key, emplace keeps the first value.
    for (const char* sql : {"SELECT key, value FROM prefs ORDER BY key", "SELECT key, value FROM prefs ORDER BY key DESC"}) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(old, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        incomplete = true;
        sqlite3_finalize(stmt);
        break;
      }
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        size_t(sqlite3_column_bytes(stmt, 0)));
        if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
          const sqlite3_int64 n = sqlite3_column_int64(stmt, 1);
          // Integers outside 32 bits are left out; GetInt() would not return them either.
          if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
            rows.emplace(std::move(key), Value(int32_t(n)));
          }
        } else if (sqlite3_column_type(stmt, 1) == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
          rows.emplace(std::move(key), Value(std::string(text, size_t(sqlite3_column_bytes(stmt, 1)))));
        }
      }
      if (rc != SQLITE_DONE) incomplete = true;
      sqlite3_finalize(stmt);
    }
  } else {
    incomplete = true;
  }
  sqlite3_close(old);
  for (auto& [key, value] : rows) pending_[key] = std::move(value);
  const bool saved = FlushPending();
  // pending_ still holds the rows at this point, so reads find them although the file does not.
  if (!saved) StartFailing("the rows of the damaged file could not be written");
  Log::Error("Preference store " + path_ + ": kept " + std::to_string(rows.size()) + " values of the damaged " +
             damagedPath + (incomplete ? "; the rest of it could not be read" : ""));
}

// Either all the writes made inside reach the file together, or all of them are kept in memory;
// the caller is not told which.
void PrefStore::Atomically(const std::function<void()>& writes) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  // Nested, or writes already kept in memory (those reach the file in one transaction anyway).
  if (transactionDepth_ > 0 || failing_ || !db_ || !sqlite3_get_autocommit(db_)) {
    writes();
    return;
  }
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Declaring failure before running the callback sends all its writes to pending_, from where
    // they are saved together later.
    StartFailing(sqlite3_errmsg(db_));
    writes();
    return;
  }
  // The depth makes Write() and DeleteAll() record what they did, and keeps a repair or retry from
  // replacing the connection while the callback runs.
  ++transactionDepth_;
  transactionWrites_.clear();
  transactionWipe_ = false;
  writes();
  // A failed write inside has rolled back and kept everything; a damaged file was reopened.
  if (!failing_ && db_ && !sqlite3_get_autocommit(db_) &&
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db_);
    // A refused COMMIT loses every write of the transaction, so the recorded ones move to pending_
    // before failing starts.
    KeepTransactionWrites();
    StartFailing(why);
  }
  --transactionDepth_;
  transactionWrites_.clear();
  transactionWipe_ = false;
}


nlohmann::json PrefStore::Entries() {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  nlohmann::json entries = nlohmann::json::object();
  if (!all_) return entries;
  // After a pending wipe the file's rows no longer count, so only the kept values are listed.
  if (!pendingWipe_) ListFile(entries);
  // Values the file has not taken yet are what the game reads.
  for (const auto& [key, value] : pending_) {
    if (!value) {
      // A kept deletion has to remove the row that ListFile() has just added.
      entries.erase(key);
    } else if (const auto* n = std::get_if<int32_t>(&*value)) {
      entries[key] = *n;
    } else {
      entries[key] = std::get<std::string>(*value);
    }
  }
  return entries;
}

void PrefStore::ListFile(nlohmann::json& entries) {
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
    switch (sqlite3_column_type(all_, 1)) {
      // Not limited to 32 bits, so a larger integer is listed here although GetInt() returns its
      // default for it.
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
  // Rewinds the shared statement, so the next listing starts at the first row and no read
  // transaction stays open.
  sqlite3_reset(all_);
}

}  // namespace plat
