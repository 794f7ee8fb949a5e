// UniQueryLocaleList: "univ" and exactly the loadable locales.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/uni/UniFixture.h"
#include "tests/support/GlibcLocpathLeak.h"

namespace {

using unitest::Environment;
using unitest::ScopedLocale;
using unitest::ScopedLocaleEnvironment;

constexpr int kListUnits = 4096;   // what the clock setup page passes
constexpr int kBothKinds = UNI_SYSTEM_LOCALES | UNI_USER_LOCALES;
constexpr UniChar kCanary = 0xBEEF;

class LocaleListTest : public ::testing::Test {
protected:
    void SetUp() override { unitest::RequireLocales(); }
    ScopedLocaleEnvironment env_;   // no LOCPATH unless a test sets one
};

// Reads the names as the clock setup page walks them.
std::vector<std::string> Names(const std::vector<UniChar>& buffer)
{
    std::vector<std::string> names;
    size_t p = 0;
    while (p < buffer.size() && buffer[p] != 0) {
        std::string name;
        for (; p < buffer.size() && buffer[p] != 0; ++p) name.push_back(static_cast<char>(buffer[p]));
        ++p;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> Query(int flags, int* rc = nullptr)
{
    std::vector<UniChar> buffer(kListUnits, kCanary);
    const int result = UniQueryLocaleList(flags, buffer.data(), kListUnits);
    if (rc) *rc = result;
    else EXPECT_EQ(result, ULS_SUCCESS);
    return Names(buffer);
}

// The C library's own answer.
std::set<std::string> LocaleDashA()
{
    std::set<std::string> names;
    FILE* pipe = popen("locale -a 2>/dev/null", "r");
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name = line;
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (!name.empty()) names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST_F(LocaleListTest, NamesUnivAndExactlyTheInstalledLocales)
{
    const std::vector<std::string> names = Query(kBothKinds);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "univ");

    const std::set<std::string> listed(names.begin() + 1, names.end());
    EXPECT_EQ(listed.size(), names.size() - 1) << "a name is listed twice";
    const std::set<std::string> installed = LocaleDashA();
    ASSERT_FALSE(installed.empty()) << "locale -a answered nothing";
    EXPECT_EQ(listed, installed);
    for (const char* expected : {"de_DE.utf8", "ja_JP.utf8", "th_TH.utf8", "de_DE.iso88591", "C", "POSIX"})
        EXPECT_EQ(listed.count(expected), 1u) << expected;
}

TEST_F(LocaleListTest, EveryListedNameCreatesALocale)
{
    for (const std::string& name : Query(kBothKinds)) {
        ScopedLocale locale(name);
        EXPECT_EQ(locale.result(), ULS_SUCCESS) << name;
    }
}

TEST_F(LocaleListTest, SystemLocalesWithoutUserLocales)
{
    EXPECT_EQ(Query(UNI_SYSTEM_LOCALES), Query(kBothKinds));
    EXPECT_EQ(Query(UNI_USER_LOCALES), std::vector<std::string>{});
}

TEST_F(LocaleListTest, UserLocalesComeFromLocpath)
{
    // A compiled locale under a name of its own, in a directory of LOCPATH.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("uni-locpath-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy("/usr/lib/locale/C.utf8", dir / "xx_TEST.utf8", fs::copy_options::recursive);
    {
        ScopedLocaleEnvironment env(Environment{{"LOCPATH", dir.string()}});
        [[maybe_unused]] GlibcLocpathLeak leak;
        EXPECT_EQ(Query(UNI_USER_LOCALES), std::vector<std::string>{"xx_TEST.utf8"});
        const std::vector<std::string> both = Query(kBothKinds);
        EXPECT_EQ(std::count(both.begin(), both.end(), "xx_TEST.utf8"), 1);
        ScopedLocale locale("xx_TEST.utf8");
        EXPECT_EQ(locale.result(), ULS_SUCCESS);
    }
    fs::remove_all(dir);
}

TEST_F(LocaleListTest, RefusedArguments)
{
    std::vector<UniChar> buffer(16, kCanary);
    for (int flags : {0, 4, kBothKinds | 8}) {
        buffer[0] = kCanary;
        EXPECT_EQ(UniQueryLocaleList(flags, buffer.data(), 16), ULS_INVALID) << flags;
        EXPECT_EQ(buffer[0], 0);
    }
    EXPECT_EQ(UniQueryLocaleList(kBothKinds, nullptr, 16), ULS_INVALID);
    EXPECT_EQ(UniQueryLocaleList(kBothKinds, buffer.data(), 0), ULS_INVALID);
    EXPECT_EQ(UniQueryLocaleList(kBothKinds, buffer.data(), -1), ULS_INVALID);
}

// ---------------------------------------------------------------------------
// A buffer too small for the whole list keeps whole names and closes the list

TEST_F(LocaleListTest, SmallBuffersHoldWholeNamesAndTheClosingName)
{
    const std::vector<std::string> all = Query(kBothKinds);
    size_t exact = 1;   // the closing empty name
    for (const std::string& name : all) exact += name.size() + 1;

    const struct {
        const char* row;
        size_t count;
        bool complete;
    } rows[] = {
        {"exact fit", exact, true},
        {"one short", exact - 1, false},
        {"room for univ only", 6, false},
        {"room for the closing name only", 1, false},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        std::vector<UniChar> buffer(exact + 8, kCanary);
        const int rc = UniQueryLocaleList(kBothKinds, buffer.data(), static_cast<int>(c.count));
        EXPECT_EQ(rc, c.complete ? ULS_SUCCESS : ULS_BUFFERFULL);
        for (size_t i = c.count; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kCanary) << i;
        buffer.resize(c.count);
        const std::vector<std::string> names = Names(buffer);
        ASSERT_LE(names.size(), all.size());
        EXPECT_TRUE(std::equal(names.begin(), names.end(), all.begin())) << "only whole names, in order";
        if (c.complete) {
            EXPECT_EQ(names.size(), all.size());
        }
        size_t used = 0;
        for (const std::string& name : names) used += name.size() + 1;
        ASSERT_LT(used, c.count);
        EXPECT_EQ(buffer[used], 0) << "the list is closed by an empty name";
    }
}

}  // namespace
