// Which files a profile opens on, which it creates, and which it leaves alone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/platform/prf/PrfFixture.h"

using namespace std::string_literals;
using prftest::Get;
using prftest::ReadBytes;
using prftest::RunSql;
using prftest::ScratchDir;
using prftest::WriteBytes;

namespace {

// A profile of several pages, written through the profile functions.
void WriteSampleProfile(const std::string& path)
{
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    for (int i = 0; i < 40; ++i) {
        std::string key = "Key" + std::to_string(i);
        std::string value(700, char('a' + i % 26));
        ASSERT_TRUE(PrfWriteProfileData(hini, "Sample", key.c_str(), value.data(), ULONG(value.size())));
    }
    ASSERT_TRUE(PrfCloseProfile(hini));
}

std::string SampleProfileBytes(const ScratchDir& dir)
{
    std::string path = dir.File("sample.source");
    WriteSampleProfile(path);
    std::string bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

constexpr size_t kPage = 4096;  // SQLite's default page size

TEST(ProfileFiles, NonProfileFilesAreRefusedAndLeftUntouched)
{
    ScratchDir dir;
    const std::string sample = SampleProfileBytes(dir);
    ASSERT_GE(sample.size(), 4 * kPage);

    struct Row {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Row rows[] = {
        // not SQLite
        {"text", [](const std::string& p) { WriteBytes(p, "[Preferences]\nFlags=1\n"); }},
        {"random bytes",
         [](const std::string& p) {
             std::string bytes(8192, '\0');
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
             WriteBytes(p, bytes);
         }},
        {"a single byte", [](const std::string& p) { WriteBytes(p, "\0"s); }},
        {"magic without a header", [](const std::string& p) { WriteBytes(p, "SQLite format 3\0"s); }},
        {"magic then zeros", [](const std::string& p) { WriteBytes(p, "SQLite format 3\0"s + std::string(4080, '\0')); }},
        // damaged profile
        {"profile cut inside its header", [&](const std::string& p) { WriteBytes(p, sample.substr(0, 60)); }},
        {"profile cut at a page boundary", [&](const std::string& p) { WriteBytes(p, sample.substr(0, 2 * kPage)); }},
        {"profile cut inside a page", [&](const std::string& p) { WriteBytes(p, sample.substr(0, 2 * kPage + 100)); }},
        {"profile missing its last page",
         [&](const std::string& p) { WriteBytes(p, sample.substr(0, sample.size() - kPage)); }},
        {"profile with a page overwritten",
         [&](const std::string& p) { WriteBytes(p, sample.substr(0, kPage) + std::string(kPage, '\xA5') +
                                                       sample.substr(2 * kPage)); }},
        // SQLite databases of another shape
        {"database without tables", [](const std::string& p) { RunSql(p, "PRAGMA user_version = 3"); }},
        {"database with another table",
         [](const std::string& p) { RunSql(p, "CREATE TABLE settings (app TEXT, key TEXT, value BLOB)"); }},
        {"profile table with other columns",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE profile (section TEXT, name TEXT, data BLOB, PRIMARY KEY (section, name))");
         }},
        {"profile table with a fourth column",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE profile (app TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
                       "stamp INTEGER, PRIMARY KEY (app, key))");
         }},
        {"profile table with text values",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE profile (app TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                       "PRIMARY KEY (app, key))");
         }},
        {"profile table without a primary key",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE profile (app TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL)");
         }},
        {"profile table keyed the other way round",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE profile (app TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
                       "PRIMARY KEY (key, app))");
         }},
        {"profile table without rowid",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE profile (app TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL, "
                       "PRIMARY KEY (app, key)) WITHOUT ROWID");
         }},
        {"profile as a view",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE t (app TEXT, key TEXT, value BLOB);"
                       "CREATE VIEW profile AS SELECT app, key, value FROM t");
         }},
    };
    for (const Row& r : rows) {
        ScratchDir rowDir;
        std::string path = rowDir.File("horaveld.ini");
        r.make(path);
        const std::string before = ReadBytes(path);
        const auto namesBefore = rowDir.Names();

        EXPECT_EQ(PrfOpenProfile(0, path.c_str()), NULLHANDLE) << r.name;
        EXPECT_EQ(PrfOpenProfileReadOnly(0, path.c_str()), NULLHANDLE) << r.name;
        EXPECT_EQ(PrfSetUserProfileFile(path.c_str()), FALSE) << r.name;
        EXPECT_TRUE(ReadBytes(path) == before) << r.name << ": the file was changed";
        EXPECT_EQ(rowDir.Names(), namesBefore) << r.name << ": files appeared beside it";
    }
}

TEST(ProfileFiles, DatabaseWithTheProfileTableOfAnotherProgramOpens)
{
    // Another tool that writes the same table, spelled its own way, makes a profile.
    ScratchDir dir;
    std::string path = dir.File("ZONEINFO.EN");
    RunSql(path,
           "create table profile (app text not null, key text not null, value blob not null, "
           "primary key (app, key));"
           "insert into profile values ('FR', '.EN', CAST('France' || char(0) AS BLOB));"
           "insert into profile values ('FR', 'Europe/Paris', x'00');");
    for (auto open : {PrfOpenProfile, PrfOpenProfileReadOnly}) {
        HINI hini = open(0, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        char name[100];
        EXPECT_EQ(PrfQueryProfileString(hini, "FR", ".EN", "FR", name, sizeof name), 7u);
        EXPECT_STREQ(name, "France");
        EXPECT_EQ(Get(hini, "FR", nullptr), prftest::List({".EN", "Europe/Paris"}));
        EXPECT_TRUE(PrfCloseProfile(hini));
    }
}

TEST(ProfileFiles, MissingFileIsCreatedAtOpen)
{
    ScratchDir dir;
    std::string path = dir.File("horaveld.ini");
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_TRUE(std::filesystem::exists(path)) << "created only by a write";
    // Closing without a write leaves a profile that opens again, read-only too.
    EXPECT_TRUE(PrfCloseProfile(hini));
    HINI again = PrfOpenProfileReadOnly(0, path.c_str());
    EXPECT_NE(again, NULLHANDLE);
    EXPECT_TRUE(PrfCloseProfile(again));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"horaveld.ini"}) << "a journal was left behind";
}

TEST(ProfileFiles, EmptyFileIsInitialised)
{
    ScratchDir dir;
    std::string path = dir.File("horaveld.ini");
    WriteBytes(path, "");
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileString(hini, "App", "Key", "kept"));
    ASSERT_TRUE(PrfCloseProfile(hini));
    hini = PrfOpenProfileReadOnly(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_EQ(Get(hini, "App", "Key"), "kept\0"s);
    EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST(ProfileFiles, FileThatCannotBeCreatedGivesNoHandle)
{
    ScratchDir dir;
    struct Row {
        const char* name;
        std::string path;
    } rows[] = {
        {"directory that does not exist", dir.File("missing/horaveld.ini")},
        {"a directory", dir.File("")},
        {"a device", "/dev/null"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PrfOpenProfile(0, r.path.c_str()), NULLHANDLE) << r.name;
        EXPECT_EQ(PrfOpenProfileReadOnly(0, r.path.c_str()), NULLHANDLE) << r.name;
    }
    EXPECT_TRUE(dir.Names().empty());
}

TEST(ProfileFiles, NewFileThatCannotBeInitialisedIsNotLeftBehind)
{
    ScratchDir dir;
    std::string path = dir.File("horaveld.ini");
    // In a child, as the limit lasts until the process ends.
    prftest::ChildProcess child([&](auto) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        return PrfOpenProfile(0, path.c_str()) == NULLHANDLE ? 0 : 1;
    });
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(), 0) << "opened a profile it could not write";
    EXPECT_TRUE(dir.Names().empty());
}

TEST(ProfileFiles, ReadOnlyOpenNeverCreatesOrChangesAFile)
{
    ScratchDir dir;
    std::string missing = dir.File("ZONEINFO.EN");
    EXPECT_EQ(PrfOpenProfileReadOnly(0, missing.c_str()), NULLHANDLE);
    EXPECT_TRUE(dir.Names().empty()) << "a missing file was created";

    std::string empty = dir.File("empty.ini");
    WriteBytes(empty, "");
    EXPECT_EQ(PrfOpenProfileReadOnly(0, empty.c_str()), NULLHANDLE) << "an empty file holds no profile";
    EXPECT_EQ(std::filesystem::file_size(empty), 0u) << "an empty file was initialised";

    std::string profile = dir.File("profile.ini");
    WriteSampleProfile(profile);
    const std::string before = ReadBytes(profile);
    HINI hini = PrfOpenProfileReadOnly(0, profile.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
    EXPECT_FALSE(PrfWriteProfileString(hini, "Sample", "Key3", "changed"));
    EXPECT_FALSE(PrfWriteProfileData(hini, "Sample", "Key3", nullptr, 0)) << "deleted a key";
    EXPECT_FALSE(PrfWriteProfileData(hini, "Sample", nullptr, nullptr, 0)) << "deleted an application";
    EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_TRUE(ReadBytes(profile) == before) << "the file was changed";
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"empty.ini", "profile.ini"}));
}

TEST(ProfileFiles, EachRefusalTellsWhy)
{
    ScratchDir dir;
    const std::string text = dir.File("text.ini"), foreign = dir.File("foreign.db"), profile = dir.File("p.ini"),
                      locked = dir.File("locked"), inLocked = dir.File("locked/new.ini");
    WriteBytes(text, "[Preferences]\nFlags=1\n");
    RunSql(foreign, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)");
    WriteSampleProfile(profile);
    std::filesystem::create_directory(locked);
    struct Row {
        const char* name;
        std::string path;
        bool withoutWriteAccess;
        ULONG forWriting, forReading;
    } rows[] = {
        {"a text file", text, false, PRFERR_NOT_PROFILE, PRFERR_NOT_PROFILE},
        {"another program's database", foreign, false, PRFERR_NOT_PROFILE, PRFERR_NOT_PROFILE},
        {"a folder", dir.File(""), false, PRFERR_NOT_PROFILE, PRFERR_NOT_PROFILE},
        {"a folder that does not exist", dir.File("missing/p.ini"), false, PRFERR_NO_FOLDER, PRFERR_NO_FOLDER},
        {"a file under a file", text + "/p.ini", false, PRFERR_NO_FOLDER, PRFERR_NO_FOLDER},
        {"a profile this process may not write", profile, true, PRFERR_CANNOT_WRITE, PRFERR_NONE},
        {"a new file in a folder this process may not write", inLocked, true, PRFERR_CANNOT_WRITE,
         PRFERR_FILE_MISSING},
        {"a profile that can be used", profile, false, PRFERR_NONE, PRFERR_NONE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::optional<prftest::WithoutWriteAccess> readOnly;
        if (r.withoutWriteAccess) readOnly.emplace(std::initializer_list<std::string>{dir.File(""), profile, locked});
        HINI hini = PrfOpenProfile(0, r.path.c_str());
        EXPECT_EQ(PrfQueryOpenError(), r.forWriting);
        EXPECT_EQ(hini != NULLHANDLE, r.forWriting == PRFERR_NONE);
        if (hini) PrfCloseProfile(hini);
        hini = PrfOpenProfileReadOnly(0, r.path.c_str());
        EXPECT_EQ(PrfQueryOpenError(), r.forReading);
        EXPECT_EQ(hini != NULLHANDLE, r.forReading == PRFERR_NONE);
        if (hini) PrfCloseProfile(hini);
    }
    EXPECT_EQ(ReadBytes(text), "[Preferences]\nFlags=1\n");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"text.ini", "foreign.db", "p.ini", "locked"}));
}

TEST(ProfileFiles, AReaderUndoesAnInterruptedSaveWhereItMayWrite)
{
    struct Row {
        const char* name;
        bool withoutWriteAccess;
        bool fileStaysWritable;
        ULONG error;
    } rows[] = {
        {"may write: the saved values", false, false, PRFERR_NONE},
        {"may not write: no values at all rather than damaged ones", true, false, PRFERR_CANNOT_RECOVER},
        {"may write the file but not its folder, which holds the journal", true, true, PRFERR_CANNOT_RECOVER},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScratchDir dir;
        const std::string path = dir.File("horaveld.ini");
        WriteSampleProfile(path);
        prftest::InterruptSave(path);
        const std::string interrupted = ReadBytes(path);
        std::optional<prftest::WithoutWriteAccess> readOnly;
        if (r.fileStaysWritable) ::chmod(path.c_str(), 0666);
        if (r.withoutWriteAccess && r.fileStaysWritable)
            readOnly.emplace(std::initializer_list<std::string>{dir.File("")});
        else if (r.withoutWriteAccess)
            readOnly.emplace(std::initializer_list<std::string>{dir.File(""), path, path + "-journal"});
        HINI hini = PrfOpenProfileReadOnly(0, path.c_str());
        EXPECT_EQ(PrfQueryOpenError(), r.error);
        if (r.error == PRFERR_NONE) {
            ASSERT_NE(hini, NULLHANDLE);
            EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
            EXPECT_EQ(Get(hini, "Interrupted", "Padding"), std::nullopt);
            EXPECT_FALSE(PrfWriteProfileString(hini, "Sample", "Key3", "changed")) << "still for reading only";
            EXPECT_TRUE(PrfCloseProfile(hini));
            EXPECT_EQ(dir.Names(), std::set<std::string>{"horaveld.ini"}) << "the journal is gone";
        } else {
            EXPECT_EQ(hini, NULLHANDLE);
            EXPECT_TRUE(ReadBytes(path) == interrupted) << "the file was changed";
        }
    }
}

// A save killed before SQLite first synced its journal leaves a journal whose
// header is still zero and a file it has not touched yet: no save to undo,
// so every reader reads the profile, whether it may write or not.
TEST(ProfileFiles, AJournalKilledBeforeItsFirstSyncIsNoInterruptedSave)
{
    for (bool withoutWriteAccess : {false, true}) {
        SCOPED_TRACE(withoutWriteAccess ? "may not write" : "may write");
        ScratchDir dir;
        const std::string path = dir.File("horaveld.ini");
        WriteSampleProfile(path);
        WriteBytes(path + "-journal", std::string(512, '\0') + "\x01\x02");
        const std::string before = ReadBytes(path);
        std::optional<prftest::WithoutWriteAccess> readOnly;
        if (withoutWriteAccess)
            readOnly.emplace(std::initializer_list<std::string>{dir.File(""), path, path + "-journal"});
        HINI hini = PrfOpenProfileReadOnly(0, path.c_str());
        EXPECT_EQ(PrfQueryOpenError(), ULONG(PRFERR_NONE));
        ASSERT_NE(hini, NULLHANDLE);
        EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
        EXPECT_TRUE(PrfCloseProfile(hini));
        EXPECT_TRUE(ReadBytes(path) == before) << "the file was changed";
    }
}

// SQLite opens a database as one with a write-ahead log when either of the
// header's format versions (bytes 18 and 19) says 2, so either alone must
// lead to the reader that takes the log away again.
TEST(ProfileFiles, AReaderOfADatabaseWithAWriteAheadLogLeavesNoLogBehind)
{
    struct Row {
        const char* name;
        const char* sql;       // run on the sample before the read, or nullptr
        std::string versions;  // bytes 18 and 19 written over the header, or ""
    } rows[] = {
        {"switched to the log by SQLite", "PRAGMA journal_mode = WAL", ""},
        {"read version 2 alone", nullptr, "\x01\x02"},
        {"write version 2 alone", nullptr, "\x02\x01"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScratchDir dir;
        const std::string path = dir.File("horaveld.ini");
        WriteSampleProfile(path);
        if (r.sql) RunSql(path, r.sql);
        if (!r.versions.empty()) {
            std::string bytes = ReadBytes(path);
            bytes.replace(18, 2, r.versions);
            WriteBytes(path, bytes);
        }
        ASSERT_EQ(dir.Names(), std::set<std::string>{"horaveld.ini"});
        HINI hini = PrfOpenProfileReadOnly(0, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
        EXPECT_FALSE(PrfWriteProfileString(hini, "Sample", "Key3", "changed"));
        EXPECT_TRUE(PrfCloseProfile(hini));
        EXPECT_EQ(dir.Names(), std::set<std::string>{"horaveld.ini"});
    }
}

// A profile reached through a symbolic link, as a settings folder kept in
// another place (or on another file system) gives: SQLite keeps the journal
// beside the file the link leads to, so that is where an interrupted save is
// found and where the folder must take new files.
class LinkedProfile : public ::testing::Test {
protected:
    ScratchDir linkDir, fileDir;
    const std::string link = linkDir.File("horaveld.ini"), file = fileDir.File("horaveld.ini");

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteSampleProfile(file));
        std::filesystem::create_symlink(file, link);
    }

    // Lets the unprivileged user of WithoutWriteAccess reach and change both
    // folders and the file, so that only the folders a case locks are locked.
    void OpenToEveryone()
    {
        for (const std::string& p : {linkDir.File(""), fileDir.File("")}) ::chmod(p.c_str(), 0777);
        ::chmod(file.c_str(), 0666);
    }
};

TEST_F(LinkedProfile, AReaderFindsAndUndoesTheInterruptedSaveBesideTheLinkedFile)
{
    ASSERT_NO_FATAL_FAILURE(prftest::InterruptSave(file));
    HINI hini = PrfOpenProfileReadOnly(0, link.c_str());
    EXPECT_EQ(PrfQueryOpenError(), ULONG(PRFERR_NONE));
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
    EXPECT_EQ(Get(hini, "Interrupted", "Padding"), std::nullopt);
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_EQ(fileDir.Names(), std::set<std::string>{"horaveld.ini"}) << "the journal is gone";
}

TEST_F(LinkedProfile, AWriterNeedsTheFolderOfTheLinkedFile)
{
    struct Row {
        const char* name;
        bool lockLinkFolder, lockFileFolder;
        ULONG error;
    } rows[] = {
        {"only the link's folder is locked", true, false, PRFERR_NONE},
        {"only the linked file's folder is locked", false, true, PRFERR_CANNOT_WRITE},
    };
    OpenToEveryone();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string before = ReadBytes(file);
        BOOL fWritten = FALSE, fKept = FALSE;
        {
            prftest::WithoutWriteAccess readOnly{r.lockLinkFolder ? linkDir.File("") : std::string(),
                                                 r.lockFileFolder ? fileDir.File("") : std::string()};
            HINI hini = PrfOpenProfile(0, link.c_str());
            EXPECT_EQ(PrfQueryOpenError(), r.error);
            if (hini) {
                fWritten = PrfWriteProfileString(hini, "Sample", "Key3", "changed");
                fKept = PrfCloseProfile(hini);
            }
        }
        if (r.error == PRFERR_NONE) {
            EXPECT_TRUE(fWritten && fKept) << "the save did not land";
        } else {
            EXPECT_TRUE(ReadBytes(file) == before) << "the file was changed";
        }
        EXPECT_EQ(fileDir.Names(), std::set<std::string>{"horaveld.ini"});
    }
}

}  // namespace

namespace {

// A file another program keeps locked is busy, not damaged, for a reader and
// a writer alike; one whose lock goes within moments is opened after all.
TEST(ProfileFiles, AFileAnotherProgramHoldsIsBusyAndTriedAgain)
{
    struct Row {
        const char* name;
        int heldMs;
        ULONG error;
    } rows[] = {
        {"held for good", 60000, PRFERR_BUSY},
        {"held for a moment longer than the busy wait", 1500, PRFERR_NONE},
    };
    for (const Row& r : rows) {
        for (bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (readOnly ? ", reading" : ", writing"));
            ScratchDir dir;
            const std::string path = dir.File("horaveld.ini");
            WriteSampleProfile(path);
            const std::string before = ReadBytes(path);
            prftest::HeldLock holder(path, r.heldMs);
            ASSERT_TRUE(holder.WaitForSignal());
            HINI hini = readOnly ? PrfOpenProfileReadOnly(0, path.c_str()) : PrfOpenProfile(0, path.c_str());
            EXPECT_EQ(PrfQueryOpenError(), r.error);
            EXPECT_EQ(hini != NULLHANDLE, r.error == PRFERR_NONE);
            if (hini) {
                EXPECT_EQ(Get(hini, "Sample", "Key3"), std::string(700, 'd'));
                EXPECT_TRUE(PrfCloseProfile(hini));
            }
            holder.Kill();
            EXPECT_TRUE(ReadBytes(path) == before) << "the file was changed";
        }
    }
}

}  // namespace
