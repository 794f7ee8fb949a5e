// Rectangle arithmetic. Rectangles include their left and bottom edges and
// exclude their right and top edges.
#include <algorithm>

#include "platform/win/pmwin.h"

BOOL WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop)
{
    if (!prcl) return FALSE;
    *prcl = RECTL{xLeft, yBottom, xRight, yTop};
    return TRUE;
}

BOOL WinPtInRect(HAB, const RECTL* prcl, const POINTL* pptl)
{
    if (!prcl || !pptl) return FALSE;
    return pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom && pptl->y < prcl->yTop;
}

BOOL WinIsRectEmpty(HAB, const RECTL* prcl)
{
    return !prcl || prcl->xRight <= prcl->xLeft || prcl->yTop <= prcl->yBottom;
}

BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2)
{
    if (!prclDst || !prclSrc1 || !prclSrc2) return FALSE;
    RECTL r = {std::max(prclSrc1->xLeft, prclSrc2->xLeft), std::max(prclSrc1->yBottom, prclSrc2->yBottom),
               std::min(prclSrc1->xRight, prclSrc2->xRight), std::min(prclSrc1->yTop, prclSrc2->yTop)};
    if (WinIsRectEmpty(hab, &r)) {
        *prclDst = RECTL{0, 0, 0, 0};
        return FALSE;
    }
    *prclDst = r;
    return TRUE;
}

BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2)
{
    if (!prclDst || !prclSrc1 || !prclSrc2) return FALSE;
    bool empty1 = WinIsRectEmpty(hab, prclSrc1), empty2 = WinIsRectEmpty(hab, prclSrc2);
    if (empty1 && empty2) {
        *prclDst = RECTL{0, 0, 0, 0};
        return FALSE;
    }
    if (empty1 || empty2) {
        *prclDst = empty1 ? *prclSrc2 : *prclSrc1;
        return TRUE;
    }
    *prclDst = RECTL{std::min(prclSrc1->xLeft, prclSrc2->xLeft), std::min(prclSrc1->yBottom, prclSrc2->yBottom),
                     std::max(prclSrc1->xRight, prclSrc2->xRight), std::max(prclSrc1->yTop, prclSrc2->yTop)};
    return TRUE;
}

BOOL WinInflateRect(HAB, PRECTL prcl, LONG cx, LONG cy)
{
    if (!prcl) return FALSE;
    prcl->xLeft -= cx;
    prcl->xRight += cx;
    prcl->yBottom -= cy;
    prcl->yTop += cy;
    return TRUE;
}

BOOL WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy)
{
    if (!prcl) return FALSE;
    prcl->xLeft += cx;
    prcl->xRight += cx;
    prcl->yBottom += cy;
    prcl->yTop += cy;
    return TRUE;
}

BOOL WinEqualRect(HAB, const RECTL* prcl1, const RECTL* prcl2)
{
    if (!prcl1 || !prcl2) return FALSE;
    return prcl1->xLeft == prcl2->xLeft && prcl1->yBottom == prcl2->yBottom && prcl1->xRight == prcl2->xRight &&
           prcl1->yTop == prcl2->yTop;
}
