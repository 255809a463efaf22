// A page's command: the base lets every move happen.

#include "TaskCore/CTaskPageCmd.h"

CTaskPageCmd::CTaskPageCmd(CuTaskOptionPage* pPage, UINT nPageID) : m_pPage(pPage), m_nPageID(nPageID) {}
CTaskPageCmd::~CTaskPageCmd() {}
BOOL CTaskPageCmd::GotoNextPage() { return TRUE; }
BOOL CTaskPageCmd::GotoPrevPage() { return TRUE; }
BOOL CTaskPageCmd::PageActivate() { return TRUE; }
BOOL CTaskPageCmd::PageDeactive() { return TRUE; }
