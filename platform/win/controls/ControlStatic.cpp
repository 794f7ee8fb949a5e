// WC_STATIC: text, group box (or, empty and low, a horizontal rule), icon,
// and the filled and outlined rectangles. Static text takes the colours and
// faces dropped from the desktop's palettes.
//
// The widget is a QLabel only so that Qt's accessibility takes a static text
// for a label and the control it labels (its buddy) for labelled by it; it
// paints itself and keeps QLabel's own text empty, so QLabel adds no
// shortcut of its own.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QDropEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QWidget>

#include "platform/win/WinWidget.h"
#include "platform/win/controls/ControlCommon.h"
#include "platform/win/controls/PaletteDrop.h"

namespace pmwin {

namespace {

constexpr ULONG SS_TYPEMASK = 0x001F;

Qt::Alignment alignmentOf(ULONG flStyle)
{
    Qt::Alignment align = Qt::AlignLeft;
    if (flStyle & DT_CENTER)
        align = Qt::AlignHCenter;
    else if (flStyle & DT_RIGHT)
        align = Qt::AlignRight;
    if (flStyle & DT_VCENTER)
        align |= Qt::AlignVCenter;
    else if (flStyle & DT_BOTTOM)
        align |= Qt::AlignBottom;
    else
        align |= Qt::AlignTop;
    return align;
}

// A label's text as the name of what it labels: "~Time zone:" is "Time zone".
QString fieldNameOf(const QString& labelText)
{
    QString name = labelText.trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
}

// Q_OBJECT gives it a class name of its own, so that staticAccessible is
// asked before Qt's factory takes it for a plain label.
class StaticWidget : public QLabel, public ControlPeer {
    Q_OBJECT

public:
    StaticWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QLabel(parent), ControlPeer(hwnd, cs.pszText), style_(cs.flStyle)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, type() == SS_GROUPBOX);
        setAcceptDrops(type() == SS_TEXT);
        applyFocusStyle(this, cs.flStyle, false);
        if (type() == SS_ICON) loadIcon(dialogModuleOf(cs.hwndParent));
        updateMnemonic();
        updateAccessibleNames();
    }

    ULONG type() const { return style_ & SS_TYPEMASK; }

    unsigned presParamUses() const override
    {
        return type() == SS_TEXT ? UseFont | UseForeground | UseBackground : UseFont | UseForeground;
    }

    HPOINTER icon() const { return icon_; }

    // An icon given by handle belongs to the caller; one named by "#n" to us.
    void setIcon(HPOINTER hptr, bool owned)
    {
        releaseIcon();
        icon_ = hptr;
        ownsIcon_ = owned;
        update();
    }

    void releaseIcon()
    {
        if (ownsIcon_ && icon_) WinDestroyPointer(icon_);
        icon_ = NULLHANDLE;
        ownsIcon_ = false;
    }

    void labelFor(QWidget* control)
    {
        setBuddy(control);
        updateAccessibleNames();
    }

    // What a screen reader reads: the text as shown, without the mnemonic.
    QString readableText() const
    {
        if (type() != SS_TEXT && type() != SS_GROUPBOX) return {};
        const QString shown = type() == SS_GROUPBOX ? qtMnemonicText(pmText()) : displayText();
        if (type() == SS_TEXT && !(style_ & DT_MNEMONIC)) return shown;
        QString text;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == QLatin1Char('&') && ++i == shown.size()) break;  // "&&" is a "&"
            text += shown[i];
        }
        return text;
    }

protected:
    void textChanged() override
    {
        if (type() == SS_ICON) loadIcon(dialogModuleOf(hwnd()));
        updateMnemonic();
        updateAccessibleNames();
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        switch (type()) {
        case SS_TEXT: paintText(p); break;
        case SS_GROUPBOX: paintGroupBox(p); break;
        case SS_ICON: paintIcon(p); break;
        case SS_FGNDRECT: p.fillRect(rect(), palette().color(QPalette::WindowText)); break;
        case SS_HALFTONERECT: p.fillRect(rect(), halftone()); break;
        case SS_BKGNDRECT: p.fillRect(rect(), palette().color(QPalette::Window)); break;
        case SS_FGNDFRAME: paintFrame(p, palette().color(QPalette::WindowText)); break;
        case SS_HALFTONEFRAME: paintFrame(p, halftone()); break;
        case SS_BKGNDFRAME: paintFrame(p, palette().color(QPalette::Window)); break;
        default: break;
        }
    }

    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (isPaletteDrag(hwnd(), e->mimeData())) e->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (isPaletteDrag(hwnd(), e->mimeData())) e->acceptProposedAction();
    }

    void dropEvent(QDropEvent* e) override
    {
        if (acceptPaletteDrop(hwnd(), e->mimeData())) e->acceptProposedAction();
    }

private:
    ULONG style_;
    HPOINTER icon_ = NULLHANDLE;
    bool ownsIcon_ = false;
    QPointer<QShortcut> mnemonic_;

    // A label's mnemonic moves the focus to the control it names: the next
    // one that takes the focus.
    void updateMnemonic()
    {
        delete mnemonic_.data();
        if (type() != SS_TEXT || !(style_ & DT_MNEMONIC)) return;
        const QKeySequence key = QKeySequence::mnemonic(qtMnemonicText(pmText()));
        if (key.isEmpty()) return;
        mnemonic_ = new QShortcut(key, this);
        mnemonic_->setContext(Qt::WindowShortcut);
        connect(mnemonic_, &QShortcut::activated, this, [this] { focusLabelledControl(); });
    }

    void updateAccessibleNames()
    {
        const QString text = readableText();
        if (accessibleName() != text) setAccessibleName(text);
        if (QWidget* control = buddy(); control && control->accessibleName() != fieldNameOf(text))
            control->setAccessibleName(fieldNameOf(text));
    }

    // To the control it labels, else to the next one that takes the focus.
    void focusLabelledControl()
    {
        if (QWidget* control = buddy()) {
            if (control->isVisible() && control->isEnabled()) focusAndClick(control);
            return;
        }
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (w->window() != window() || !w->isVisible() || !w->isEnabled()) continue;
            if (!(w->focusPolicy() & Qt::TabFocus)) continue;
            focusAndClick(w);
            return;
        }
    }

    // A check box or radio button is also clicked, as by its own mnemonic.
    static void focusAndClick(QWidget* control)
    {
        const HWND hwnd = windowOf(control);
        if (!hwnd) return;
        focusTabStop(hwnd, true);
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
            WinSendMsg(hwnd, BM_CLICK, MPFROMSHORT(FALSE), MPVOID);
    }

    void loadIcon(HMODULE hmod)
    {
        const ULONG id = resourceIdFromText(pmText());
        setIcon(id ? WinLoadPointer(HWND_DESKTOP, hmod, id) : NULLHANDLE, true);
    }

    QColor halftone() const
    {
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(0.5);
        return c;
    }

    QString displayText() const
    {
        if (style_ & DT_MNEMONIC) return qtMnemonicText(pmText());
        return QString::fromUtf8(pmText().c_str());
    }

    // An empty text with a colour of its own is a colour well: outlined, so
    // that a colour like the page's around it still shows where it is.
    bool isColourWell() const
    {
        LONG clr = 0;
        ULONG found = 0;
        return pmText().empty() &&
               WinQueryPresParam(hwnd(), PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &found, sizeof clr, &clr,
                                 QPF_NOINHERIT) > 0;
    }

    void paintText(QPainter& p)
    {
        if (isColourWell()) paintFrame(p, palette().color(QPalette::Dark));
        int flags = int(alignmentOf(style_));
        if (style_ & DT_WORDBREAK) flags |= Qt::TextWordWrap;
        if (style_ & DT_MNEMONIC) flags |= Qt::TextShowMnemonic;
        style()->drawItemText(&p, rect(), flags, palette(), isEnabled(), displayText(), QPalette::WindowText);
    }

    // As PM draws it: an etched frame whose top line runs through the
    // middle of the title, so that what a template puts below the title
    // lies inside. The desktop's style would put the line below the title,
    // across the first row of a template made for PM.
    void paintGroupBox(QPainter& p)
    {
        const QString title = qtMnemonicText(pmText());
        const int lineHeight = fontMetrics().height();
        const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
        if (title.isEmpty() && height() < lineHeight) {
            // A low empty group box is two close lines: a rule.
            const int y = height() / 2;
            p.setPen(dark);
            p.drawLine(0, y - 1, width() - 1, y - 1);
            p.setPen(light);
            p.drawLine(0, y, width() - 1, y);
            return;
        }
        const int pad = fontMetrics().averageCharWidth() / 2;
        const int indent = 2 * fontMetrics().averageCharWidth();
        QRect label;
        if (!title.isEmpty()) {
            label = QRect(indent, 0, fontMetrics().horizontalAdvance(readableText()) + 2 * pad, lineHeight);
            label = label.intersected(rect().adjusted(indent, 0, -indent, 0));
        }
        // Etched: a dark rectangle and a light one a pixel further in, their
        // top lines open where the title stands.
        const int top = title.isEmpty() ? 0 : lineHeight / 2;
        auto outline = [&](const QColor& colour, int d) {
            p.setPen(colour);
            const int l = d, t = top + d, r = width() - 2 + d, b = height() - 2 + d;
            p.drawLine(l, t, l, b);
            p.drawLine(l, b, r, b);
            p.drawLine(r, b, r, t);
            if (label.isEmpty()) {
                p.drawLine(l, t, r, t);
                return;
            }
            p.drawLine(l, t, label.left() - 1, t);
            p.drawLine(label.right() + 1, t, r, t);
        };
        outline(dark, 0);
        outline(light, 1);
        if (label.isEmpty()) return;
        style()->drawItemText(&p, label.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              palette(), isEnabled(), title, QPalette::WindowText);
    }

    void paintIcon(QPainter& p)
    {
        if (!icon_) return;
        const QSize size(WinQuerySysValue(HWND_DESKTOP, SV_CXICON), WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        iconOf(icon_).paint(&p, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

    // The edges are filled: at a scale such as 1.5 a one-pixel line on the
    // widget's edge can fall on the device pixel just outside it.
    void paintFrame(QPainter& p, const QColor& color)
    {
        const QRect r = rect();
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
    }
};

StaticWidget* staticOf(HWND hwnd)
{
    return dynamic_cast<StaticWidget*>(widgetOf(hwnd));
}

// Qt's widget interface takes any QLabel for static text, whatever role it
// was given.
class StaticAccessible : public QAccessibleWidget {
public:
    StaticAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role), role_(role) {}
    QAccessible::Role role() const override { return role_; }

private:
    QAccessible::Role role_;
};

// Static text is Qt's label as it stands; a group box names its group and an
// icon is a picture.
QAccessibleInterface* staticAccessible(const QString&, QObject* object)
{
    auto* w = dynamic_cast<StaticWidget*>(object);
    if (!w) return nullptr;
    switch (w->type()) {
    case SS_GROUPBOX: return new StaticAccessible(w, QAccessible::Grouping);
    case SS_ICON: return new StaticAccessible(w, QAccessible::Graphic);
    default: return nullptr;
    }
}

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    StaticWidget* w = staticOf(hwnd);
    if (!w) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case SM_SETHANDLE:
        w->setIcon(HPOINTER(LONGFROMMP(mp1)), false);
        return MRFROMLONG(TRUE);
    case SM_QUERYHANDLE:
        return MRFROMLONG(w->icon());
    case WM_DESTROY:
        w->releaseIcon();
        return defControlProc(hwnd, msg, mp1, mp2);
    default:
        return defControlProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

void setStaticLabelFor(HWND hwndLabel, HWND hwndControl)
{
    StaticWidget* label = staticOf(hwndLabel);
    QWidget* control = widgetOf(hwndControl);
    if (!label || !control) return;
    // A combo box's drop-down list is what takes the focus and is read.
    label->labelFor(control->focusProxy() ? control->focusProxy() : control);
}

BOOL registerStaticClass()
{
    // Qt forgets its factories with its application, and installs one only once.
    QAccessible::installFactory(staticAccessible);
    return registerControlClass(WC_STATIC, StaticProc, 0, 0,
                                [](HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) -> QWidget* {
                                    return new StaticWidget(hwnd, cs, parent);
                                });
}

}  // namespace pmwin

#include "ControlStatic.moc"
