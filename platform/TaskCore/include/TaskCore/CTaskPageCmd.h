#pragma once
// A page's command: what a task runs while a page of its own is current
// (going on, going back, the page becoming current and being left).

#include <windows.h>

class CuTaskOptionPage;

class CTaskPageCmd {
public:
    CTaskPageCmd(CuTaskOptionPage* pPage, UINT nPageID);
    virtual ~CTaskPageCmd();
    // TRUE when the move may happen.
    virtual BOOL GotoNextPage();
    virtual BOOL GotoPrevPage();
    virtual BOOL PageActivate();
    virtual BOOL PageDeactive();

    CuTaskOptionPage* fnGetPage() const { return m_pPage; }
    UINT fnGetPageID() const { return m_nPageID; }

protected:
    CuTaskOptionPage* m_pPage;
    UINT m_nPageID;
};
