// The host's window record.

#include "SharedWndData/SharedWndData.h"

namespace {
// Volatile makes each call reread the pointer; it adds no locking.
CWndDataType* volatile g_pData = nullptr;
}

CWndDataType* GetCWndDataType() { return g_pData; }

void SetCWndDataType(CWndDataType* pData) { g_pData = pData; }
