// Shared pieces of the profile tests: a scratch directory, file bytes and
// short forms of the profile calls.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/prf/pmshl.h"
#include "tests/support/ScratchDir.h"

namespace prftest {

namespace fs = std::filesystem;

using ::ScratchDir;

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs SQL on a database file as another program would.
inline void RunSql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline BOOL Put(HINI hini, const char* app, const char* key, const std::string& bytes)
{
    return PrfWriteProfileData(hini, app, key, bytes.data(), ULONG(bytes.size()));
}

// The stored bytes of an item (value or list) as sized by PrfQueryProfileSize.
inline std::optional<std::string> Get(HINI hini, const char* app, const char* key)
{
    ULONG size = 0;
    if (!PrfQueryProfileSize(hini, app, key, &size)) return std::nullopt;
    std::string bytes(size, '\xEE');
    ULONG copied = size;
    if (!PrfQueryProfileData(hini, app, key, bytes.data(), &copied)) return std::nullopt;
    EXPECT_EQ(copied, size) << "data query copied another size than the size query gave";
    bytes.resize(copied);
    return bytes;
}

// A name list as PM delivers it: each name NUL-terminated, then an empty name.
inline std::string List(std::initializer_list<const char*> names)
{
    std::string list;
    for (const char* name : names) {
        list += name;
        list += '\0';
    }
    return list + '\0';
}

// A child process running body(signal): signal() tells the parent through a
// pipe how far the child got; body's result is the exit code.
class ChildProcess {
public:
    template <typename Body>
    explicit ChildProcess(Body body)
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            int code = body([fd = fds[1]] {
                char byte = 1;
                (void)!::write(fd, &byte, 1);
            });
            ::_exit(code);
        }
        ::close(fds[1]);
        signal_ = fds[0];
    }
    ~ChildProcess()
    {
        if (pid_ > 0) Kill();
        if (signal_ >= 0) ::close(signal_);
    }
    // A copy would kill the child when it goes.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    bool WaitForSignal()
    {
        char byte;
        return ::read(signal_, &byte, 1) == 1;
    }
    void Kill()
    {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    // The child's exit code, or -1 when it was killed.
    int Wait()
    {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int signal_ = -1;
};

// Another program's connection holding the file's exclusive lock, for heldMs
// or until it is killed; WaitForSignal returns once the lock is taken.
class HeldLock : public ChildProcess {
public:
    HeldLock(const std::string& path, int heldMs)
        : ChildProcess([path, heldMs](auto signal) {
              sqlite3* db = nullptr;
              if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
              if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
              signal();
              ::usleep(useconds_t(heldMs) * 1000);
              sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
              sqlite3_close(db);
              return 0;
          })
    {
    }
};

// Takes write access to the paths away from this thread while it lives, as
// an installation owned by another user does: the modes lose their write
// bits (and let others read), and a thread running as root acts as the
// unprivileged user for file access, since root may write anything.
class WithoutWriteAccess {
public:
    explicit WithoutWriteAccess(std::initializer_list<std::string> paths)
    {
        for (const std::string& path : paths) {
            struct stat st;
            if (::stat(path.c_str(), &st) != 0) continue;
            mode_t readable = S_ISDIR(st.st_mode) ? 0555 : 0444;
            ::chmod(path.c_str(), (st.st_mode & 07777 & ~mode_t(0222)) | readable);
            modes_.emplace_back(path, st.st_mode & 07777);
        }
        if (::geteuid() == 0) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~WithoutWriteAccess()
    {
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        for (const auto& [path, mode] : modes_) ::chmod(path.c_str(), mode);
    }
    WithoutWriteAccess(const WithoutWriteAccess&) = delete;
    WithoutWriteAccess& operator=(const WithoutWriteAccess&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    std::vector<std::pair<std::string, mode_t>> modes_;
};

// Leaves a profile as a program stopped in the middle of its save does: the
// journal beside it, and part of the unfinished save already in the file.
inline void InterruptSave(const std::string& path)
{
    ChildProcess child([&](auto) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
        // A cache of one page makes SQLite write changed pages into the file
        // before the commit.
        const char* sql =
            "PRAGMA cache_size = 1; BEGIN; UPDATE profile SET value = zeroblob(length(value)); "
            "INSERT INTO profile VALUES ('Interrupted', 'Padding', zeroblob(100000));";
        // The child ends here, neither committing nor closing.
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2;
    });
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Wait(), 0) << "the save could not begin";
    struct stat st;
    ASSERT_EQ(::stat((path + "-journal").c_str(), &st), 0) << "no journal was left";
}

}  // namespace prftest
