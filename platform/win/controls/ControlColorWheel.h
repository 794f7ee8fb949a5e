// What the colour wheel (ColorSelectClass) shares with its tests: the colour
// model behind the marker and where the wheel lays out its disc and bar.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "platform/os2def.h"

namespace pmwin {

// A colour as the wheel holds it: hue in degrees (0 … 360, red at 0, the
// disc's right), saturation and value 0 … 1. The wheel keeps these rather
// than RGB, so that a marker moved away and back ends where it started.
struct WheelHsv {
    double hue = 0;
    double saturation = 0;
    double value = 0;
};

// Takes 0x00RRGGBB and returns its hue, saturation and value; a grey keeps
// hueIfGrey, black saturation 0. The upper byte is ignored.
WheelHsv hsvFromRgb(ULONG rgb, double hueIfGrey);

// Takes a colour of the wheel and returns 0x00RRGGBB, each channel rounded
// to the nearest step; saturation and value outside 0 … 1 are held at the
// nearer end.
ULONG rgbFromHsv(const WheelHsv& hsv);

// Where a wheel of this size draws, in its widget's coordinates (top left
// origin, Qt's logical pixels): the disc of hue and saturation and the
// value bar to its right, both centred in the widget.
struct WheelLayout {
    QPointF centre;
    double radius = 0;
    QRectF bar;  // value 1 at the top, 0 at the bottom
};
WheelLayout wheelLayout(QSizeF size);

// The centre of the disc's marker and of the bar's marker for a colour.
QPointF discMarker(const WheelLayout& layout, const WheelHsv& hsv);
QPointF barMarker(const WheelLayout& layout, double value);

// The disc of hue and saturation at full value, radius device pixels across
// from its centre (which lies at the image's centre), antialiased at the
// rim; devicePixelRatio tells the painter its size in logical pixels.
QImage renderWheelDisc(double radiusDevice, double devicePixelRatio);

// Registers ColorSelectClass and forgets it again: the WPCONFIG library's
// start and stop.
BOOL registerColorWheelClass();
void forgetColorWheelClass();

}  // namespace pmwin
