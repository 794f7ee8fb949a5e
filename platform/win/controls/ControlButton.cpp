// WC_BUTTON: push buttons (default, help, icon), check boxes and radio
// buttons. A push button tells its owner with WM_COMMAND (WM_HELP for a help
// button); check boxes and radio buttons with WM_CONTROL BN_CLICKED.
#include <QCheckBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <vector>

#include "platform/win/controls/ControlCommon.h"

namespace pmwin {

namespace {

constexpr ULONG BS_ICONSTYLES = BS_MINIICON | BS_ICON | BS_BITMAP;

ULONG primaryStyle(ULONG flStyle)
{
    return flStyle & BS_PRIMARYSTYLES;
}

// A "#n" text of an icon button names pointer n of the dialog's module.
QIcon iconFromText(HWND hwndParent, const std::string& text)
{
    const ULONG id = resourceIdFromText(text);
    if (!id) return {};
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, dialogModuleOf(hwndParent), id);
    if (!hptr) return {};
    QIcon icon = iconOf(hptr);
    WinDestroyPointer(hptr);
    return icon;
}

class PushButtonWidget : public QPushButton, public ControlPeer {
public:
    PushButtonWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QPushButton(parent), ControlPeer(hwnd, cs.pszText), style_(cs.flStyle), hwndParent_(cs.hwndParent)
    {
        setAutoDefault(false);
        setDefault(style_ & BS_DEFAULT);
        setFlat(style_ & BS_NOBORDER);
        if (style_ & BS_NOPOINTERFOCUS)
            setFocusPolicy((style_ & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
        else
            applyFocusStyle(this, style_, true);
        showText();
        connect(this, &QPushButton::clicked, this, [this] { tellOwner(); });
    }

    unsigned presParamUses() const override { return UseFont | UseForeground; }

    bool isPmDefault() const { return style_ & BS_DEFAULT; }
    void setPmDefault(bool fDefault)
    {
        style_ = fDefault ? style_ | BS_DEFAULT : style_ & ~ULONG(BS_DEFAULT);
        setDefault(fDefault);
    }

protected:
    void textChanged() override { showText(); }

    // Fusion outlines a focused button much as it does the default one; a
    // focus frame inside the button tells them apart. The style draws none
    // where the keyboard has not moved the focus.
    void paintEvent(QPaintEvent* e) override
    {
        QPushButton::paintEvent(e);
        if (!hasFocus()) return;
        QStylePainter painter(this);
        QStyleOptionButton button;
        initStyleOption(&button);
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(button);
        frame.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
        frame.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }

private:
    ULONG style_;
    HWND hwndParent_;

    void showText()
    {
        if (style_ & BS_ICONSTYLES) {
            const QIcon icon = iconFromText(hwndParent_, pmText());
            if (!icon.isNull()) {
                setIcon(icon);
                setText({});
                return;
            }
        }
        setText(qtMnemonicText(pmText()));
    }

    void tellOwner()
    {
        const HWND hwndOwner = WinQueryWindow(hwnd(), QW_OWNER);
        const USHORT id = WinQueryWindowUShort(hwnd(), QWS_ID);
        const MPARAM mp2 = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE);
        if (style_ & BS_HELP)
            WinPostMsg(hwndOwner, WM_HELP, MPFROMSHORT(id), mp2);
        else if (style_ & BS_SYSCOMMAND)
            WinSendMsg(hwndOwner, WM_SYSCOMMAND, MPFROMSHORT(id), mp2);
        else
            WinSendMsg(hwndOwner, WM_COMMAND, MPFROMSHORT(id), mp2);
    }
};

// A check box that toggles itself only with BS_AUTOCHECKBOX; a plain one
// reports the click and leaves the state to its owner.
class CheckBoxWidget : public QCheckBox, public ControlPeer {
public:
    CheckBoxWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QCheckBox(qtMnemonicText(cs.pszText ? cs.pszText : ""), parent),
          ControlPeer(hwnd, cs.pszText),
          automatic_(primaryStyle(cs.flStyle) == BS_AUTOCHECKBOX)
    {
        applyFocusStyle(this, cs.flStyle, true);
        connect(this, &QCheckBox::clicked, this, [this] { notifyOwner(this->hwnd(), BN_CLICKED); });
    }

protected:
    void textChanged() override { setText(qtMnemonicText(pmText())); }
    void nextCheckState() override
    {
        if (automatic_) QCheckBox::nextCheckState();
    }

private:
    bool automatic_;
};

// Radio buttons: BS_AUTORADIOBUTTON checks itself and clears the others of
// its group (the siblings from one WS_GROUP to the next).
class RadioWidget : public QRadioButton, public ControlPeer {
public:
    RadioWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QRadioButton(qtMnemonicText(cs.pszText ? cs.pszText : ""), parent),
          ControlPeer(hwnd, cs.pszText),
          automatic_(primaryStyle(cs.flStyle) == BS_AUTORADIOBUTTON)
    {
        setAutoExclusive(false);
        applyFocusStyle(this, cs.flStyle, true);
        connect(this, &QRadioButton::clicked, this, [this] { notifyOwner(this->hwnd(), BN_CLICKED); });
    }

protected:
    void textChanged() override { setText(qtMnemonicText(pmText())); }
    void nextCheckState() override
    {
        if (!automatic_) return;
        for (RadioWidget* other : groupMates())
            if (other != this) other->setChecked(false);
        setChecked(true);
    }

private:
    bool automatic_;

    static bool startsGroup(QObject* o)
    {
        auto* w = qobject_cast<QWidget*>(o);
        const HWND h = w ? windowOf(w) : NULLHANDLE;
        return h && (WinQueryWindowULong(h, QWL_STYLE) & WS_GROUP);
    }

    std::vector<RadioWidget*> groupMates()
    {
        std::vector<RadioWidget*> mates;
        if (!parentWidget()) return mates;
        const QObjectList& siblings = parentWidget()->children();
        const qsizetype self = siblings.indexOf(this);
        qsizetype first = self;
        while (first > 0 && !startsGroup(siblings[first])) --first;
        for (qsizetype i = first; i < siblings.size(); ++i) {
            if (i > first && startsGroup(siblings[i])) break;
            if (auto* radio = dynamic_cast<RadioWidget*>(siblings[i])) mates.push_back(radio);
        }
        return mates;
    }
};

QWidget* makeButton(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
{
    switch (primaryStyle(cs.flStyle)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return new CheckBoxWidget(hwnd, cs, parent);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return new RadioWidget(hwnd, cs, parent);
    default:
        return new PushButtonWidget(hwnd, cs, parent);
    }
}

// BM_SETCHECK's state: 0 off, 1 on, 2 indeterminate (check boxes only).
MRESULT setCheck(QAbstractButton* button, ULONG state)
{
    const ULONG previous = button->isChecked() ? 1 : 0;
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        const ULONG was = box->checkState() == Qt::PartiallyChecked ? 2 : previous;
        if (state == 2) box->setTristate(true);
        box->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        return MRFROMLONG(was);
    }
    if (button->isCheckable()) button->setChecked(state != 0);
    return MRFROMLONG(previous);
}

MRESULT queryCheck(const QAbstractButton* button)
{
    if (auto* box = qobject_cast<const QCheckBox*>(button))
        if (box->checkState() == Qt::PartiallyChecked) return MRFROMLONG(2);
    return MRFROMLONG(button->isCheckable() && button->isChecked() ? 1 : 0);
}

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto* button = dynamic_cast<QAbstractButton*>(widgetOf(hwnd));
    if (!button) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case BM_CLICK:
        if (button->isEnabled()) button->click();
        return 0;
    case BM_QUERYCHECK:
        return queryCheck(button);
    case BM_SETCHECK:
        return setCheck(button, SHORT1FROMMP(mp1));
    case BM_SETDEFAULT:
        if (auto* push = dynamic_cast<PushButtonWidget*>(button)) push->setPmDefault(SHORT1FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case BM_QUERYHILITE:
        return MRFROMLONG(button->isDown());
    case BM_SETHILITE: {
        const bool was = button->isDown();
        button->setDown(SHORT1FROMMP(mp1));
        return MRFROMLONG(was);
    }
    default:
        return defControlProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

bool isPushButton(HWND hwnd, bool* pfDefault)
{
    auto* push = dynamic_cast<PushButtonWidget*>(widgetOf(hwnd));
    if (pfDefault) *pfDefault = push && push->isPmDefault();
    return push != nullptr;
}

BOOL registerButtonClass()
{
    return registerControlClass(WC_BUTTON, ButtonProc, 0, 0, makeButton);
}

}  // namespace pmwin
