// WC_SPINBUTTON: a numeric spin field between a lower and an upper limit,
// with its arrows (SPBS_MASTER). It tells its owner SPBN_CHANGE once for
// every change of the field's text, typed, spun or set by the program;
// SPBN_UPARROW / SPBN_DOWNARROW when the user spins (arrows, Up and Down
// keys, Page keys, the mouse wheel) and SPBN_ENDSPIN when the spinning ends;
// SPBN_SETFOCUS / SPBN_KILLFOCUS as it gains and loses the focus.
//
// The field may hold any text the user types (digits and "-" only with
// SPBS_NUMERICONLY); SPBM_QUERYVALUE judges it. Spinning wraps from one limit
// to the other, as PM's spin buttons are a ring of values.
//
// A screen reader reads the value, limits and step through Qt's own
// accessible spin box, which asks for them by property name.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>
#include <cstring>
#include <optional>
#include <string>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/controls/ControlSpinButton.h"

namespace pmwin {

std::optional<long long> parseSpinNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative || (i < text.size() && text[i] == '+')) ++i;
    const size_t firstDigit = i;
    long long magnitude = 0;
    constexpr long long saturated = 1LL << 40;  // far outside any LONG limit
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(saturated, magnitude * 10 + (text[i] - '0'));
    if (i == firstDigit) return std::nullopt;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return std::nullopt;
    return negative ? -magnitude : magnitude;
}

namespace {

Qt::Alignment alignmentOf(ULONG flStyle)
{
    switch (flStyle & SPBS_JUSTCENTER) {
    case SPBS_JUSTRIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case SPBS_JUSTCENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

enum class Reading { Valid, OutOfRange, Malformed };

class SpinButtonWidget : public QAbstractSpinBox, public ControlPeer {
    Q_OBJECT
    Q_PROPERTY(int value READ shownValue WRITE setValueFromReader)
    Q_PROPERTY(int minimum READ lower)
    Q_PROPERTY(int maximum READ upper)
    Q_PROPERTY(int stepSize READ step)

public:
    SpinButtonWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QAbstractSpinBox(parent), ControlPeer(hwnd, nullptr), style_(cs.flStyle)
    {
        // The field is judged by SPBM_QUERYVALUE, not by Qt as it is typed.
        setKeyboardTracking(false);
        setAccelerated(style_ & SPBS_FASTSPIN);
        setAlignment(alignmentOf(style_));
        setFrame(!(style_ & SPBS_NOBORDER));
        if (!(style_ & SPBS_MASTER)) setButtonSymbols(QAbstractSpinBox::NoButtons);
        lineEdit()->setReadOnly(style_ & SPBS_READONLY);
        applyFocusStyle(this, style_, true);
        connect(lineEdit(), &QLineEdit::textChanged, this, [this] { fieldChanged(); });
    }

    unsigned presParamUses() const override { return UseFont | UseForeground | UseBackground; }

    std::string pmText() const override { return lineEdit()->text().toUtf8().toStdString(); }
    void setPmText(const std::string& text) override
    {
        lineEdit()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }

    // SPBM_SETLIMITS: a valid number in the field becomes the value, which is
    // then moved inside the new limits.
    bool setLimits(LONG upper, LONG lower)
    {
        if (upper < lower) return false;
        lower_ = lower;
        upper_ = upper;
        if (const auto typed = parseSpinNumber(pmText())) current_ = LONG(std::clamp<long long>(*typed, lower_, upper_));
        current_ = std::clamp(current_, lower_, upper_);
        show(current_);
        return true;
    }

    // SPBM_SETCURRENTVALUE: a value outside the limits goes to the nearer one.
    void setCurrentValue(LONG value)
    {
        current_ = std::clamp(value, lower_, upper_);
        show(current_);
    }

    // SPBM_QUERYVALUE: TRUE when the field holds a number within the limits.
    // *value is that number, else the spin button's current value.
    bool queryValue(USHORT fsUpdate, LONG* value)
    {
        const auto typed = parseSpinNumber(pmText());
        const Reading reading = !typed                                  ? Reading::Malformed
                                : (*typed < lower_ || *typed > upper_) ? Reading::OutOfRange
                                                                        : Reading::Valid;
        if (reading == Reading::Valid && fsUpdate == SPBQ_DONOTUPDATE) {
            *value = LONG(*typed);
            return true;
        }
        if (reading == Reading::Valid) {
            current_ = LONG(*typed);
            showQuietly(current_);
        } else if (fsUpdate == SPBQ_ALWAYSUPDATE) {
            if (reading == Reading::OutOfRange) current_ = LONG(std::clamp<long long>(*typed, lower_, upper_));
            showQuietly(current_);
        }
        *value = current_;
        return reading == Reading::Valid;
    }

    // Spins from the field's value (as an always-updating query leaves it),
    // wrapping at the limits.
    void spin(long long steps, bool byUser)
    {
        if (steps == 0) return;
        if (byUser) notifyOwner(hwnd(), steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW);
        LONG ignored = 0;
        queryValue(SPBQ_ALWAYSUPDATE, &ignored);
        const long long span = (long long)upper_ - lower_ + 1;
        const long long offset = (((long long)current_ - lower_ + steps) % span + span) % span;
        current_ = LONG(lower_ + offset);
        show(current_);
        spinning_ = spinning_ || byUser;
    }

    void stepBy(int steps) override { spin(steps, true); }

    // The number the field shows when it holds one within the limits (typed
    // but not yet queried), else the current value.
    int shownValue() const
    {
        const auto typed = parseSpinNumber(pmText());
        return typed && *typed >= lower_ && *typed <= upper_ ? int(*typed) : current_;
    }

    // A value a screen reader sets goes inside the limits, as one the program sets.
    void setValueFromReader(int value) { setCurrentValue(LONG(value)); }

    int lower() const { return lower_; }
    int upper() const { return upper_; }
    static int step() { return 1; }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

    QValidator::State validate(QString& input, int&) const override
    {
        if (!(style_ & SPBS_NUMERICONLY)) return QValidator::Acceptable;
        const bool onlyDigits = std::all_of(input.cbegin(), input.cend(),
                                            [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); });
        return onlyDigits ? QValidator::Acceptable : QValidator::Invalid;
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        QAbstractSpinBox::keyReleaseEvent(event);
        if (!event->isAutoRepeat()) endSpin();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QAbstractSpinBox::mouseReleaseEvent(event);
        endSpin();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        QAbstractSpinBox::wheelEvent(event);
        endSpin();
    }

private:
    ULONG style_;
    LONG lower_ = std::numeric_limits<LONG>::min();
    LONG upper_ = std::numeric_limits<LONG>::max();
    LONG current_ = 0;
    bool quiet_ = false;
    bool spinning_ = false;
    std::optional<int> announced_;  // the value a screen reader was last told

    static QString textOf(LONG value) { return QString::number(value); }

    void show(LONG value)
    {
        const QString text = textOf(value);
        if (lineEdit()->text() != text) lineEdit()->setText(text);
    }

    // A query's own update is not told back to the owner, which may be
    // asking from its SPBN_CHANGE handler.
    void showQuietly(LONG value)
    {
        quiet_ = true;
        show(value);
        quiet_ = false;
    }

    void fieldChanged()
    {
        announceValue();
        if (!quiet_) notifyOwner(hwnd(), SPBN_CHANGE);
    }

    void announceValue()
    {
        const int value = shownValue();
        if (announced_ == value) return;
        announced_ = value;
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }

    void endSpin()
    {
        if (!spinning_) return;
        spinning_ = false;
        notifyOwner(hwnd(), SPBN_ENDSPIN);
    }
};

SpinButtonWidget* spinButtonOf(HWND hwnd)
{
    return dynamic_cast<SpinButtonWidget*>(widgetOf(hwnd));
}

// mp1 the storage (a LONG, or a text buffer of cb bytes), mp2 the buffer
// size and the update flags.
MRESULT onQueryValue(SpinButtonWidget* spin, MPARAM mp1, MPARAM mp2)
{
    const USHORT cb = SHORT1FROMMP(mp2);
    LONG value = 0;
    const bool valid = spin->queryValue(SHORT2FROMMP(mp2), &value);
    if (void* storage = PVOIDFROMMP(mp1)) {
        if (cb == 0) {
            std::memcpy(storage, &value, sizeof value);
        } else {
            const std::string text = spin->pmText();
            const size_t n = std::min<size_t>(text.size(), cb - 1);
            std::memcpy(storage, text.data(), n);
            static_cast<char*>(storage)[n] = '\0';
        }
    }
    return MRFROMLONG(valid);
}

MRESULT onSetFocus(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    notifyOwner(hwnd, SHORT1FROMMP(mp2) ? SPBN_SETFOCUS : SPBN_KILLFOCUS);
    return defControlProc(hwnd, WM_SETFOCUS, mp1, mp2);
}

MRESULT EXPENTRY SpinButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    SpinButtonWidget* spin = spinButtonOf(hwnd);
    if (!spin) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case SPBM_SETLIMITS:
        return MRFROMLONG(spin->setLimits(LONG(LONGFROMMP(mp1)), LONG(LONGFROMMP(mp2))));
    case SPBM_SETCURRENTVALUE:
        spin->setCurrentValue(LONG(LONGFROMMP(mp1)));
        return MRFROMLONG(TRUE);
    case SPBM_QUERYVALUE:
        return onQueryValue(spin, mp1, mp2);
    case SPBM_SPINUP:
        spin->spin((long long)LONGFROMMP(mp1), false);
        return MRFROMLONG(TRUE);
    case SPBM_SPINDOWN:
        spin->spin(-(long long)LONGFROMMP(mp1), false);
        return MRFROMLONG(TRUE);
    case WM_SETFOCUS:
        return onSetFocus(hwnd, mp1, mp2);
    default:
        return defControlProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

BOOL registerSpinButtonClass()
{
    return registerControlClass(WC_SPINBUTTON, SpinButtonProc, 0, 0,
                                [](HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) -> QWidget* {
                                    return new SpinButtonWidget(hwnd, cs, parent);
                                });
}

}  // namespace pmwin

#include "ControlSpinButton.moc"
