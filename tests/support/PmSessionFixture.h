// The PM session of a test's thread: the anchor block and its message queue,
// started for one test and given back after it, so that the next test starts
// a session of its own; and the loop that delivers what was posted.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/win/pmwin.h"

struct PmSession {
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;

    enum Queue { WithQueue, AnchorOnly };

    void StartSession(Queue queue = WithQueue)
    {
        hab = WinInitialize(0);
        ASSERT_TRUE(hab);
        if (queue == AnchorOnly) return;
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(hmq);
    }

    void EndSession()
    {
        if (hmq) WinDestroyMsgQueue(hmq);
        if (hab) WinTerminate(hab);
        hmq = NULLHANDLE;
        hab = NULLHANDLE;
    }

    // Dispatches what is queued now, stopping at WM_QUIT; the exit code it
    // carries, if it came.
    std::optional<LONG> QuitCode() const
    {
        QMSG q;
        while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
            if (q.msg == WM_QUIT) return LONGFROMMP(q.mp1);
            WinDispatchMsg(hab, &q);
        }
        return std::nullopt;
    }

    // Dispatches what is queued now; stops at WM_QUIT and says whether it came.
    BOOL Drain() const { return QuitCode().has_value(); }
};

// A test with a session of its own.
class PmSessionFixture : public ::testing::Test, protected PmSession {
protected:
    void SetUp() override { StartSession(); }
    void TearDown() override { EndSession(); }
};
