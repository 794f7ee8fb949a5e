#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Horaveld.h"
#include "app/MessageHelpers.h"
#include "app/PrintClocks.h"
#include "app/PrintPlaces.h"
#include "app/SettingsProfile.h"
#include "app/SimulatedTime.h"
#include "app/Snapshot.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

// Which file this user's settings are in, at the end of the help.
void PrintSettingsProfileFiles(std::FILE* out)
{
    CHAR szRead[CCH_PROFILEPATH], szWrite[CCH_PROFILEPATH];
    if (!QuerySettingsProfileSource(FALSE, szRead, sizeof szRead) ||
        !QuerySettingsProfileFile(FALSE, szWrite, sizeof szWrite)) {
        std::fprintf(
            out, "\n%s\n",
            LoadedText(IDS_USAGE_NO_SETTINGS_FILE, "No settings file can be named here: the settings are not kept.")
                .c_str());
        return;
    }
    if (std::strcmp(szRead, szWrite) == 0)
        std::fprintf(out, "\n%s\n", LoadedText(IDS_USAGE_SETTINGS_FILE, "Settings file: %s", szWrite).c_str());
    else
        std::fprintf(
            out, "\n%s\n",
            LoadedText(IDS_USAGE_SETTINGS_FILE_FROM, "Settings file: %1$s, first read from %2$s", szWrite, szRead)
                .c_str());
}

void HandOnDesktopOptions(const std::vector<std::string>& options)
{
    std::vector<PCSZ> args;
    for (const std::string& option : options) args.push_back(option.c_str());
    WinSetDesktopOptions(ULONG(args.size()), args.data());
}

}  // namespace

int main(int argc, char** argv)
{
    // Bound first: the command line's own messages come from the string table.
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    CommandLine cl = ParseCommandLine(argc, argv);
    switch (cl.action) {
    case CommandAction::ShowHelp:
        std::fputs(UsageText().c_str(), stdout);
        SetSettingsProfileFile(cl.profile.c_str());
        PrintSettingsProfileFiles(stdout);
        return 0;
    case CommandAction::ShowVersion:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandAction::BadUsage:
        std::fprintf(stderr, "horaveld: %s\n%s\n", cl.error.c_str(),
                     LoadedText(IDS_TRY_HELP, "Try 'horaveld --help'.").c_str());
        return 2;
    case CommandAction::FindPlace:
        return PrintPlaces(cl.placeText.c_str(), stdout);
    case CommandAction::Print:
    case CommandAction::Snapshot:
    case CommandAction::RunWindow:
        break;
    }
    std::string error;
    switch (UseSimulatedTimeFromEnvironment(error)) {
    case SimulatedTimeUse::Refused:
        std::fprintf(stderr, "horaveld: %s\n", error.c_str());
        return 2;
    case SimulatedTimeUse::Simulated:
        // Never without a word: whoever reads stderr sees that the time is not the real one.
        std::fprintf(stderr, "horaveld: %s\n",
                     LoadedText(IDS_SIMULATED_TIME, "simulated time %1$s (%2$s)", std::getenv(SIMULATED_TIME_VARIABLE),
                                SIMULATED_TIME_VARIABLE)
                         .c_str());
        break;
    case SimulatedTimeUse::SystemClock:
        break;
    }
    HandOnDesktopOptions(cl.desktopOptions);
    SetSettingsProfileFile(cl.profile.c_str());
    if (cl.action == CommandAction::Print) {
        // Printing needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return PrintClocks(cl.at, stdout);
    }
    if (cl.action == CommandAction::Snapshot) {
        // The picture is drawn off screen, with or without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return SnapshotClocks(cl.snapshotFile.c_str(), cl.at, cl.snapshotCx, cl.snapshotCy);
    }
    return RunHoraveld();
}
