// Files the program writes for the user: a picture replaces its file whole
// or not at all, and two names of one file are known as one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "platform/win/pmext.h"
#include "tests/platform/prf/PrfFixture.h"

namespace {

namespace fs = std::filesystem;
using prftest::ReadBytes;
using prftest::ScratchDir;
using prftest::WriteBytes;

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(UserFiles, AWrittenFileIsReplacedWholeKeepingItsModeAndItsLinks)
{
    ScratchDir dir;
    const std::string old = dir.File("old.png"), link = dir.File("link.png"), fresh = dir.File("new.png");
    WriteBytes(old, "old content");
    ::chmod(old.c_str(), 0640);
    fs::create_symlink("old.png", link);
    struct Row {
        const char* name;
        std::string path;
        std::string file;  // where the content lands
        mode_t mode;
    } rows[] = {
        {"a new file", fresh, fresh, 0644},
        {"an existing file keeps its mode", old, old, 0640},
        {"through a link, the file it leads to", link, old, 0640},
    };
    const mode_t mask = ::umask(022);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string content = std::string("picture for ") + r.name;
        ASSERT_TRUE(WinWriteFile(r.path.c_str(), content.data(), ULONG(content.size())));
        EXPECT_EQ(ReadBytes(r.file), content);
        EXPECT_EQ(ModeOf(r.file), r.mode);
    }
    ::umask(mask);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"old.png", "link.png", "new.png"})) << "a temporary file is left";

    // A folder that takes no new files: the file itself is written.
    ::chmod(old.c_str(), 0666);
    prftest::WithoutWriteAccess locked({dir.File("")});
    ASSERT_TRUE(WinWriteFile(old.c_str(), "in place", 8));
    EXPECT_EQ(ReadBytes(old), "in place");
}

TEST(UserFiles, AFailedWriteSaysSoAndLeavesTheFileAsItWas)
{
    ScratchDir dir;
    const std::string old = dir.File("old.png");
    WriteBytes(old, "old content");
    const std::string big(1 << 16, 'x');
    struct Row {
        const char* name;
        std::string path;
        int error;
    } rows[] = {
        {"a full device", "/dev/full", ENOSPC},
        {"a folder that does not exist", dir.File("missing/new.png"), ENOENT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        errno = 0;
        EXPECT_FALSE(WinWriteFile(r.path.c_str(), "small", 5));
        EXPECT_EQ(errno, r.error);
    }
    // A disk that fills in the middle of the write, in a child as the limit
    // lasts until the process ends.
    prftest::ChildProcess child([&](auto) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return WinWriteFile(old.c_str(), big.data(), ULONG(big.size())) ? 1 : 0;
    });
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(), 0) << "a write cut short was reported as success";
    EXPECT_EQ(ReadBytes(old), "old content");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"old.png"}) << "a temporary file is left";
    EXPECT_TRUE(WinWriteFile("/dev/null", big.data(), ULONG(big.size()))) << "a device is written as it is";
}

TEST(UserFiles, TwoNamesOfOneFileAreTheSameFile)
{
    ScratchDir dir;
    const std::string file = dir.File("p.ini"), other = dir.File("other.ini"), missing = dir.File("new.ini");
    WriteBytes(file, "x");
    WriteBytes(other, "x");
    fs::create_directory(dir.File("sub"));
    fs::create_symlink("p.ini", dir.File("link.png"));
    fs::create_hard_link(file, dir.File("hard.png"));
    fs::create_symlink("new.ini", dir.File("dangling.png"));
    struct Row {
        const char* name;
        std::string a, b;
        BOOL same;
    } rows[] = {
        {"one name", file, file, TRUE},
        {"another spelling", file, dir.File("sub/../p.ini"), TRUE},
        {"a symbolic link", dir.File("link.png"), file, TRUE},
        {"a hard link", dir.File("hard.png"), file, TRUE},
        {"a file not there yet, spelt otherwise", dir.File("sub/../new.ini"), missing, TRUE},
        {"a link to a file not there yet", dir.File("dangling.png"), missing, TRUE},
        {"another file of the same content", other, file, FALSE},
        {"a file and one not there", missing, file, FALSE},
    };
    for (const Row& r : rows) EXPECT_EQ(WinIsSameFile(r.a.c_str(), r.b.c_str()), r.same) << r.name;
}

}  // namespace
