/*
 * Keeps a cached count and a current index beside the track array; the count is refreshed after
 * each change, and the bounds checks of InsertAt and RemoveAt rely on it.
 */
#include "TrackEntryList.h"

#include <string.h>

int CTrackEntryList::Add(const TRACK_ENTRY& entry) {
    const int index = (int)m_entries.Add(entry);
    m_nCurrent = index;
    m_nCount = (int)m_entries.GetSize();
    return index;
}

void CTrackEntryList::InsertAt(int index, const TRACK_ENTRY& entry) {
    if (index < 0 || m_nCount == 0 || index >= m_nCount) return;
    m_entries.InsertAt(index, entry);
    m_nCurrent = index;
    m_nCount = (int)m_entries.GetSize();
}

TRACK_ENTRY* CTrackEntryList::GetAt(TRACK_ENTRY* out, int index) const {
    memcpy(out, &m_entries.GetAt(index), sizeof(TRACK_ENTRY));
    return out;
}

int CTrackEntryList::RemoveAt(int index) {
    if (index < 0 || m_nCount == 0 || index >= m_nCount) return -1;
    m_entries.RemoveAt(index);
    // With entry 3 current, removing entry 1 makes it 2, still the same track.
    if (index < m_nCurrent) --m_nCurrent;
    m_nCount = (int)m_entries.GetSize();
    return m_nCount;
}

void CTrackEntryList::RemoveAll() {
    m_entries.RemoveAll();
    m_nCount = 0;
    m_nCurrent = -1;
}
