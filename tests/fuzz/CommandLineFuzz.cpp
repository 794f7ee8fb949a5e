// The command line: the input's NUL-separated words are the arguments after
// the program's name. What the parser accepts must be what the options
// promise, and the settings file it names must be the one that is used.
#include <cstring>

#include "app/AppData.h"
#include "app/CommandLine.h"
#include "app/SettingsProfile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr size_t kMaxArguments = 32;

void CheckAccepted(const CommandLine& cl)
{
    FUZZ_CHECK(cl.error.empty());
    // --help and --version win over whatever came before them.
    if (cl.action == CommandAction::ShowHelp || cl.action == CommandAction::ShowVersion) return;
    if (cl.at) {
        FUZZ_CHECK(*cl.at >= 1 && *cl.at <= 0xFFFFFFFFLL);
        FUZZ_CHECK(cl.action == CommandAction::Print || cl.action == CommandAction::Snapshot);
    }
    if (cl.snapshotCx || cl.snapshotCy) {
        FUZZ_CHECK(cl.action == CommandAction::Snapshot);
        FUZZ_CHECK(cl.snapshotCx >= 1 && cl.snapshotCx <= SNAPSHOT_MAX_SIDE);
        FUZZ_CHECK(cl.snapshotCy >= 1 && cl.snapshotCy <= SNAPSHOT_MAX_SIDE);
    }
    if (cl.action == CommandAction::Snapshot) FUZZ_CHECK(!cl.snapshotFile.empty());
    if (cl.profile.empty()) return;
    // The settings go to the file named, never to another one.
    SetSettingsProfileFile(cl.profile.c_str());
    CHAR szFile[CCH_PROFILEPATH];
    FUZZ_CHECK(QuerySettingsProfileFile(FALSE, szFile, sizeof szFile));
    FUZZ_CHECK(cl.profile == szFile);
    SetSettingsProfileFile(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words = FuzzSplit(data, size, '\0');
    if (words.size() > kMaxArguments) words.resize(kMaxArguments);
    std::vector<const char*> argv{"horaveld"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const CommandLine cl = ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data());
    if (cl.action == CommandAction::BadUsage) FUZZ_CHECK(!cl.error.empty());
    else CheckAccepted(cl);

    // The option values alone, as each parser is documented.
    const std::string& first = words.front();
    if (const auto t = ParseTimeArgument(first)) FUZZ_CHECK(*t >= 1 && *t <= 0xFFFFFFFFLL);
    int cx = -1, cy = -1;
    if (ParseSizeArgument(first, cx, cy)) FUZZ_CHECK(cx >= 1 && cx <= SNAPSHOT_MAX_SIDE && cy >= 1 && cy <= SNAPSHOT_MAX_SIDE);
    else FUZZ_CHECK(cx == -1 && cy == -1);
    return 0;
}
