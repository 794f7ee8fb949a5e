// A profile fixture whose tick reads a clock the test sets: fakeNowMs,
// put back to StartMs before each case.
#pragma once

#include "ProfileFixture.h"
#include "app/TickTimer.h"
#include "platform/win/pmext.h"

template <long long StartMs>
class FakeClockFixture : public ProfileFixture {
protected:
    static inline long long fakeNowMs = StartMs;

    void SetUp() override
    {
        ProfileFixture::SetUp();
        fakeNowMs = StartMs;
        SetTickClock([] { return fakeNowMs; });
    }

    void TearDown() override
    {
        SetTickClock(nullptr);
        WinUseSystemClock();
        ProfileFixture::TearDown();
    }
};
