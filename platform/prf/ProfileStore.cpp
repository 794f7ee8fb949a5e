#include "platform/prf/ProfileStore.h"

#include <unistd.h>

#include <cstring>

#include "platform/prf/ProfileFile.h"

namespace prf {

namespace {

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS profile (\n"
    "  app   TEXT NOT NULL,\n"
    "  key   TEXT NOT NULL,\n"
    "  value BLOB NOT NULL,\n"
    "  PRIMARY KEY (app, key)\n"
    ")";

// The order of first writing is the rowid order: an upsert keeps a row's
// rowid, and a new row gets a rowid above every existing one.
constexpr const char* kStatementSql[] = {
    "SELECT value FROM profile WHERE app = ?1 AND key = ?2",
    "SELECT app FROM profile GROUP BY app ORDER BY min(rowid)",
    "SELECT key FROM profile WHERE app = ?1 ORDER BY rowid",
    "INSERT INTO profile (app, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (app, key) DO UPDATE SET value = excluded.value",
    "DELETE FROM profile WHERE app = ?1 AND key = ?2",
    "DELETE FROM profile WHERE app = ?1",
};

// Another program holding the file (a second instance saving) makes a write
// or the commit fail after this long instead of hanging the message loop.
constexpr int kBusyTimeoutMs = 1000;

// An open that finds the file locked tries this many times, each waiting
// kBusyTimeoutMs: another program's save ends within moments, a lock kept
// for seconds is a program that keeps it.
constexpr int kBusyOpenAttempts = 3;

// Clears a statement's bindings and state when the statement's use ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse()
    {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    bool Bind(int index, std::string_view text)
    {
        return sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    bool BindBlob(int index, std::string_view bytes)
    {
        // A zero-length value must still be a blob, never NULL.
        return sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(), int(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    int Step() { return sqlite3_step(stmt_); }
    std::string_view Column(int index)
    {
        const void* bytes = sqlite3_column_blob(stmt_, index);
        int size = sqlite3_column_bytes(stmt_, index);
        return bytes ? std::string_view(static_cast<const char*>(bytes), size_t(size)) : std::string_view();
    }

private:
    sqlite3_stmt* stmt_;
};

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

DbPtr OpenDatabase(const std::string& path, int flags)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return db;
}

// The first column of a query's first row as text; nothing on any error.
std::optional<std::string> FirstColumnOfFirstRow(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    StmtPtr stmt(raw);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

bool PassesQuickCheck(sqlite3* db)
{
    return FirstColumnOfFirstRow(db, "PRAGMA quick_check(1)") == "ok";
}

bool IsOrdinaryTableOfThreeColumns(sqlite3* db)
{
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT type, ncol, wr FROM pragma_table_list WHERE schema = 'main' AND name = 'profile'";
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    StmtPtr stmt(raw);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
    const unsigned char* type = sqlite3_column_text(stmt.get(), 0);
    // Without a rowid the order of first writing would be lost.
    return type && std::strcmp(reinterpret_cast<const char*>(type), "table") == 0 &&
           sqlite3_column_int(stmt.get(), 1) == 3 && sqlite3_column_int(stmt.get(), 2) == 0;
}

bool HasProfileColumns(sqlite3* db)
{
    struct Column {
        const char* name;
        const char* type;
        int primaryKeyPosition;
    };
    static constexpr Column kColumns[] = {{"app", "TEXT", 1}, {"key", "TEXT", 2}, {"value", "BLOB", 0}};

    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT name, type, pk FROM pragma_table_info('profile') ORDER BY cid";
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    StmtPtr stmt(raw);
    for (const Column& expected : kColumns) {
        if (sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt.get(), i);
            return t ? reinterpret_cast<const char*>(t) : "";
        };
        if (sqlite3_stricmp(text(0), expected.name) != 0 || sqlite3_stricmp(text(1), expected.type) != 0 ||
            sqlite3_column_int(stmt.get(), 2) != expected.primaryKeyPosition)
            return false;
    }
    return sqlite3_step(stmt.get()) == SQLITE_DONE;
}

bool IsProfileDatabase(sqlite3* db)
{
    return PassesQuickCheck(db) && IsOrdinaryTableOfThreeColumns(db) && HasProfileColumns(db);
}

// Another connection holds the lock the last step of db needed.
bool WasBusy(sqlite3* db)
{
    int rc = sqlite3_extended_errcode(db) & 0xFF;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool RefusedWriting(sqlite3* db)
{
    switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// A database file that is there for writing in this process, or nothing.
DbPtr OpenWritable(const std::string& path, int flags)
{
    DbPtr db = OpenDatabase(path, SQLITE_OPEN_READWRITE | flags);
    // SQLite falls back to reading alone when the file is write-protected.
    if (db && sqlite3_db_readonly(db.get(), "main") == 1) db.reset();
    return db;
}

// Opens a database file for reading and writing, creating or initialising it
// where allowed; nothing (file untouched) when it is not a profile.
DbPtr OpenForWriting(const std::string& path, OpenFailure& failure)
{
    FileKind kind = InspectProfileFile(path);
    if (kind == FileKind::NotProfile) {
        failure = FolderExists(path) ? OpenFailure::NotProfile : OpenFailure::NoFolder;
        return nullptr;
    }
    bool creating = kind == FileKind::Missing;
    if (creating && !FolderExists(path)) {
        failure = OpenFailure::NoFolder;
        return nullptr;
    }
    failure = OpenFailure::CannotWrite;
    if (!CanWriteAt(path)) return nullptr;
    DbPtr db = OpenWritable(path, creating ? SQLITE_OPEN_CREATE : 0);
    bool ok = db && (kind == FileKind::Database || Exec(db.get(), kSchema)) && IsProfileDatabase(db.get());
    if (ok) {
        failure = OpenFailure::None;
        return db;
    }
    if (db && WasBusy(db.get())) failure = OpenFailure::Busy;
    else if (db && !RefusedWriting(db.get())) failure = OpenFailure::NotProfile;
    db.reset();
    if (creating) {
        // A file this call created and could not initialise goes again.
        if (InspectProfileFile(path) == FileKind::Empty) ::unlink(path.c_str());
    }
    return nullptr;
}

// A reader that meets an interrupted save undoes it first, as SQLite does at
// the first read of a connection that may write; and a database with a
// write-ahead log is read by such a connection too, whose close takes the
// log and its index away again. Queries alone never change the file.
DbPtr OpenForRecovery(const std::string& path)
{
    // Undoing removes the journal, so the folder must take changes too.
    if (!CanWriteAt(path)) return nullptr;
    DbPtr db = OpenWritable(path, 0);
    if (db && !Exec(db.get(), "PRAGMA query_only = 1")) db.reset();
    return db;
}

DbPtr OpenForReading(const std::string& path, OpenFailure& failure)
{
    switch (InspectProfileFile(path)) {
    case FileKind::Missing:
        failure = FolderExists(path) ? OpenFailure::Missing : OpenFailure::NoFolder;
        return nullptr;
    case FileKind::Empty:
        failure = OpenFailure::Missing;  // created, never saved
        return nullptr;
    case FileKind::NotProfile:
        failure = FolderExists(path) ? OpenFailure::NotProfile : OpenFailure::NoFolder;
        return nullptr;
    case FileKind::Database:
        break;
    }
    bool interrupted = HasInterruptedSave(path);
    DbPtr db;
    if (interrupted || UsesWriteAheadLog(path)) db = OpenForRecovery(path);
    if (!db) db = OpenDatabase(path, SQLITE_OPEN_READONLY);
    if (db && IsProfileDatabase(db.get())) {
        failure = OpenFailure::None;
        return db;
    }
    if (db && WasBusy(db.get())) {
        failure = OpenFailure::Busy;
        return nullptr;
    }
    bool unrecoverable = interrupted && (!db || (sqlite3_extended_errcode(db.get()) & 0xFF) == SQLITE_READONLY);
    failure = unrecoverable ? OpenFailure::CannotRecover : OpenFailure::NotProfile;
    return nullptr;
}

}  // namespace

std::unique_ptr<ProfileStore> ProfileStore::Open(const std::string& path, OpenMode mode, OpenFailure* failure)
{
    bool readOnly = mode == OpenMode::ReadOnly;
    OpenFailure why = OpenFailure::None;
    DbPtr db;
    for (int attempt = 0; attempt < kBusyOpenAttempts && !db; ++attempt) {
        db = readOnly ? OpenForReading(path, why) : OpenForWriting(path, why);
        if (why != OpenFailure::Busy) break;
    }
    if (failure) *failure = why;
    if (!db) return nullptr;
    return std::unique_ptr<ProfileStore>(new ProfileStore(std::move(db), readOnly));
}

ProfileStore::ProfileStore(DbPtr db, bool readOnly) : db_(std::move(db)), readOnly_(readOnly) {}

ProfileStore::~ProfileStore()
{
    // Dropped without a commit: the session's writes are discarded.
    Abandon();
}

sqlite3_stmt* ProfileStore::Prepared(Statement which)
{
    StmtPtr& slot = statements_[which];
    if (!slot) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), kStatementSql[which], -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK)
            return nullptr;
        slot.reset(raw);
    }
    return slot.get();
}

std::optional<std::string> ProfileStore::Query(const char* app, const char* key)
{
    if (!app) return NameList(kApps, {});
    if (!key) return NameList(kKeys, app);
    return Value(app, key);
}

std::optional<std::string> ProfileStore::Value(std::string_view app, std::string_view key)
{
    sqlite3_stmt* stmt = Prepared(kValue);
    if (!stmt) return std::nullopt;
    StatementUse use(stmt);
    if (!use.Bind(1, app) || !use.Bind(2, key) || use.Step() != SQLITE_ROW) return std::nullopt;
    return std::string(use.Column(0));
}

std::optional<std::string> ProfileStore::NameList(Statement which, std::string_view app)
{
    sqlite3_stmt* stmt = Prepared(which);
    if (!stmt) return std::nullopt;
    StatementUse use(stmt);
    if (which == kKeys && !use.Bind(1, app)) return std::nullopt;
    std::string list;
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) {
        list += use.Column(0);
        list += '\0';
    }
    if (rc != SQLITE_DONE || list.empty()) return std::nullopt;
    list += '\0';
    return list;
}

bool ProfileStore::Put(std::string_view app, std::string_view key, std::string_view value)
{
    return Change(kUpsert, app, key, value);
}

bool ProfileStore::DeleteKey(std::string_view app, std::string_view key)
{
    return Change(kDeleteKey, app, key, {});
}

bool ProfileStore::DeleteApp(std::string_view app)
{
    return Change(kDeleteApp, app, {}, {});
}

bool ProfileStore::Change(Statement which, std::string_view app, std::string_view key, std::string_view value)
{
    if (readOnly_ || !EnsureTransaction()) return false;
    sqlite3_stmt* stmt = Prepared(which);
    bool ok = stmt != nullptr;
    if (ok) {
        StatementUse use(stmt);
        ok = use.Bind(1, app) && (which == kDeleteApp || use.Bind(2, key)) &&
             (which != kUpsert || use.BindBlob(3, value)) && use.Step() == SQLITE_DONE;
    }
    if (!ok) Abandon();
    return ok;
}

bool ProfileStore::EnsureTransaction()
{
    if (failed_) return false;
    if (inTransaction_) return true;
    // IMMEDIATE takes the write lock now, so a file held by another program
    // fails at the first write, not at the commit.
    if (!Exec(db_.get(), "BEGIN IMMEDIATE")) {
        failed_ = true;
        return false;
    }
    inTransaction_ = true;
    return true;
}

void ProfileStore::Abandon()
{
    failed_ = true;
    if (db_ && !sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
    inTransaction_ = false;
}

bool ProfileStore::Commit()
{
    if (failed_) return false;
    if (!inTransaction_) return true;
    if (!Exec(db_.get(), "COMMIT")) {
        Abandon();
        return false;
    }
    inTransaction_ = false;
    return true;
}

}  // namespace prf
