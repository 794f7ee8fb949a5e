// ColorSelectClass: the colour wheel that WPCONFIG.DLL brings. A disc of hue
// (the angle) and saturation (the distance from the centre) beside a bar of
// value, each with a marker at the current colour. A press or drag on the
// disc or the bar, or an arrow or page key, chooses a colour and tells the
// owner WM_COLORWHEELCHANGED (mp1 0x00RRGGBB); WM_COLORWHEELSETVAL sets the
// colour and tells no one.
#include "platform/win/controls/ControlColorWheel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/win/controls/ControlCommon.h"
#include "platform/win/WinText.h"

namespace pmwin {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double MARKER_RADIUS = 6;  // logical pixels
constexpr double GRAB_RADIUS = MARKER_RADIUS + 1;
constexpr double MARGIN = MARKER_RADIUS + 3;  // room for the marker's ring and the focus frame
constexpr double KEY_STEPS_PER_RADIUS = 24;
constexpr double VALUE_KEY_STEP = 1.0 / 32;

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double wrapHue(double hue)
{
    const double h = std::fmod(hue, 360.0);
    return h < 0 ? h + 360.0 : h;
}

// The channels of a colour of the wheel, each 0 … 1.
struct Channels {
    double red, green, blue;
};

Channels channelsOf(const WheelHsv& hsv)
{
    const double s = clamp01(hsv.saturation), v = clamp01(hsv.value);
    const double sector = wrapHue(hsv.hue) / 60.0;
    const int i = std::min(5, int(sector));
    const double f = sector - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

QColor qcolorOf(const WheelHsv& hsv)
{
    const Channels c = channelsOf(hsv);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue));
}

}  // namespace

WheelHsv hsvFromRgb(ULONG rgb, double hueIfGrey)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    WheelHsv hsv;
    hsv.value = max / 255.0;
    hsv.saturation = max == 0 ? 0 : double(max - min) / max;
    const double span = max - min;
    if (span == 0)
        hsv.hue = wrapHue(hueIfGrey);
    else if (max == r)
        hsv.hue = wrapHue(60.0 * (g - b) / span);
    else if (max == g)
        hsv.hue = 60.0 * (b - r) / span + 120.0;
    else
        hsv.hue = 60.0 * (r - g) / span + 240.0;
    return hsv;
}

ULONG rgbFromHsv(const WheelHsv& hsv)
{
    const Channels c = channelsOf(hsv);
    auto byte = [](double x) { return ULONG(std::lround(clamp01(x) * 255.0)); };
    return byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
}

WheelLayout wheelLayout(QSizeF size)
{
    const double height = std::max(0.0, size.height() - 2 * MARGIN);
    const double barWidth = std::clamp(height * 0.1, 10.0, 24.0);
    const double gap = std::max(2 * MARGIN, height * 0.08);
    const double diameter = std::max(2.0, std::min(height, size.width() - 2 * MARGIN - gap - barWidth));
    const double left = (size.width() - (diameter + gap + barWidth)) / 2;
    const double top = (size.height() - diameter) / 2;
    WheelLayout layout;
    layout.radius = diameter / 2;
    layout.centre = QPointF(left + layout.radius, top + layout.radius);
    layout.bar = QRectF(left + diameter + gap, top, barWidth, diameter);
    return layout;
}

QPointF discMarker(const WheelLayout& layout, const WheelHsv& hsv)
{
    const double angle = hsv.hue * kPi / 180.0;
    const double r = clamp01(hsv.saturation) * layout.radius;
    // Qt's y grows downwards; the hue turns counter-clockwise as on paper.
    return layout.centre + QPointF(r * std::cos(angle), -r * std::sin(angle));
}

QPointF barMarker(const WheelLayout& layout, double value)
{
    return QPointF(layout.bar.center().x(), layout.bar.bottom() - clamp01(value) * layout.bar.height());
}

QImage renderWheelDisc(double radiusDevice, double devicePixelRatio)
{
    const int side = std::max(1, int(std::ceil(2 * radiusDevice)) + 2);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double centre = side / 2.0;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre, dy = centre - (y + 0.5);
            const double d = std::hypot(dx, dy);
            // The part of the pixel inside the rim, for an edge without steps.
            const double coverage = clamp01(radiusDevice - d + 0.5);
            if (coverage <= 0) continue;
            WheelHsv hsv{std::atan2(dy, dx) * 180.0 / kPi, std::min(1.0, d / radiusDevice), 1.0};
            const Channels c = channelsOf(hsv);
            const auto premultiplied = [coverage](double x) { return int(std::lround(x * coverage * 255.0)); };
            line[x] = qRgba(premultiplied(c.red), premultiplied(c.green), premultiplied(c.blue),
                            int(std::lround(coverage * 255.0)));
        }
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

namespace {

enum class Grip { None, Disc, Bar };

class ColorWheelWidget : public QWidget, public ControlPeer {
public:
    ColorWheelWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent)
        : QWidget(parent), ControlPeer(hwnd, cs.pszText)
    {
        applyFocusStyle(this, cs.flStyle, true);
    }

    unsigned presParamUses() const override { return 0; }

    void setColour(ULONG rgb)
    {
        hsv_ = hsvFromRgb(rgb, hsv_.hue);
        update();
    }

    ULONG colour() const { return rgbFromHsv(hsv_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) p.setOpacity(0.45);
        const WheelLayout layout = wheelLayout(size());
        paintDisc(p, layout);
        paintBar(p, layout);
        paintMarker(p, discMarker(layout, hsv_), qcolorOf(hsv_));
        paintBarMarker(p, layout);
        if (hasFocus()) paintFocus(p, layout);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
        const WheelLayout layout = wheelLayout(size());
        const QPointF at = e->position();
        grip_ = gripAt(layout, at);
        if (grip_ == Grip::None) return QWidget::mousePressEvent(e);
        // A press on a marker takes hold of it where it is; elsewhere the
        // marker jumps to the pointer. The bar's marker spans the bar.
        QPointF offset = at - (grip_ == Grip::Disc ? discMarker(layout, hsv_) : barMarker(layout, hsv_.value));
        if (grip_ == Grip::Bar) offset.setX(0);
        const bool onMarker = std::hypot(offset.x(), offset.y()) <= GRAB_RADIUS;
        grabOffset_ = onMarker ? offset : QPointF();
        if (!onMarker) moveGrip(layout, at);
        tellOwner();
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (grip_ == Grip::None || !(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
        const ULONG before = rgbFromHsv(hsv_);
        moveGrip(wheelLayout(size()), e->position() - grabOffset_);
        if (rgbFromHsv(hsv_) != before) tellOwner();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) grip_ = Grip::None;
        QWidget::mouseReleaseEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(e);
        const WheelLayout layout = wheelLayout(size());
        const double step = std::max(1.0, layout.radius / KEY_STEPS_PER_RADIUS);
        const ULONG before = rgbFromHsv(hsv_);
        switch (e->key()) {
        case Qt::Key_Left: moveDiscMarker(layout, {-step, 0}); break;
        case Qt::Key_Right: moveDiscMarker(layout, {step, 0}); break;
        case Qt::Key_Up: moveDiscMarker(layout, {0, -step}); break;
        case Qt::Key_Down: moveDiscMarker(layout, {0, step}); break;
        case Qt::Key_PageUp: hsv_.value = clamp01(hsv_.value + VALUE_KEY_STEP); break;
        case Qt::Key_PageDown: hsv_.value = clamp01(hsv_.value - VALUE_KEY_STEP); break;
        default: return QWidget::keyPressEvent(e);
        }
        update();
        if (rgbFromHsv(hsv_) != before) tellOwner();
    }

    void focusInEvent(QFocusEvent* e) override
    {
        update();
        QWidget::focusInEvent(e);
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        update();
        QWidget::focusOutEvent(e);
    }

private:
    WheelHsv hsv_{0, 0, 1};
    Grip grip_ = Grip::None;
    QPointF grabOffset_;
    QImage disc_;  // drawn again only when the size or the scale changes
    double discRadius_ = 0;  // device pixels

    static Grip gripAt(const WheelLayout& layout, QPointF at)
    {
        const QPointF fromCentre = at - layout.centre;
        if (std::hypot(fromCentre.x(), fromCentre.y()) <= layout.radius + GRAB_RADIUS) return Grip::Disc;
        if (layout.bar.adjusted(-GRAB_RADIUS, -GRAB_RADIUS, GRAB_RADIUS, GRAB_RADIUS).contains(at)) return Grip::Bar;
        return Grip::None;
    }

    void moveGrip(const WheelLayout& layout, QPointF to)
    {
        if (grip_ == Grip::Disc)
            setDiscPoint(layout, to);
        else if (grip_ == Grip::Bar)
            hsv_.value = clamp01((layout.bar.bottom() - to.y()) / layout.bar.height());
        update();
    }

    // Beyond the rim the marker stays on it; within half a device pixel of
    // the centre it is grey whatever the hue.
    void setDiscPoint(const WheelLayout& layout, QPointF to)
    {
        const double dx = to.x() - layout.centre.x(), dy = layout.centre.y() - to.y();
        const double d = std::hypot(dx, dy);
        if (d * devicePixelRatioF() < 0.5) {
            hsv_.saturation = 0;
            return;
        }
        hsv_.hue = wrapHue(std::atan2(dy, dx) * 180.0 / kPi);
        hsv_.saturation = std::min(1.0, d / layout.radius);
    }

    void moveDiscMarker(const WheelLayout& layout, QPointF by)
    {
        setDiscPoint(layout, discMarker(layout, hsv_) + by);
    }

    void tellOwner()
    {
        WinSendMsg(WinQueryWindow(hwnd(), QW_OWNER), WM_COLORWHEELCHANGED, MPFROMLONG(rgbFromHsv(hsv_)),
                   MPFROMHWND(hwnd()));
    }

    // The disc is an image at the device's own resolution, placed on whole
    // device pixels, so it stays sharp at any scale.
    void paintDisc(QPainter& p, const WheelLayout& layout)
    {
        const double dpr = p.device()->devicePixelRatioF();
        const double radiusDevice = layout.radius * dpr;
        if (disc_.isNull() || disc_.devicePixelRatio() != dpr || discRadius_ != radiusDevice) {
            disc_ = renderWheelDisc(radiusDevice, dpr);
            discRadius_ = radiusDevice;
        }
        const double half = disc_.width() / 2.0;
        const QPointF origin(std::round(layout.centre.x() * dpr - half) / dpr,
                             std::round(layout.centre.y() * dpr - half) / dpr);
        p.drawImage(origin, disc_);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(layout.centre, layout.radius + 0.5, layout.radius + 0.5);
    }

    void paintBar(QPainter& p, const WheelLayout& layout)
    {
        QLinearGradient ramp(layout.bar.topLeft(), layout.bar.bottomLeft());
        ramp.setColorAt(0, qcolorOf({hsv_.hue, hsv_.saturation, 1}));
        ramp.setColorAt(1, Qt::black);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(ramp);
        p.drawRoundedRect(layout.bar, 3, 3);
    }

    // Filled with the chosen colour, value and all, as the disc shows only
    // full values; black around white reads on every colour of the disc.
    static void paintMarker(QPainter& p, QPointF at, const QColor& chosen)
    {
        p.setBrush(chosen);
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(at, MARKER_RADIUS, MARKER_RADIUS);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(at, MARKER_RADIUS, MARKER_RADIUS);
    }

    void paintBarMarker(QPainter& p, const WheelLayout& layout)
    {
        const QPointF at = barMarker(layout, hsv_.value);
        const QRectF handle(layout.bar.left() - 3, at.y() - 3, layout.bar.width() + 6, 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 3));
        p.drawRoundedRect(handle, 2, 2);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRoundedRect(handle, 2, 2);
    }

    void paintFocus(QPainter& p, const WheelLayout& layout)
    {
        const QRectF around = QRectF(layout.centre.x() - layout.radius, layout.bar.top(),
                                     layout.bar.right() - (layout.centre.x() - layout.radius), layout.bar.height())
                                  .adjusted(-MARGIN + 1.5, -MARGIN + 1.5, MARGIN - 1.5, MARGIN - 1.5);
        QPen pen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine);
        p.setOpacity(1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(around, 4, 4);
    }
};

// A colour chooser named by what its dialog chooses ("Background colour"),
// its colour said in the channels the dialog's spin buttons show.
class ColorWheelAccessible : public QAccessibleWidget {
public:
    explicit ColorWheelAccessible(ColorWheelWidget* wheel) : QAccessibleWidget(wheel, QAccessible::ColorChooser) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return valueText();
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty()) return QAccessibleWidget::text(t);
        const QWidget* dialog = widget()->window();
        if (dialog != widget() && !dialog->windowTitle().isEmpty()) return dialog->windowTitle();
        return QString::fromUtf8(translatedText(N_("Colour wheel")));
    }

private:
    QString valueText() const
    {
        const ULONG rgb = static_cast<ColorWheelWidget*>(widget())->colour();
        // TRANSLATORS: what a screen reader says of the colour wheel's colour; %1, %2 and %3 are 0 to 255
        return QString::fromUtf8(translatedText(N_("red %1, green %2, blue %3")))
            .arg((rgb >> 16) & 0xFF)
            .arg((rgb >> 8) & 0xFF)
            .arg(rgb & 0xFF);
    }
};

QAccessibleInterface* colorWheelAccessible(const QString&, QObject* object)
{
    auto* wheel = dynamic_cast<ColorWheelWidget*>(object);
    return wheel ? new ColorWheelAccessible(wheel) : nullptr;
}

ColorWheelWidget* wheelOf(HWND hwnd)
{
    return dynamic_cast<ColorWheelWidget*>(widgetOf(hwnd));
}

MRESULT EXPENTRY ColorWheelProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ColorWheelWidget* wheel = wheelOf(hwnd);
    if (!wheel) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_COLORWHEELSETVAL:
        wheel->setColour(LONGFROMMP(mp1));
        return MRFROMLONG(TRUE);
    default:
        return defControlProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

BOOL registerColorWheelClass()
{
    // Qt forgets its factories with its application, and installs one only once.
    QAccessible::installFactory(colorWheelAccessible);
    return registerControlClass(WC_COLORSELECT, ColorWheelProc, 0, 0,
                                [](HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) -> QWidget* {
                                    return new ColorWheelWidget(hwnd, cs, parent);
                                });
}

void forgetColorWheelClass()
{
    forgetControlClass(WC_COLORSELECT);
}

}  // namespace pmwin
