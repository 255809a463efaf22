/*
 * Keeps track entries in an array, with a count refreshed after each change and a current index
 * that moves to an added or inserted entry; -1 means none.
 */
#include "TrackEntryList.h"

#include <string.h>

CTrackEntryList::CTrackEntryList() : nCount(0), nCurrent(-1) {}

CTrackEntryList::~CTrackEntryList() { m_entries.RemoveAll(); }

int CTrackEntryList::Add(const TRACK_ENTRY& entry) {
    const int index = (int)m_entries.Add(entry);
    nCount = (int)m_entries.GetSize();
    nCurrent = index;
    return index;
}

void CTrackEntryList::InsertAt(int index, const TRACK_ENTRY& entry) {
    // An index equal to the count is refused too, so appending goes through Add.
    if (index < 0 || nCount == 0 || index >= nCount) return;
    m_entries.InsertAt(index, entry);
    nCount = (int)m_entries.GetSize();
    nCurrent = index;
}

TRACK_ENTRY* CTrackEntryList::GetAt(TRACK_ENTRY* out, int index) const {
    memcpy(out, &m_entries[index], sizeof(TRACK_ENTRY));
    return out;
}

int CTrackEntryList::RemoveAt(int index) {
    if (index < 0 || nCount == 0 || index >= nCount) return -1;
    m_entries.RemoveAt(index);
    nCount = (int)m_entries.GetSize();
    // Keeps the same entry current when an earlier one goes: with 3 current, removing 1 makes it
    // 2.
    if (index < nCurrent) --nCurrent;
    return nCount;
}

void CTrackEntryList::RemoveAll() {
    m_entries.RemoveAll();
    nCount = 0;
    nCurrent = -1;
}
