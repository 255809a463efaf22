#pragma once
// What a task's host gives it: the host's messages, its page bar and the
// two current values (the current task's index and its page's index).

#include <windows.h>

class CuTaskManager {
public:
    virtual ~CuTaskManager() {}
    // A message of the task numbered nTaskID to its host; the host answers
    // by writing through pData and by the value returned.
    virtual long SendTaskMessage(UINT nTaskID, UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) = 0;
    // Shows the pages of the current task again (their captions, the one
    // current, the enabled buttons).
    virtual void fnRefreshPageBar() = 0;
    // The host's current values: 0 the current task's index, 1 the index of
    // its current page.
    virtual int fnGetCurrentValue(int nWhich) = 0;
};
