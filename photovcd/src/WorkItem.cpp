/*
 * Stores folder and flag; deleting files is left to overrides.
 */
#include "WorkItem.h"

void CWorkItem::SetFolder(LPCSTR lpszFolder) { m_strBaseFolder = lpszFolder ? lpszFolder : ""; }

void CWorkItem::Invalidate(BOOL bInvalid) { m_bInvalid = bInvalid; }
