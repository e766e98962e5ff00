/*
 * Opening a settings file loads its rows once; later changes go back in batches. Open drives this:
 * Init opens, checks and prepares the file and answers with a verdict, which Open turns into a
 * usable store, a second try after MoveAside, or a last look through ReadOnly. ReadRows serves
 * both the normal and the read-only path. Commit relies on the three statements that Init prepares
 * last, so it may run only on a store that Open returned.
 */
#include "platform/store/StoreFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <system_error>

namespace {

// Written into the file header so a foreign SQLite file is never mistaken for ours ("HWKV").
constexpr int kApplicationId = 0x48574B56;
constexpr int kSchemaVersion = 1;

bool IsDamage(int rc) {
  // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) becomes 11,
  // SQLITE_CORRUPT.
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Resets a statement however the step ended, so it never keeps a transaction open.
struct StmtReset {
  sqlite3_stmt* stmt;
  ~StmtReset() {
    sqlite3_reset(stmt);
    // The bindings point straight into the caller's text, so they are dropped before that text can
    // go away.
    sqlite3_clear_bindings(stmt);
  }
};

// SQLITE_STATIC makes no copy: the text must outlive the binding. An empty view may hold a null
// pointer, which SQLite would bind as NULL and the NOT NULL key column would refuse, hence the ""
// in its place.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "",
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // The length comes from SQLite, not from a terminator, so text with zero bytes inside survives.
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// Moves `file` (and its journal files) to the first free "<file>.corrupt-<n>".
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec) {
  std::filesystem::path aside;
  // With prefs.db.corrupt-1 already there, n moves on to 2, so files set aside earlier are not
  // overwritten.
  for (int n = 1;; ++n) {
    aside = file;
    aside += fmt::format(".corrupt-{}", n);
    if (!std::filesystem::exists(aside, ec) && !ec) break;
    if (ec) return {};
  }
  // The main file goes first: if this rename fails, nothing has been moved yet.
  std::filesystem::rename(file, aside, ec);
  if (ec) return {};
  // A stale WAL would otherwise be replayed into the fresh file.
  for (const char* suffix : {"-wal", "-journal"}) {
    // The suffix follows the new name, as in prefs.db.corrupt-1-wal, so SQLite still finds the log
    // beside the moved file.
    auto from = file;
    from += suffix;
    auto to = aside;
    to += suffix;
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
  }
  // The shared-memory file is only an index of the log, which SQLite can rebuild, so it is deleted
  // rather than moved.
  auto shm = file;
  shm += "-shm";
  std::error_code ignored;
  std::filesystem::remove(shm, ignored);
  return aside;
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::Open(
    const std::filesystem::path& file, const Reporter& report,
    std::vector<std::pair<std::string, StoreValue>>& loaded) {
  const std::string name = file.string();
  // The first pass may find a foreign or damaged file and move it away; the second then starts on
  // a free name. The other verdicts return at once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<StoreFile> store(new StoreFile(file));
    Outcome outcome = store->Init(loaded);
    if (outcome.verdict == Verdict::Ok) return store;
    // The connection must be closed before the file is renamed or opened again below.
    store->Close();
    switch (outcome.verdict) {
      case Verdict::Ok:
        break;
      case Verdict::ReadOnly:
      case Verdict::Unavailable: {
        // Saved progress is still worth reading when nothing can be written.
        loaded.clear();
        // Init may have appended rows before it failed; they were cleared above so that this read
        // does not double them.
        const bool read = ReadOnly(file, loaded);
        report(fmt::format("prefs: {} {} ({}); {}settings changes are kept in memory only", name,
                           outcome.verdict == Verdict::ReadOnly ? "is read-only" : "cannot be written",
                           outcome.reason,
                           read ? fmt::format("read {} saved values; ", loaded.size()) : std::string()));
        return nullptr;
      }
      case Verdict::NotOurs: {
        loaded.clear();
        // A new file that fails as well is not moved, so one start sets aside one file at most.
        if (attempt > 0) {
          report(
              fmt::format("prefs: {} is still unusable after a fresh start ({}); settings are "
                          "kept in memory only",
                          name, outcome.reason));
          return nullptr;
        }
        std::error_code ec;
        auto aside = MoveAside(file, ec);
        if (ec) {
          report(
              fmt::format("prefs: {} is not a usable settings file ({}) and could not be moved "
                          "aside ({}); settings are kept in memory only",
                          name, outcome.reason, ec.message()));
          return nullptr;
        }
        report(
            fmt::format("prefs: {} is not a usable settings file ({}); moved it to {} and "
                        "starting with empty settings",
                        name, outcome.reason, aside.string()));
        break;
      }
    }
  }
  return nullptr;
}

bool StoreFile::ReadOnly(const std::filesystem::path& file,
                         std::vector<std::pair<std::string, StoreValue>>& loaded) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  // Plain read-only first (it sees the write-ahead log); "immutable" when even the shared-memory
  // file cannot be made, which reads the main file alone.
  std::string uri = "file:";
  // Characters such as ?, # and % have a meaning in a URI, so they are escaped byte by byte: "my
  // prefs?" becomes "my%20prefs%3F". The unsigned type keeps bytes above 0x7F within what isalnum
  // accepts.
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_')
      uri += static_cast<char>(c);
    else
      uri += fmt::format("%{:02X}", c);
  }
  for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
    StoreFile store(file);
    if (sqlite3_open_v2(name.c_str(), &store.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
      continue;
    // Rows gather here first, so an attempt that breaks off halfway leaves nothing in `loaded`.
    std::vector<std::pair<std::string, StoreValue>> rows;
    if (store.ReadRows(rows) == SQLITE_OK) {
      loaded = std::move(rows);
      return true;
    }
  }
  return false;
}

// Needs an open db_. After an error the rows read so far stay in `loaded`, and the callers discard
// them.
int StoreFile::ReadRows(std::vector<std::pair<std::string, StoreValue>>& loaded) {
  sqlite3_stmt* stmt = nullptr;
  int appId = 0;
  int rc = Prepare("PRAGMA application_id", &stmt);
  if (rc != SQLITE_OK) return rc;
  if ((rc = sqlite3_step(stmt)) == SQLITE_ROW) appId = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return rc;
  // Using this code lets Failure class a foreign database like a file that is no database.
  if (appId != kApplicationId) return SQLITE_NOTADB;
  if ((rc = Prepare("SELECT key, value FROM prefs", &stmt)) != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnText(stmt, 0);
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        // A number outside 32 bits, such as 3000000000, is skipped rather than cut down to a wrong
        // value.
        if (v >= INT32_MIN && v <= INT32_MAX)
          loaded.emplace_back(std::move(key), static_cast<std::int32_t>(v));
        break;
      }
      case SQLITE_TEXT:
        loaded.emplace_back(std::move(key), ColumnText(stmt, 1));
        break;
      default:
        break;  // we never write other kinds; ignore rather than guess
    }
  }
  sqlite3_finalize(stmt);
  // The loop ends on whatever is not a row; only SQLITE_DONE means that all rows were seen.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

StoreFile::~StoreFile() { Close(); }

// May run twice, from Open and then from the destructor, and on a half-initialised store:
// finalising null does nothing. Statements go first because sqlite3_close refuses while one is
// left.
void StoreFile::Close() {
  for (sqlite3_stmt** stmt : {&upsert_, &erase_, &clear_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);  // checkpoints the WAL when this is the last connection
  db_ = nullptr;
}

StoreFile::Outcome StoreFile::Failure(int rc) const {
  std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  rc &= 0xff;
  if (IsDamage(rc)) return {Verdict::NotOurs, reason};
  if (rc == SQLITE_READONLY) return {Verdict::ReadOnly, reason};
  return {Verdict::Unavailable, reason};
}

bool StoreFile::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// On failure SQLite sets the statement to null, so callers can return without finalising it.
int StoreFile::Prepare(const char* sql, sqlite3_stmt** stmt) {
  return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
}

// All checks come before the first write, so a foreign file is recognised before its journal mode
// or tables could be changed.
StoreFile::Outcome StoreFile::Init(std::vector<std::pair<std::string, StoreValue>>& loaded) {
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failure(rc);
  sqlite3_busy_timeout(db_, 2000);  // a second instance of the game may be committing
  // Until the file is known to be ours, closing must not merge its log into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Reading every page is the only way to tell a damaged file from a merely old one.
  sqlite3_stmt* stmt = nullptr;
  if ((rc = Prepare("PRAGMA quick_check", &stmt)) != SQLITE_OK) return Failure(rc);
  rc = sqlite3_step(stmt);
  // A sound file gives the single row "ok"; otherwise the first row describes a problem and
  // becomes part of the reason.
  std::string check = rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return Failure(rc);
  if (check != "ok") return {Verdict::NotOurs, "damaged: " + check};

  auto queryInt = [&](const char* sql, int& out) {
    sqlite3_stmt* q = nullptr;
    int prc = Prepare(sql, &q);
    if (prc != SQLITE_OK) return prc;
    prc = sqlite3_step(q);
    // A query without a row leaves SQLITE_DONE here, which the callers treat as a failure.
    if (prc == SQLITE_ROW) out = sqlite3_column_int(q, 0), prc = SQLITE_OK;
    sqlite3_finalize(q);
    return prc;
  };
  int appId = 0, objects = 0, columns = 0;
  if ((rc = queryInt("PRAGMA application_id", appId)) != SQLITE_OK) return Failure(rc);
  if ((rc = queryInt("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
    return Failure(rc);
  // A file just created has id 0 and an empty schema. Id 0 with tables in it belongs to someone
  // else.
  const bool fresh = appId == 0 && objects == 0;
  if (!fresh) {
    if (appId != kApplicationId) return {Verdict::NotOurs, "it belongs to another program"};
    rc = queryInt("SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'value')",
                  columns);
    if (rc != SQLITE_OK) return Failure(rc);
    if (columns != 2) return {Verdict::NotOurs, "its settings table is missing"};

    if ((rc = ReadRows(loaded)) != SQLITE_OK) return Failure(rc);
  }

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // SQLite falls back to a read-only connection when write access is denied, even though the open
  // call succeeds.
  if (sqlite3_db_readonly(db_, "main") == 1) return {Verdict::ReadOnly, "opened read-only"};
  // WAL keeps the last committed state readable whenever the process dies.
  if ((rc = Prepare("PRAGMA journal_mode=WAL", &stmt)) != SQLITE_OK) return Failure(rc);
  rc = sqlite3_step(stmt);
  std::string mode = rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return Failure(rc);
  if (mode != "wal")
    return {Verdict::Unavailable, "write-ahead log unavailable (mode " + mode + ")"};
  // FULL: a commit is on disk when Save() returns.
  if (!Exec("PRAGMA synchronous=FULL")) return Failure(sqlite3_errcode(db_));

  if (fresh) {
    // Table and id appear together or not at all; a table without the id would be taken for
    // another program's file at the next start.
    const std::string create = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id={};"
        "PRAGMA user_version={};"
        "COMMIT;",
        kApplicationId, kSchemaVersion);
    if (!Exec(create.c_str())) {
      // The reason is taken before ROLLBACK, which would replace it. When autocommit is on again,
      // SQLite has already rolled back by itself.
      Outcome failure = Failure(sqlite3_errcode(db_));
      if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
      return failure;
    }
  }

  if ((rc = Prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", &upsert_)) !=
          SQLITE_OK ||
      (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &erase_)) != SQLITE_OK ||
      (rc = Prepare("DELETE FROM prefs", &clear_)) != SQLITE_OK)
    return Failure(rc);
  return {Verdict::Ok, {}};
}

std::optional<std::string> StoreFile::Commit(bool clearAll, const std::vector<Change>& changes) {
  auto step = [](sqlite3_stmt* stmt) {
    StmtReset reset{stmt};
    return sqlite3_step(stmt);
  };
  auto fail = [&]() -> std::optional<std::string> {
    std::string reason = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return reason;
  };

  if (!Exec("BEGIN IMMEDIATE")) return fail();
  // Clearing comes before the changes: a batch with clearAll and one new key leaves exactly that
  // key.
  if (clearAll && step(clear_) != SQLITE_DONE) return fail();
  for (const Change& change : changes) {
    sqlite3_stmt* stmt = change.value ? upsert_ : erase_;
    int rc = BindText(stmt, 1, change.key);
    if (rc == SQLITE_OK && change.value) {
      if (const auto* i = std::get_if<std::int32_t>(change.value))
        rc = sqlite3_bind_int(stmt, 2, *i);
      else
        rc = BindText(stmt, 2, std::get<std::string>(*change.value));
    }
    if (rc != SQLITE_OK) {
      // StmtReset runs only inside `step`, which is not reached here, so the first bound text is
      // released by hand.
      sqlite3_clear_bindings(stmt);
      return fail();
    }
    if (step(stmt) != SQLITE_DONE) return fail();
  }
  // A COMMIT that fails can leave the transaction open, so it takes the same way out as the other
  // errors.
  if (!Exec("COMMIT")) return fail();
  return std::nullopt;
}
