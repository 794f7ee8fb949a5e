// A PM session per test with a window class that records what it is sent
// and lets a test answer messages of its choice.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/win/WinInternal.h"
#include "platform/win/pmext.h"
#include "platform/gpi/pmgpi.h"
#include "tests/support/PmSessionFixture.h"

struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Answers a message instead of the default procedure; returns true when it did.
using Answer = std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT&)>;

class CoreTest : public PmSessionFixture {
public:
    static inline std::vector<Received> received;
    static inline Answer answer;
    static inline const char* const recorderClass = "CoreRecorder";

protected:
    void SetUp() override
    {
        received.clear();
        answer = nullptr;
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, recorderClass, RecorderProc, CS_SIZEREDRAW, 8));
    }

    void TearDown() override
    {
        answer = nullptr;
        PmSessionFixture::TearDown();
    }

    HWND MakeWindow(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = WS_VISIBLE, ULONG id = 0)
    {
        return WinCreateWindow(parent, recorderClass, nullptr, style, x, y, cx, cy, parent, HWND_TOP, id, nullptr,
                               nullptr);
    }

    // The messages msg that hwnd received, in order.
    static std::vector<Received> Of(HWND hwnd, ULONG msg)
    {
        std::vector<Received> out;
        for (const Received& r : received)
            if (r.hwnd == hwnd && r.msg == msg) out.push_back(r);
        return out;
    }

    // The messages from first on that hwnd received, in order.
    static std::vector<ULONG> MessagesOf(HWND hwnd, ULONG first = 0)
    {
        std::vector<ULONG> out;
        for (const Received& r : received)
            if (r.hwnd == hwnd && r.msg >= first) out.push_back(r.msg);
        return out;
    }

    static void ProcessQtEvents()
    {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // What the window looks like now, with its children.
    static QImage Grab(HWND hwnd)
    {
        QWidget* w = pmwin::widgetOf(hwnd);
        return w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // The colour of PM pixel (x, y) of an image of a window cy pixels high.
    static QRgb PmPixel(const QImage& img, int x, int y) { return img.pixel(x, img.height() - 1 - y) & 0xFFFFFF; }

private:
    static MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        if (msg != WM_MOUSEMOVE) received.push_back({hwnd, msg, mp1, mp2});
        MRESULT r = 0;
        if (answer && answer(hwnd, msg, mp1, mp2, r)) return r;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
};

inline bool operator==(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

inline std::ostream& operator<<(std::ostream& os, const RECTL& r)
{
    return os << "{" << r.xLeft << "," << r.yBottom << "," << r.xRight << "," << r.yTop << "}";
}
