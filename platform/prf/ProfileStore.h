// One profile database: the items of its applications and keys, read and
// written through SQLite with every name bound as a parameter.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace prf {

// What a profile handle reads from: a profile file or another source of values.
class ProfileSource {
public:
    virtual ~ProfileSource() = default;
    // The value of (app, key); with no key the key list of app, with no app the
    // list of all applications (names each NUL-terminated, then an empty name).
    // Nothing when the item does not exist or a list would be empty.
    virtual std::optional<std::string> Query(const char* app, const char* key) = 0;
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

enum class OpenMode { ReadWrite, ReadOnly };

// Why a profile could not be opened.
enum class OpenFailure {
    None,
    Missing,          // reading: there is no file, so nothing is saved yet
    NotProfile,       // the file is not a profile database (or is damaged)
    NoFolder,         // the folder that would hold the file does not exist
    CannotWrite,      // writing: the file or its folder does not let this process write
    CannotRecover,    // reading: an interrupted save is left and cannot be undone here
    Busy,             // another program holds the file's lock, also after waiting for it
};

class ProfileStore final : public ProfileSource {
public:
    // Nothing when the file cannot be opened or is not a profile database,
    // with the reason in *failure; a file that is refused is not changed. A
    // file another program keeps locked is tried again for a few seconds.
    static std::unique_ptr<ProfileStore> Open(const std::string& path, OpenMode mode,
                                              OpenFailure* failure = nullptr);
    ~ProfileStore() override;

    std::optional<std::string> Query(const char* app, const char* key) override;

    // Writes join the session's one transaction, begun by the first of them.
    // After any failure the session is rolled back and every further write
    // fails, so a save never lands in part.
    bool Put(std::string_view app, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view app, std::string_view key);
    bool DeleteApp(std::string_view app);

    // Ends the session: commits its writes (true also when there were none).
    bool Commit();

    bool IsReadOnly() const { return readOnly_; }

private:
    enum Statement { kValue, kApps, kKeys, kUpsert, kDeleteKey, kDeleteApp, kStatementCount };

    ProfileStore(DbPtr db, bool readOnly);
    sqlite3_stmt* Prepared(Statement which);
    std::optional<std::string> Value(std::string_view app, std::string_view key);
    std::optional<std::string> NameList(Statement which, std::string_view app);
    bool Change(Statement which, std::string_view app, std::string_view key, std::string_view value);
    bool EnsureTransaction();
    void Abandon();

    DbPtr db_;  // first member: closed after the statements are finalised
    StmtPtr statements_[kStatementCount];
    bool readOnly_;
    bool inTransaction_ = false;
    bool failed_ = false;
};

}  // namespace prf
