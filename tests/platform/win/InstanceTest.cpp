// One running program per settings file: the claim, the request of a later
// start that reaches the holder, and a claim that outlives no process.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CoreFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchDir.h"

namespace {

constexpr ULONG kRaise = WM_USER + 50;

class InstanceTest : public CoreTest {
protected:
    ScratchDir dir;
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.File("run").c_str()};
    HWND window = NULLHANDLE;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CoreTest::SetUp());
        std::filesystem::create_directory(dir.File("run"));
        std::filesystem::create_directory(dir.File("settings"));
        window = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10, 0);
    }
    void TearDown() override
    {
        WinReleaseInstance();
        CoreTest::TearDown();
    }

    size_t RaiseRequests()
    {
        for (int i = 0; i < 20 && Of(window, kRaise).empty(); ++i) {
            ProcessQtEvents();
            Drain();
            ::usleep(10 * 1000);
        }
        return Of(window, kRaise).size();
    }

    // The claim as a separate program makes it, in a child process.
    ULONG ClaimInChild(const std::string& file)
    {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(int(WinClaimInstance(file.c_str(), NULLHANDLE, 0)));
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return ULONG(-1);
        return ULONG(WEXITSTATUS(status));
    }
};

TEST_F(InstanceTest, ALaterStartOnTheSameFileAsksTheFirstToComeToTheFront)
{
    const std::string file = dir.File("settings/horaveld.ini");
    ASSERT_EQ(WinClaimInstance(file.c_str(), window, kRaise), ULONG(CLAIM_FIRST));
    struct Row {
        const char* name;
        std::string file;
        ULONG expected;
    } rows[] = {
        {"the same name", file, CLAIM_OTHER},
        {"another name of the same file", dir.File("settings/../settings/horaveld.ini"), CLAIM_OTHER},
        {"another file", dir.File("settings/other.ini"), CLAIM_FIRST},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        received.clear();
        EXPECT_EQ(ClaimInChild(r.file), r.expected);
        EXPECT_EQ(RaiseRequests(), r.expected == CLAIM_OTHER ? 1u : 0u);
    }
}

// The kernel lets the lock go with the process, and the socket it left is
// taken over: a crash does not keep the next start out.
TEST_F(InstanceTest, AClaimEndsWithItsProcessAlsoWhenItCrashes)
{
    const std::string file = dir.File("settings/horaveld.ini");
    pid_t pid = ::fork();
    if (pid == 0) {
        WinClaimInstance(file.c_str(), NULLHANDLE, 0);
        ::_exit(0);  // without releasing: as a crash leaves it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(WinClaimInstance(file.c_str(), window, kRaise), ULONG(CLAIM_FIRST));
    EXPECT_EQ(ClaimInChild(file), ULONG(CLAIM_OTHER));
    EXPECT_EQ(RaiseRequests(), 1u) << "the left socket was taken over";
    WinReleaseInstance();
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("run"))) << "the claim's files went with it";
    EXPECT_EQ(ClaimInChild(file), ULONG(CLAIM_FIRST)) << "released";
}

TEST_F(InstanceTest, WithoutAPlaceForTheLockTheStartRunsAsIfFirst)
{
    runtime.Set("/proc/no-such-dir");
    EXPECT_EQ(WinClaimInstance(dir.File("settings/horaveld.ini").c_str(), window, kRaise), ULONG(CLAIM_UNKNOWN));
    EXPECT_EQ(WinClaimInstance("", window, kRaise), ULONG(CLAIM_UNKNOWN));
}

}  // namespace
