// A presentation space: the drawing target (a window's widget during its
// paint event, or a scratch image), the clip region and the GPI attributes.
// Private to the platform; the text and font calls add their state through
// the extension slot.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <map>
#include <memory>

#include "platform/gpi/pmgpi.h"
#include "platform/win/pmwin.h"

namespace pmwin {

struct PresSpaceExtension {
    virtual ~PresSpaceExtension() = default;
};

struct PresSpace {
    HPS hps = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
    bool onWidget = false;  // WinBeginPaint inside the widget's paint event
    std::unique_ptr<QImage> scratch;
    std::unique_ptr<QPainter> painter;
    LONG width = 0, height = 0;  // the window's size; PM y flips against height
    QRegion clip;                // in Qt coordinates of the target

    bool rgbMode = false;  // GpiCreateLogColorTable(LCOL_RESET, LCOLF_RGB)
    std::map<LONG, LONG> logColors;  // index -> RGB loaded with LCOLF_CONSECRGB / LCOLF_INDRGB
    LONG color = CLR_DEFAULT;
    LONG lineType = LINETYPE_DEFAULT;
    unsigned patternPhase = 0;  // where the line pattern goes on
    POINTL position = {0, 0};
    ARCPARAMS arcParams = {1, 1, 0, 0};
    bool inArea = false;        // between GpiBeginArea and GpiEndArea
    ULONG areaOptions = 0;      // BA_*
    QPainterPath area;          // the figures so far, in the target's Qt coordinates

    std::unique_ptr<PresSpaceExtension> text;  // fonts and character attributes
};

// A new space for drawing on hwnd, cx by cy pixels; it draws once the
// caller gives it a painter.
PresSpace* newPresSpace(HWND hwnd, LONG cx, LONG cy);
void freePresSpace(HPS hps);
void freeAllPresSpaces();
PresSpace* findPresSpace(HPS hps);
// RGB of a colour as this space reads it (RGB or index mode); false if invalid.
bool resolveColor(const PresSpace* ps, LONG color, QColor& out);
// A PM pixel (origin bottom left) and a PM rectangle (right and top
// exclusive) in the target's Qt coordinates.
QPoint toQt(const PresSpace* ps, LONG x, LONG y);
QRect toQt(const PresSpace* ps, const RECTL& rcl);
// A PM point with fractions, a pixel's centre at whole numbers, in the
// target's Qt coordinates: for shapes drawn antialiased.
QPointF toQtF(const PresSpace* ps, double x, double y);
// Applies ps->clip to the painter.
void applyClip(PresSpace* ps);

}  // namespace pmwin
