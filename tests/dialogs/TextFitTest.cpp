// Every text of every dialog fits its control, in the font it is drawn in:
// static texts and group box titles within their rectangles, push buttons,
// check boxes and radio buttons within what the style leaves beside its
// bevel or indicator, spin buttons with room for their widest value. Each
// dialog is opened as the program opens it, texts filled at run time
// included, in each locale and scale of the table below. Every row runs in a
// process of its own: fontconfig takes the language from the environment
// once per process, and the face it picks for a language is the one to judge.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClockPropsFixture.h"
#include "app/AboutBox.h"
#include "dialogs/ProgramSettings.h"
#include "platform/win/WinInternal.h"
#include "tests/support/RequireLocale.h"

namespace {

// The locales, interface languages and scales the dialogs are judged in; a
// row more judges them in another.
struct Setting {
    const char* locale;
    const char* language;  // LANGUAGE: the interface's
    const char* scale;     // QT_SCALE_FACTOR
};
constexpr Setting settings[] = {
    {"en_US.UTF-8", "en", "1"}, {"en_US.UTF-8", "en", "1.5"}, {"en_US.UTF-8", "en", "2"},
    {"de_DE.UTF-8", "en", "1"}, {"de_DE.UTF-8", "en", "1.5"}, {"de_DE.UTF-8", "en", "2"},
    {"ja_JP.UTF-8", "en", "1"}, {"ja_JP.UTF-8", "en", "1.5"}, {"ja_JP.UTF-8", "en", "2"},
    {"de_DE.UTF-8", "de", "1"}, {"de_DE.UTF-8", "de", "1.5"}, {"de_DE.UTF-8", "de", "2"},
    {"es_ES.UTF-8", "es", "1"}, {"es_ES.UTF-8", "es", "2"},
    {"fr_FR.UTF-8", "fr", "1"}, {"fr_FR.UTF-8", "fr", "2"},
    {"it_IT.UTF-8", "it", "1"}, {"it_IT.UTF-8", "it", "2"},
    {"ja_JP.UTF-8", "ja", "1"}, {"ja_JP.UTF-8", "ja", "2"},
    {"ko_KR.UTF-8", "ko", "1"}, {"ko_KR.UTF-8", "ko", "2"},
    {"nl_NL.UTF-8", "nl", "1"}, {"nl_NL.UTF-8", "nl", "2"},
    {"pl_PL.UTF-8", "pl", "1"}, {"pl_PL.UTF-8", "pl", "2"},
    {"pt_BR.UTF-8", "pt_BR", "1"}, {"pt_BR.UTF-8", "pt_BR", "2"},
    {"ru_RU.UTF-8", "ru", "1"}, {"ru_RU.UTF-8", "ru", "2"},
    {"zh_CN.UTF-8", "zh_CN", "1"}, {"zh_CN.UTF-8", "zh_CN", "2"},
};

// Set in the process that judges one row.
constexpr const char* ROW_VARIABLE = "HORAVELD_TEXTFIT_ROW";
constexpr const char* THIS_TEST = "TextFit.EveryTextOfEveryDialogFitsItsControl";

// What a control needs and has, in pixels.
struct Fit {
    QString text;
    int needed = 0;
    int available = 0;
};

QString withoutTildes(QString text)
{
    return text.remove(QLatin1Char('~'));
}

QString pmTextOf(HWND hwnd)
{
    CHAR sz[512] = "";
    WinQueryWindowText(hwnd, sizeof sz, sz);
    return QString::fromUtf8(sz);
}

std::optional<Fit> staticFit(HWND hwnd, QLabel* label)
{
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const ULONG kind = style & 0x1F;  // SS_TEXT, SS_GROUPBOX, SS_ICON ...
    if (kind == SS_TEXT) {
        const QString text = (style & DT_MNEMONIC) ? withoutTildes(pmTextOf(hwnd)) : pmTextOf(hwnd);
        // A text that breaks into lines is judged by its height, not here.
        if (text.isEmpty() || (style & DT_WORDBREAK)) return std::nullopt;
        return Fit{text, label->fontMetrics().horizontalAdvance(text), label->width()};
    }
    if (kind == SS_GROUPBOX) {
        const QString title = withoutTildes(pmTextOf(hwnd));
        if (title.isEmpty()) return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(label);
        opt.text = title;
        opt.lineWidth = 1;
        opt.textAlignment = Qt::AlignLeft;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect titleRect =
            label->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, label);
        // As far from the right edge as from the left.
        return Fit{title, titleRect.width(), label->width() - 2 * std::max(0, titleRect.left())};
    }
    return std::nullopt;
}

std::optional<Fit> buttonFit(QAbstractButton* button)
{
    if (button->text().isEmpty()) return std::nullopt;  // an icon
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    const QRect room = button->style()->subElementRect(contents, &opt, button);
    const int textWidth = button->fontMetrics().size(Qt::TextShowMnemonic, opt.text).width();
    return Fit{QString(button->text()).remove(QLatin1Char('&')), textWidth, room.width()};
}

// The wider of the limits, in the field's text area beside the cursor.
std::optional<Fit> spinFit(QAbstractSpinBox* spin)
{
    const auto* field = spin->findChild<QLineEdit*>();
    if (!field) return std::nullopt;
    const QString lower = QString::number(spin->property("minimum").toInt());
    const QString upper = QString::number(spin->property("maximum").toInt());
    const QFontMetrics metrics(field->font());
    const QString widest =
        metrics.horizontalAdvance(lower) > metrics.horizontalAdvance(upper) ? lower : upper;
    const QMargins margins = field->textMargins();
    const int lineMargins = 2 * 2;  // QLineEdit's own, either side of the text
    const int cursor = 1;
    return Fit{widest, metrics.horizontalAdvance(widest) + cursor,
               field->contentsRect().width() - margins.left() - margins.right() - lineMargins};
}

std::optional<Fit> fitOf(HWND hwnd, QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) return staticFit(hwnd, label);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return buttonFit(button);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spinFit(spin);
    return std::nullopt;
}

USHORT idOf(HWND hwnd)
{
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

// The template a control comes from: the dialog that holds it, a notebook
// page for the page's controls.
USHORT templateOf(HWND hwnd)
{
    for (HWND h = WinQueryWindow(hwnd, QW_PARENT); h && h != HWND_DESKTOP; h = WinQueryWindow(h, QW_PARENT))
        if (pmwin::isDialog(h)) return idOf(h);
    return 0;
}

// A control that is shown, or would be where it stands: a page's controls
// count also while another page is on top.
bool isShownControl(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE;
}

// One row: opens every dialog of the program as a user would and judges the
// texts in each.
class DialogTexts : public MainWindowSession {
public:
    void JudgeEveryDialog()
    {
        ASSERT_NO_FATAL_FAILURE(OpenMainWindow(400, 300));
        ASSERT_NEAR(qApp->devicePixelRatio(), QByteArray(std::getenv("QT_SCALE_FACTOR")).toDouble(), 0.01)
            << "the row's scale";
        std::strcpy(app.envTZ, "CET-1CEST");
        std::strcpy(app.envLang, "univ");
        const HLIB hlibConfig = WinLoadLibrary(hab, "WPCONFIG.DLL");  // the colour wheel's class
        ASSERT_TRUE(hlibConfig);
        AddClockWithCoordinates();
        WinSetModalDialogHook(Visit, this);

        WinDlgBox(HWND_DESKTOP, client, ProductInfoDlgProc, NULLHANDLE, IDD_PRODUCTINFO, nullptr);
        EditProgramSettings(client);
        EditClockProperties(client, 0);
        AddClock(client);

        WinSetModalDialogHook(nullptr, nullptr);
        for (ULONG i = 0; i < ProgramResources.cDialogs; ++i) {
            const ULONG id = ProgramResources.dialogs[i].id;
            EXPECT_TRUE(judged_.count(USHORT(id))) << "template " << id << " was never opened";
        }
        WinDeleteLibrary(hab, hlibConfig);
        CloseMainWindow();
    }

private:
    std::set<USHORT> judged_;
    std::set<std::string> complaints_;  // the same dialog opens more than once

    // The clock the notebooks open on, its coordinates of the widest kind.
    void AddClockWithCoordinates()
    {
        WTDPANELDATA d = propstest::Record("EST5EDT,4,1,0,7200,10,-1,0,7200,3600", u"Coordinated Universal Time",
                                           WTDF_DEFAULT | WTDF_LINES | WTDF_COORDS);
        d.coords = {89, 59, 0, 179, 59, 0};
        const HWND panel = WinCreateWindow(client, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, 0, 200, 50, client, HWND_TOP,
                                           PANEL_ID_BASE, &d, nullptr);
        ASSERT_TRUE(panel);
        app.panels[0] = panel;
        app.count = 1;
    }

    static void Visit(HWND dlg, PVOID pUser)
    {
        auto* self = static_cast<DialogTexts*>(pUser);
        self->JudgeControlsOf(dlg);
        if (idOf(dlg) == IDD_NOTEBOOK) self->OpenWhatThePagesOpen(dlg);
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    }

    // The dialogs behind the buttons of the clock notebook's pages.
    static void OpenWhatThePagesOpen(HWND notebookDlg)
    {
        for (ULONG id : {ULONG(IDC_CHOOSEZONE), ULONG(IDC_CHOOSEBACKGROUND), ULONG(IDC_CHOOSEFONT)})
            if (const HWND button = WinFindDlgItem(notebookDlg, id))
                WinSendMsg(WinQueryWindow(button, QW_PARENT), WM_COMMAND, MPFROMSHORT(id),
                           MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }

    void JudgeControlsOf(HWND dlg)
    {
        QWidget* top = pmwin::widgetOf(dlg);
        ASSERT_TRUE(top);
        judged_.insert(idOf(dlg));
        for (QWidget* w : top->findChildren<QWidget*>()) {
            const HWND hwnd = pmwin::windowOf(w);
            if (!hwnd || pmwin::widgetOf(hwnd) != w) continue;  // a part of a control
            if (pmwin::isDialog(hwnd)) judged_.insert(idOf(hwnd));
            if (!isShownControl(hwnd)) continue;
            const std::optional<Fit> fit = fitOf(hwnd, w);
            if (!fit || fit->needed <= fit->available) continue;
            std::ostringstream complaint;
            complaint << "cut: template " << templateOf(hwnd) << ", control " << idOf(hwnd) << " \""
                      << fit->text.toStdString() << "\" needs " << fit->needed << " px, has " << fit->available
                      << " px";
            if (complaints_.insert(complaint.str()).second) ADD_FAILURE() << complaint.str();
        }
    }
};

struct Outcome {
    int status = -1;
    std::string output;
};

// This test again, in a process of its own with the row's environment.
Outcome RunRow(const Setting& row)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "FC_LANG"}) unsetenv(name);
        setenv("LANG", row.locale, 1);
        setenv("LANGUAGE", row.language, 1);
        setenv("QT_SCALE_FACTOR", row.scale, 1);
        setenv(ROW_VARIABLE, "1", 1);
        const std::string filter = std::string("--gtest_filter=") + THIS_TEST;
        execl("/proc/self/exe", "test_dialogs", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Outcome out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.output.append(buffer, size_t(n));
    close(fds[0]);
    if (pid > 0) waitpid(pid, &out.status, 0);
    return out;
}

// The lines that name a cut text, or all of the output when there are none
// (the row's process failed otherwise).
std::string Complaints(const std::string& output)
{
    std::istringstream lines(output);
    std::string line, cut;
    while (std::getline(lines, line))
        if (line.rfind("cut: ", 0) == 0) cut += "  " + line + "\n";
    return cut.empty() ? output : cut;
}

TEST(TextFit, EveryTextOfEveryDialogFitsItsControl)
{
    if (std::getenv(ROW_VARIABLE)) {
        DialogTexts().JudgeEveryDialog();
        return;
    }
    for (const Setting& row : settings) {
        ASSERT_NO_FATAL_FAILURE(RequireLocale(row.locale));
        const Outcome out = RunRow(row);
        EXPECT_TRUE(WIFEXITED(out.status) && WEXITSTATUS(out.status) == 0)
            << row.locale << ", interface " << row.language << ", at scale " << row.scale << ":\n"
            << Complaints(out.output);
    }
}

}  // namespace
