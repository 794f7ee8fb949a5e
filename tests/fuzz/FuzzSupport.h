// What the fuzz targets share: the input as the text a parser is handed, a
// check that stops the run where a result breaks its contract, a PM session
// and a scratch directory that last for the whole run.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os2.h"

// Stops the run (a finding) when a result breaks what its function promises.
#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

// The bytes up to the first NUL, as a C string reaches a parser.
inline std::string FuzzText(const uint8_t* data, size_t size)
{
    size_t n = 0;
    while (n < size && data[n]) ++n;
    return std::string(reinterpret_cast<const char*>(data), n);
}

// The input cut at every `separator`: the words of a command line, the lines
// of a list of items.
inline std::vector<std::string> FuzzSplit(const uint8_t* data, size_t size, char separator)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<char>(data[i]) == separator) parts.emplace_back();
        else parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

// A directory of the run's own, removed with its files when the run ends.
inline const std::string& FuzzScratchDir()
{
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/horaveld-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("horaveld fuzz: mkdtemp");
            std::abort();
        }
        static std::string removed;
        removed = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return pattern;
    }();
    return dir;
}

inline std::string FuzzScratchFile(const char* name)
{
    return FuzzScratchDir() + "/" + name;
}

// Removes the file and what SQLite may have left beside it.
inline void FuzzRemoveProfile(const std::string& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

// Writes the bytes as the whole file.
inline bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The run's PM session, off screen, started by the first input and kept to
// the end, so each input costs its windows and not a new application.
struct FuzzSession {
    HAB hab;
    HMQ hmq;
};
const FuzzSession& TheFuzzSession();

// A window of the run's own, destroyed when the run ends, before the
// session: Qt's application must not outlive a widget.
void KeepFuzzWindow(HWND hwnd);

// Ends the session with the windows kept, as a test does before it exits;
// the replay calls it after its last input.
extern "C" void HoraveldFuzzEnd();

// Delivers what the input's windows posted, so nothing piles up between inputs.
void DrainFuzzQueue();

// A profile of the run's own, open for writing from the first input to the
// end; its items stay in the open session, so a write costs no file access.
HINI TheFuzzItemProfile();

// Stores the input as clock 0's item of that prefix ("WTDPanel", "WTDLook")
// in the run's profile; the profile's handle.
HINI WriteFuzzClockItem(PCSZ pszPrefix, const uint8_t* data, size_t size);

struct WTDPANELDATA;

// A clock panel made from the record, as the shell makes one from the
// settings profile, under an owner of the run's own; NULLHANDLE when the
// panel refuses the record.
HWND CreateFuzzPanel(const WTDPANELDATA* pData);

// What a clock does with its record on a run: ticks at instants from the
// first to the last the clocks can show, its texts, its next change, the
// record it gives back and a paint. Each text must end inside its field.
void ExerciseFuzzPanel(HWND hwndPanel);
