// WC_ENTRYFIELD: a one-line text field. It tells its owner EN_CHANGE once for
// every change of its text, typed or set by the program, and EN_SETFOCUS /
// EN_KILLFOCUS as it gains and loses the keyboard focus. With EM_SETCHOICES
// it shows a drop-down of lines under itself and tells EN_CHOICE when the
// user takes one (pmext.h).
//
// The text limit counts bytes of the display code page (UTF-8 here), as PM
// does: ENTRYFDATA.cchEditLimit of the template, else 32, else what
// EM_SETTEXTLIMIT last set. The field never holds more and never part of a
// character: typing or pasting past the limit is refused, and a text set by
// the program is cut after the last whole character that fits.
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/win/WinCore.h"
#include "platform/win/controls/ChoiceList.h"
#include "platform/win/controls/ControlCommon.h"
#include "platform/win/controls/ControlEntryField.h"
#include "platform/win/pmext.h"

namespace pmwin {

namespace {

constexpr USHORT defaultTextLimit = 32;

// A margin draws a sunken border around the field, outside the rectangle
// the template gives, as PM does; this many pixels on each side.
constexpr LONG marginPixels = 3;

USHORT textLimitFrom(const void* pCtlData)
{
    const auto* efd = static_cast<const ENTRYFDATA*>(pCtlData);
    if (!efd || efd->cb < offsetof(ENTRYFDATA, cchEditLimit) + sizeof efd->cchEditLimit) return defaultTextLimit;
    return efd->cchEditLimit;
}

Qt::Alignment alignmentOf(ULONG flStyle)
{
    if (flStyle & ES_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
    if (flStyle & ES_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Refuses an edit whose result would pass the byte limit.
class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(const USHORT& limit, QObject* parent) : QValidator(parent), limit_(limit) {}

    State validate(QString& input, int&) const override
    {
        return input.toUtf8().size() <= limit_ ? Acceptable : Invalid;
    }

private:
    const USHORT& limit_;
};

class EntryFieldWidget : public QLineEdit, public ControlPeer {
public:
    EntryFieldWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QLineEdit(parent), ControlPeer(hwnd, nullptr), style_(cs.flStyle), limit_(textLimitFrom(cs.pCtlData))
    {
        setFrame(style_ & ES_MARGIN);
        setAlignment(alignmentOf(style_));
        setReadOnly(style_ & ES_READONLY);
        if (style_ & ES_UNREADABLE) setEchoMode(QLineEdit::Password);
        setValidator(new ByteLimitValidator(limit_, this));
        applyFocusStyle(this, style_, true);
        setPmText(cs.pszText ? cs.pszText : "");
        changed_ = false;
        connect(this, &QLineEdit::textChanged, this, [this] { textWasChanged(); });
    }

    unsigned presParamUses() const override { return UseFont | UseForeground | UseBackground; }

    std::string pmText() const override { return text().toUtf8().toStdString(); }

    void setPmText(const std::string& text) override
    {
        setText(cutToByteLimit(QString::fromUtf8(text.data(), qsizetype(text.size())), limit_));
    }

    // A limit below the present text cuts the text, as the field may never
    // hold more than its limit.
    void setTextLimit(USHORT limit)
    {
        limit_ = limit;
        if (text().toUtf8().size() > limit_) setText(cutToByteLimit(text(), limit_));
    }

    // TRUE when the text changed since the last question.
    bool takeChanged()
    {
        const bool was = changed_;
        changed_ = false;
        return was;
    }

    bool hasMargin() const { return style_ & ES_MARGIN; }

    // The list is made the first time a field offers choices; most never do.
    ChoiceList& choices()
    {
        if (!choices_) choices_ = new ChoiceList(this, [this](int index) { tellChoice(index); });
        return *choices_;
    }
    ChoiceList* openChoices() const { return choices_ && choices_->isOpen() ? choices_ : nullptr; }
    void closeChoices()
    {
        if (choices_) choices_->closeList();
    }

protected:
    // The open list answers its keys before the field, the dialog or a
    // shortcut: Escape then closes only the list.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride && openChoices() &&
            openChoices()->wantsKey(*static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return QLineEdit::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (openChoices() && openChoices()->useKey(*e)) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

    void hideEvent(QHideEvent* e) override
    {
        closeChoices();
        QLineEdit::hideEvent(e);
    }

private:
    ULONG style_;
    USHORT limit_;
    bool changed_ = false;
    ChoiceList* choices_ = nullptr;  // a child: goes with the field

    void textWasChanged()
    {
        changed_ = true;
        notifyOwner(hwnd(), EN_CHANGE);
    }

    void tellChoice(int index)
    {
        const USHORT id = WinQueryWindowUShort(hwnd(), QWS_ID);
        WinSendMsg(WinQueryWindow(hwnd(), QW_OWNER), WM_CONTROL, MPFROM2SHORT(id, EN_CHOICE), MPFROMLONG(index));
    }
};

EntryFieldWidget* entryFieldOf(HWND hwnd)
{
    return dynamic_cast<EntryFieldWidget*>(widgetOf(hwnd));
}

// Grows the window by the margin on every side, and upwards and downwards
// as far as the desktop's framed field needs, keeping the text where the
// template put it.
void makeRoomForMargin(HWND hwnd, const QLineEdit* field)
{
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp)) return;
    const LONG dy = std::max<LONG>(marginPixels, (field->minimumSizeHint().height() - swp.cy + 1) / 2);
    WinSetWindowPos(hwnd, NULLHANDLE, swp.x - marginPixels, swp.y - dy, swp.cx + 2 * marginPixels, swp.cy + 2 * dy,
                    SWP_MOVE | SWP_SIZE);
}

MRESULT onCreate(HWND hwnd, EntryFieldWidget* field, MPARAM mp1, MPARAM mp2)
{
    if (field->hasMargin()) makeRoomForMargin(hwnd, field);
    return defControlProc(hwnd, WM_CREATE, mp1, mp2);
}

MRESULT onSetFocus(HWND hwnd, EntryFieldWidget* field, MPARAM mp1, MPARAM mp2)
{
    if (!SHORT1FROMMP(mp2)) field->closeChoices();
    notifyOwner(hwnd, SHORT1FROMMP(mp2) ? EN_SETFOCUS : EN_KILLFOCUS);
    return defControlProc(hwnd, WM_SETFOCUS, mp1, mp2);
}

MRESULT onSetReadOnly(EntryFieldWidget* field, bool fReadOnly)
{
    const bool was = field->isReadOnly();
    field->setReadOnly(fReadOnly);
    return MRFROMLONG(was);
}

// Only the field with the focus offers choices: the user is typing there.
MRESULT onSetChoices(HWND hwnd, EntryFieldWidget* field, USHORT cLines, const PCSZ* apszLines)
{
    QStringList lines;
    if (apszLines && focusWindow() == hwnd && field->isVisible())
        for (USHORT i = 0; i < cLines; ++i) lines << QString::fromUtf8(apszLines[i] ? apszLines[i] : "");
    if (lines.isEmpty()) {
        field->closeChoices();
        return MRFROMLONG(FALSE);
    }
    field->choices().setLines(lines);
    return MRFROMLONG(TRUE);
}

MRESULT onQueryChoiceText(EntryFieldWidget* field, SHORT sLine, SHORT cchMax, PSZ pszText)
{
    if (!pszText || cchMax <= 0) return MRFROMLONG(0);
    pszText[0] = '\0';
    const ChoiceList* list = field->openChoices();
    if (!list || sLine < 0 || sLine >= list->lineCount()) return MRFROMLONG(0);
    const std::string text = list->line(sLine).toUtf8().toStdString();
    const size_t cb = utf8PrefixLength(text, size_t(cchMax - 1));
    std::memcpy(pszText, text.data(), cb);
    pszText[cb] = '\0';
    return MRFROMLONG(cb);
}

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    EntryFieldWidget* field = entryFieldOf(hwnd);
    if (!field) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE:
        return onCreate(hwnd, field, mp1, mp2);
    case WM_SETFOCUS:
        return onSetFocus(hwnd, field, mp1, mp2);
    case EM_SETTEXTLIMIT:
        field->setTextLimit(SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case EM_SETSEL:
        field->setSelection(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) - SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case EM_QUERYCHANGED:
        return MRFROMLONG(field->takeChanged());
    case EM_QUERYREADONLY:
        return MRFROMLONG(field->isReadOnly());
    case EM_SETREADONLY:
        return onSetReadOnly(field, SHORT1FROMMP(mp1));
    case EM_SETCHOICES:
        return onSetChoices(hwnd, field, SHORT1FROMMP(mp1), static_cast<const PCSZ*>(PVOIDFROMMP(mp2)));
    case EM_QUERYCHOICECOUNT:
        return MRFROMLONG(field->openChoices() ? field->openChoices()->lineCount() : 0);
    case EM_QUERYCHOICETEXT:
        return onQueryChoiceText(field, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), static_cast<PSZ>(PVOIDFROMMP(mp2)));
    default:
        return defControlProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

QString cutToByteLimit(const QString& text, size_t cbLimit)
{
    size_t cb = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const char32_t c = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1))
                               : text.at(end).unicode();
        const size_t cbChar = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (cb + cbChar > cbLimit) break;
        cb += cbChar;
        end += c >= 0x10000 ? 2 : 1;
    }
    return text.left(end);
}

BOOL registerEntryFieldClass()
{
    return registerControlClass(WC_ENTRYFIELD, EntryFieldProc, 0, 0,
                                [](HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) -> QWidget* {
                                    return new EntryFieldWidget(hwnd, cs, parent);
                                });
}

}  // namespace pmwin
