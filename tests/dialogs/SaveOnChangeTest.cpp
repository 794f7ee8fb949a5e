// Every change the user accepts is saved at once, not only when the window
// closes; a save that fails then is told once and the clocks run on.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ClockPropsFixture.h"
#include "app/SettingsProfile.h"
#include "tests/platform/prf/PrfFixture.h"

namespace {

using namespace propstest;

class SaveOnChangeTest : public ClockPropsFixture {
protected:
    static inline std::vector<std::string> boxes;  // texts of the message boxes shown
    static inline ULONG boxAnswer = MBID_YES;
    prftest::ScratchDir dir;
    const std::string path = dir.File("horaveld.ini");

    void SetUp() override
    {
        ClockPropsFixture::SetUp();
        if (HasFatalFailure()) return;
        WinSetMessageBoxHook(AnswerBox);
        SetSettingsProfileFile(path.c_str());
        StartTwoClocks();
    }

    void TearDown() override
    {
        WinSetMessageBoxHook(nullptr);
        ForgetClocks();
        SetSettingsProfileFile(nullptr);
        ClockPropsFixture::TearDown();
    }

    // A run that has read an empty profile and shows two clocks.
    void StartTwoClocks()
    {
        ForgetClocks();
        std::filesystem::remove(path);
        OpenSettingsProfile(&app);
        AddPanel(Record("UTC0", u"Greenwich"));
        AddPanel(Record("CET-1CEST", u"Paris", WTDF_DEFAULT | (WTDF_LINES & ~WTDF_LINEBOTTOM)));
        boxes.clear();
        boxAnswer = MBID_YES;
    }

    void ForgetClocks()
    {
        for (HWND& h : app.panels) {
            if (h) WinDestroyWindow(h);
            h = NULLHANDLE;
        }
        app.count = 0;
        if (app.hini) PrfCloseProfile(app.hini);
        app.hini = NULLHANDLE;
    }

    void Command(USHORT usCommand, USHORT usSelected)
    {
        app.selected = usSelected;
        WinSendMsg(client, WM_COMMAND, MPFROMSHORT(usCommand), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }

    // Clock 2 gets another description with OK in its notebook.
    void RenameSecondClock(const char* pszDesc)
    {
        static std::string desc;
        desc = pszDesc;
        user = [](HWND dlg) {
            Type(dlg, IDC_DESCRIPTION, desc);
            PressButton(dlg, DID_OK);
        };
        Command(IDM_CLOCKPROPERTIES, 1);
    }

    // The descriptions of the clocks in the file; nothing when no clocks
    // were saved.
    std::optional<std::vector<std::u16string>> SavedClocks() const
    {
        HINI hini = PrfOpenProfileReadOnly(NULLHANDLE, path.c_str());
        if (!hini) return std::nullopt;
        std::optional<std::vector<std::u16string>> clocks;
        USHORT count = 0;
        if (ReadProfileItem(&count, sizeof count, hini, PRF_APP_CLOCKDATA, "Count")) {
            clocks.emplace();
            for (USHORT i = 0; i < count; ++i) {
                WTDPANELDATA d{};
                clocks->push_back(ReadClockRecord(hini, i, &d) ? Text(d.uniDesc) : u"?");
            }
        }
        PrfCloseProfile(hini);
        return clocks;
    }

    // The program's lines on stderr since CaptureStderr, without Qt's.
    static std::string ProgramLines()
    {
        std::istringstream captured(testing::internal::GetCapturedStderr());
        std::string lines;
        for (std::string line; std::getline(captured, line);)
            if (line.rfind("horaveld: ", 0) == 0) lines += line + "\n";
        return lines;
    }

private:
    static ULONG EXPENTRY AnswerBox(const MSGBOXINFO* p)
    {
        boxes.push_back(p->pszText ? p->pszText : "");
        return boxAnswer;
    }
};

using Clocks = std::optional<std::vector<std::u16string>>;

TEST_F(SaveOnChangeTest, AChangeTheUserAcceptsIsSavedAtOnce)
{
    struct Row {
        const char* name;
        USHORT command, selected;
        void (*user)(HWND dlg);  // in the notebook
        ULONG answer;            // to the question whether to delete
        Clocks saved;
    } rows[] = {
        {"OK in the clock properties", IDM_CLOCKPROPERTIES, 1,
         [](HWND dlg) {
             Type(dlg, IDC_DESCRIPTION, "Lyon");
             PressButton(dlg, DID_OK);
         },
         MBID_YES, std::vector<std::u16string>{u"Greenwich", u"Lyon"}},
        {"Cancel in the clock properties", IDM_CLOCKPROPERTIES, 1,
         [](HWND dlg) {
             Type(dlg, IDC_DESCRIPTION, "Lyon");
             PressButton(dlg, DID_CANCEL);
         },
         MBID_YES, std::nullopt},
        {"a clock added with OK", IDM_ADDCLOCK, NO_CLOCK,
         [](HWND dlg) {
             Type(dlg, IDC_DESCRIPTION, "Tokyo");
             PressButton(dlg, DID_OK);
         },
         MBID_YES, std::vector<std::u16string>{u"Greenwich", u"Paris", u"Tokyo"}},
        {"a clock added and cancelled", IDM_ADDCLOCK, NO_CLOCK, [](HWND dlg) { PressButton(dlg, DID_CANCEL); },
         MBID_YES, std::nullopt},
        {"a clock deleted", IDM_DELETECLOCK, 0, nullptr, MBID_YES, std::vector<std::u16string>{u"Paris"}},
        {"a delete answered No", IDM_DELETECLOCK, 0, nullptr, MBID_NO, std::nullopt},
        {"OK in the program settings", IDM_PROGRAMSETTINGS, NO_CLOCK, [](HWND dlg) { PressButton(dlg, DID_OK); },
         MBID_YES, std::vector<std::u16string>{u"Greenwich", u"Paris"}},
        {"Cancel in the program settings", IDM_PROGRAMSETTINGS, NO_CLOCK,
         [](HWND dlg) { PressButton(dlg, DID_CANCEL); }, MBID_YES, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        StartTwoClocks();
        user = r.user;
        boxAnswer = r.answer;
        Command(r.command, r.selected);
        EXPECT_EQ(SavedClocks(), r.saved);
        EXPECT_EQ(boxes.size(), r.command == IDM_DELETECLOCK ? 1u : 0u) << "only the question whether to delete";
        EXPECT_EQ(dir.Names(), std::set<std::string>{"horaveld.ini"}) << "a journal was left";
    }
}

TEST_F(SaveOnChangeTest, AFailedSaveIsToldOnceAndTheClocksRunOnWithTheChanges)
{
    const std::string failure =
        "The settings could not be saved in " + path + ".\n\nThe disk may be full or the file read-only.";
    const std::string line = "horaveld: The settings could not be saved in " + path +
                             ". The disk may be full or the file read-only.\n";
    // Another program in the middle of its own save holds the file.
    HINI other = PrfOpenProfile(hab, path.c_str());
    ASSERT_TRUE(PrfWriteProfileData(other, "Other", "Key", "x", 1));
    testing::internal::CaptureStderr();
    RenameSecondClock("Lyon");
    user = [](HWND dlg) {
        Type(dlg, IDC_DESCRIPTION, "Tokyo");
        PressButton(dlg, DID_OK);
    };
    Command(IDM_ADDCLOCK, NO_CLOCK);
    EXPECT_EQ(ProgramLines(), line + line);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], failure + "\n\nHoraveld goes on with the changes and saves them again at the next change "
                                  "and when it closes.");
    ASSERT_EQ(app.count, 3);
    EXPECT_EQ(Text(Query(app.panels[1]).uniDesc), u"Lyon");
    EXPECT_EQ(Text(Query(app.panels[2]).uniDesc), u"Tokyo");
    PrfCloseProfile(other);

    // Free again: the next change saves all of them.
    boxes.clear();
    Command(IDM_DELETECLOCK, 0);
    EXPECT_EQ(boxes.size(), 1u) << "only the question whether to delete";
    EXPECT_EQ(SavedClocks(), (std::vector<std::u16string>{u"Lyon", u"Tokyo"}));

    // A failure after a save that worked is news again.
    other = PrfOpenProfile(hab, path.c_str());
    ASSERT_TRUE(PrfWriteProfileData(other, "Other", "Key", "y", 1));
    boxes.clear();
    testing::internal::CaptureStderr();
    RenameSecondClock("Kyoto");
    EXPECT_EQ(ProgramLines(), line);
    PrfCloseProfile(other);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, failure.size()), failure);
}

TEST_F(SaveOnChangeTest, AFileTheStartSaidCannotBeWrittenGivesNoFurtherBox)
{
    ForgetClocks();
    prftest::WriteBytes(path, "");  // a profile of an earlier run, without clocks
    HINI hini = PrfOpenProfile(hab, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    ASSERT_TRUE(PrfCloseProfile(hini));
    const std::string before = prftest::ReadBytes(path);
    {
        prftest::WithoutWriteAccess locked{dir.File(""), path};
        OpenSettingsProfile(&app);
        ReportSettingsProfileProblem(&app, HWND_DESKTOP);
        ASSERT_EQ(boxes.size(), 1u) << "the start says that changes cannot be saved";
        AddPanel(Record("UTC0", u"Greenwich"));
        AddPanel(Record("CET-1CEST", u"Paris", WTDF_DEFAULT | (WTDF_LINES & ~WTDF_LINEBOTTOM)));
        testing::internal::CaptureStderr();
        RenameSecondClock("Lyon");
        EXPECT_EQ(ProgramLines(),
                  "horaveld: The settings could not be saved in " + path + ": it cannot be written.\n");
    }
    EXPECT_EQ(boxes.size(), 1u) << "told a second time";
    EXPECT_EQ(Text(Query(app.panels[1]).uniDesc), u"Lyon");
    EXPECT_TRUE(prftest::ReadBytes(path) == before) << "the file changed";
}

}  // namespace
