#pragma once
// Shows the file being added in the busy indicator at most every few
// hundredths of a second: nobody reads thousands of paths a second, and
// each showing is a round trip to the window's thread.  A cancel is still
// seen within that time.

#include "BusyDialog.h"

class CBusyThrottle {
public:
    explicit CBusyThrottle(IBusyIndicator* busy) : m_pBusy(busy), m_dwLast(0), m_bFirst(TRUE) {}
    // TRUE when the user asked to cancel.
    BOOL Show(const char* text) {
        if (!m_pBusy) return FALSE;
        const DWORD now = ::GetTickCount();
        if (!m_bFirst && now - m_dwLast < kIntervalMs) return FALSE;
        m_bFirst = FALSE;
        m_dwLast = now;
        BOOL cancel = FALSE;
        m_pBusy->ShowText(text, &cancel);
        return cancel;
    }

private:
    enum : DWORD { kIntervalMs = 40 };
    IBusyIndicator* m_pBusy;
    DWORD m_dwLast;
    BOOL m_bFirst;
};
