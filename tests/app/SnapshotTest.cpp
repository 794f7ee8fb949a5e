// --snapshot: the clock window drawn into a PNG file of the right size, the
// settings profile left exactly as it was, a clear failure for a file that
// cannot be written.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/SettingsProfile.h"
#include "app/Snapshot.h"
#include "platform/prf/pmshl.h"
#include "resources/Resources.h"
#include "tests/platform/prf/PrfFixture.h"
#include "tests/support/PmSessionFixture.h"
#include "tests/support/UtcTime.h"

namespace {

class Snapshot : public PmSessionFixture {
protected:
    prftest::ScratchDir dir;
    std::string profile = dir.File("horaveld.ini");

    void SetUp() override
    {
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        // Keeps one application for all the snapshots of a test; each
        // snapshot makes its own queue.
        ASSERT_NO_FATAL_FAILURE(StartSession(AnchorOnly));
        SetSettingsProfileFile(profile.c_str());
    }

    void TearDown() override
    {
        SetSettingsProfileFile(nullptr);
        PmSessionFixture::TearDown();
    }

    void SaveWindowSize(ULONG cx, ULONG cy)
    {
        HINI hini = PrfOpenProfile(hab, profile.c_str());
        ASSERT_TRUE(hini);
        const struct {
            const char* key;
            ULONG value;
        } items[] = {{"Left", 10}, {"Bottom", 20}, {"Width", cx}, {"Height", cy}};
        for (const auto& item : items)
            ASSERT_TRUE(PrfWriteProfileData(hini, PRF_APP_POSITION, item.key, &item.value, sizeof item.value));
        ASSERT_TRUE(PrfCloseProfile(hini));
    }
};

TEST_F(Snapshot, ThePictureHasTheRequestedOrSavedSize)
{
    struct Row {
        const char* name;
        std::optional<std::pair<ULONG, ULONG>> saved;
        int cx, cy;
        QSize expected;
    } rows[] = {
        {"asked for", std::nullopt, 300, 120, {300, 120}},
        {"nothing saved: the default", std::nullopt, 0, 0, {250, 175}},
        {"the saved size", std::make_pair(320ul, 90ul), 0, 0, {320, 90}},
        {"asked for beats saved", std::make_pair(320ul, 90ul), 140, 60, {140, 60}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::remove(profile.c_str());
        if (r.saved) SaveWindowSize(r.saved->first, r.saved->second);
        const std::string before = r.saved ? prftest::ReadBytes(profile) : std::string();
        const std::string file = dir.File("clocks.png");

        ASSERT_EQ(SnapshotClocks(file.c_str(), kJuly1Noon, r.cx, r.cy), 0);

        QImage img(QString::fromStdString(file), "PNG");
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), r.expected);
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y));
        EXPECT_GE(colours.size(), 2) << "the clocks are drawn, not only a background";
        if (r.saved)
            EXPECT_EQ(prftest::ReadBytes(profile), before) << "the profile is never written";
        else
            EXPECT_FALSE(std::filesystem::exists(profile)) << "no profile is created";
    }
}

TEST_F(Snapshot, AFileThatCannotBeWrittenFailsWithAMessage)
{
    const std::string file = dir.File("no-such-dir/clocks.png");
    testing::internal::CaptureStderr();
    EXPECT_EQ(SnapshotClocks(file.c_str(), kJuly1Noon, 200, 100), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_EQ(dir.Names(), std::set<std::string>{}) << "nothing else was written";
}

TEST_F(Snapshot, TheSettingsFileIsNeverTheOutput)
{
    SaveWindowSize(320, 90);
    const std::string before = prftest::ReadBytes(profile);
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_symlink("horaveld.ini", dir.File("link.png"));
    std::filesystem::create_hard_link(profile, dir.File("hard.png"));
    struct Row {
        const char* name;
        std::string file;
    } rows[] = {
        {"the same name", profile},
        {"another spelling", dir.File("sub/../horaveld.ini")},
        {"a symbolic link", dir.File("link.png")},
        {"a hard link", dir.File("hard.png")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SnapshotClocks(r.file.c_str(), kJuly1Noon, 200, 100), 1);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message, "horaveld: " + r.file + " is the settings file; the picture goes to another file\n");
        EXPECT_EQ(prftest::ReadBytes(profile), before) << "the settings were overwritten";
    }
    // Nor the settings file of a first start, which does not exist yet.
    std::remove(profile.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(SnapshotClocks(profile.c_str(), kJuly1Noon, 200, 100), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(profile));
}

TEST_F(Snapshot, AFullDiskFailsWithAMessage)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(SnapshotClocks("/dev/full", kJuly1Noon, 200, 100), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "horaveld: cannot write the picture to /dev/full: " + std::string(std::strerror(ENOSPC)) + "\n");
}

}  // namespace
