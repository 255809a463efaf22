#pragma once
// The burn manager's texts: its resource library BurnManagerRes.dll (beside
// BurnManager.dll) and, for status and failure ids, the engine's own texts.

#include <windows.h>

namespace burnmgr {

// The text of a string id (ids below 20001 are looked up at id + 30001 in
// the resource library, then as the engine's id); a negative result when
// there is none.
HRESULT LoadBurnText(UINT id, char* buffer, int size);
// The text of a job's result or message value: a string id, or an HRESULT
// (the engine's text for its failures, else the system's).
void DescribeValue(long value, char* buffer, int size);

}  // namespace burnmgr
