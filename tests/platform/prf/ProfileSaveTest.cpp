// A save (the writes between open and close) lands whole or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/platform/prf/PrfFixture.h"

using namespace std::string_literals;
using prftest::Get;
using prftest::Put;

namespace {

constexpr int kKeys = 300;
// Together larger than SQLite's page cache, so a save spills pages into the
// database file before its commit.
constexpr size_t kValueSize = 16 * 1024;

std::string KeyName(int i)
{
    return "WTDPanel" + std::to_string(i);
}

std::string Value(const std::string& generation, int i)
{
    std::string value = generation + std::to_string(i) + ":";
    value.resize(kValueSize, generation[0]);
    return value;
}

void WriteGeneration(const std::string& path, const std::string& generation)
{
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    for (int i = 0; i < kKeys; ++i) ASSERT_TRUE(Put(hini, "ClockData", KeyName(i).c_str(), Value(generation, i)));
    ASSERT_TRUE(PrfCloseProfile(hini));
}

// Which generation every key of the profile holds: "" when they disagree or
// the profile cannot be read.
std::string GenerationOnDisk(const std::string& path, const std::string& a, const std::string& b)
{
    HINI hini = PrfOpenProfile(0, path.c_str());
    if (hini == NULLHANDLE) return "";
    const std::string* seen = nullptr;
    bool mixed = false;
    for (int i = 0; i < kKeys; ++i) {
        std::optional<std::string> value = Get(hini, "ClockData", KeyName(i).c_str());
        const std::string* generation = value == Value(a, i) ? &a : value == Value(b, i) ? &b : nullptr;
        if (!generation) mixed = true;
        else if (!seen) seen = generation;
        else if (generation != seen) mixed = true;
    }
    PrfCloseProfile(hini);
    return mixed || !seen ? "" : *seen;
}

TEST(ProfileSave, WritesAreSeenBySessionAndByOthersOnlyAfterClose)
{
    prftest::ScratchDir dir;
    std::string path = dir.File("horaveld.ini");
    HINI old = PrfOpenProfile(0, path.c_str());
    ASSERT_TRUE(PrfWriteProfileString(old, "Preferences", "Flags", "old"));
    ASSERT_TRUE(PrfCloseProfile(old));

    HINI session = PrfOpenProfile(0, path.c_str());
    ASSERT_TRUE(PrfWriteProfileString(session, "Preferences", "Flags", "new"));
    ASSERT_TRUE(PrfWriteProfileString(session, "Position", "Left", "10"));
    EXPECT_EQ(Get(session, "Preferences", "Flags"), "new\0"s) << "the session's own write";
    EXPECT_EQ(Get(session, nullptr, nullptr), prftest::List({"Preferences", "Position"}));

    HINI reader = PrfOpenProfileReadOnly(0, path.c_str());
    ASSERT_NE(reader, NULLHANDLE);
    EXPECT_EQ(Get(reader, "Preferences", "Flags"), "old\0"s) << "another reader saw an unfinished save";
    EXPECT_EQ(Get(reader, "Position", "Left"), std::nullopt);

    ASSERT_TRUE(PrfCloseProfile(session));
    EXPECT_EQ(Get(reader, "Preferences", "Flags"), "new\0"s);
    EXPECT_EQ(Get(reader, "Position", "Left"), "10\0"s);
    EXPECT_TRUE(PrfCloseProfile(reader));
}

TEST(ProfileSave, KilledSaveLeavesTheWholePreviousOrTheWholeNewProfile)
{
    struct Row {
        const char* name;
        int signalAfterWrites;             // kKeys: signal, then close
        std::chrono::microseconds delay;   // between the signal and the kill
        bool mayHaveLanded;
    };
    const Row rows[] = {
        {"killed after a third of the writes", kKeys / 3, {}, false},
        {"killed after two thirds of the writes", 2 * kKeys / 3, {}, false},
        {"killed after the last write", kKeys, {}, true},
        {"killed shortly into the close", kKeys, std::chrono::microseconds(300), true},
        {"killed later in the close", kKeys, std::chrono::microseconds(3000), true},
        {"killed well into the close", kKeys, std::chrono::microseconds(30000), true},
    };
    for (const Row& r : rows) {
        prftest::ScratchDir dir;
        std::string path = dir.File("horaveld.ini");
        WriteGeneration(path, "old");

        prftest::ChildProcess child([&](auto signal) {
            HINI hini = PrfOpenProfile(0, path.c_str());
            if (hini == NULLHANDLE) return 10;
            for (int i = 0; i < kKeys; ++i) {
                if (i == r.signalAfterWrites) signal();
                std::string value = Value("new", i);
                PrfWriteProfileData(hini, "ClockData", KeyName(i).c_str(), value.data(), ULONG(value.size()));
            }
            if (r.signalAfterWrites == kKeys) signal();
            PrfCloseProfile(hini);
            ::pause();  // wait for the kill
            return 11;
        });
        ASSERT_TRUE(child.Started()) << r.name;
        ASSERT_TRUE(child.WaitForSignal()) << r.name;
        std::this_thread::sleep_for(r.delay);
        child.Kill();

        std::string generation = GenerationOnDisk(path, "old", "new");
        if (r.mayHaveLanded)
            EXPECT_TRUE(generation == "old" || generation == "new") << r.name << ": the save landed in part";
        else
            EXPECT_EQ(generation, "old") << r.name;
        EXPECT_EQ(GenerationOnDisk(path, "old", "new"), generation) << r.name << ": not stable after recovery";
    }
}

// Keeps a read transaction open on another connection, so the commit, which
// needs the file to itself, cannot finish.
void HoldReadLock(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "BEGIN; SELECT count(*) FROM profile;", nullptr, nullptr, nullptr);
    // Left open: the process ends without releasing it.
}

// Lets no file of the process grow beyond the profile's present size.
void ForbidGrowth(const std::string& path)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlim_t size = rlim_t(std::filesystem::file_size(path));
    rlimit limit{size, size};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(ProfileSave, FailedCommitIsReportedAndKeepsThePreviousProfile)
{
    struct Row {
        const char* name;
        void (*obstruct)(const std::string& path);
    } rows[] = {
        {"another program is reading the file", HoldReadLock},
        {"the disk is full", ForbidGrowth},
    };
    enum { kCloseFailed = 0, kWriteFailed = 1, kCloseSucceeded = 2, kNoProfile = 3 };
    for (const Row& r : rows) {
        prftest::ScratchDir dir;
        std::string path = dir.File("horaveld.ini");
        HINI hini = PrfOpenProfile(0, path.c_str());
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(Put(hini, "Old", KeyName(i).c_str(), Value("old", i)));
        ASSERT_TRUE(PrfCloseProfile(hini));
        const std::string before = prftest::ReadBytes(path);

        // In a child, as the obstacles last until the process ends.
        prftest::ChildProcess child([&](auto) {
            HINI session = PrfOpenProfile(0, path.c_str());
            if (session == NULLHANDLE) return int(kNoProfile);
            // Small enough to stay in the page cache until the commit.
            std::string large(256 * 1024, 'n');
            if (!Put(session, "Old", KeyName(0).c_str(), "replaced") || !Put(session, "New", "Large", large))
                return int(kWriteFailed);
            r.obstruct(path);
            return int(PrfCloseProfile(session) ? kCloseSucceeded : kCloseFailed);
        });
        ASSERT_TRUE(child.Started()) << r.name;
        EXPECT_EQ(child.Wait(), kCloseFailed) << r.name;

        HINI after = PrfOpenProfile(0, path.c_str());
        ASSERT_NE(after, NULLHANDLE) << r.name;
        EXPECT_EQ(Get(after, "Old", KeyName(0).c_str()), Value("old", 0)) << r.name;
        EXPECT_EQ(Get(after, "New", "Large"), std::nullopt) << r.name;
        EXPECT_TRUE(PrfCloseProfile(after));
        EXPECT_TRUE(prftest::ReadBytes(path) == before) << r.name << ": the file changed";
    }
}

TEST(ProfileSave, AfterAFailedWriteTheRestOfTheSaveIsRefused)
{
    prftest::ScratchDir dir;
    std::string path = dir.File("horaveld.ini");
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_TRUE(PrfWriteProfileString(hini, "Preferences", "Flags", "old"));
    ASSERT_TRUE(PrfCloseProfile(hini));

    HINI session = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(session, NULLHANDLE);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(PrfWriteProfileString(session, "Position", "Left", "1")) << "wrote past another writer";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The file is free again, but a save that lost a write must not land in part.
    EXPECT_FALSE(PrfWriteProfileString(session, "Preferences", "Flags", "new"));
    EXPECT_FALSE(PrfCloseProfile(session));

    HINI after = PrfOpenProfileReadOnly(0, path.c_str());
    ASSERT_NE(after, NULLHANDLE);
    EXPECT_EQ(Get(after, "Preferences", "Flags"), "old\0"s);
    EXPECT_EQ(Get(after, "Position", "Left"), std::nullopt);
    EXPECT_TRUE(PrfCloseProfile(after));
}

}  // namespace
