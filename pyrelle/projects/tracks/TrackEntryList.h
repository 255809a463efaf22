#pragma once
// The audio project's tracks as the document keeps them: one entry per
// track (its file, length, title and whether it has been prepared), in
// track order.  The UI thread changes the list; the audio workers read it
// while the UI waits for them.

#include "afx/Afx.h"
#include "afx/CArray.h"

#include <stddef.h>

struct TRACK_ENTRY {
    DWORD dwValue;          // kept with the entry, copied unchanged
    BYTE bMinutes;          // playing length
    BYTE bSeconds;          // 0..59
    BYTE bFrames;           // 0..74
    BYTE bPad;
    WCHAR wszPath[260];     // source file
    WCHAR wszTitle[260];    // title as shown in the track list
    int bPrepared;          // 1 once the track's file has been produced
};
static_assert(sizeof(TRACK_ENTRY) == 1052, "TRACK_ENTRY is 1052 bytes");
static_assert(offsetof(TRACK_ENTRY, wszPath) == 8, "wszPath");
static_assert(offsetof(TRACK_ENTRY, wszTitle) == 528, "wszTitle");
static_assert(offsetof(TRACK_ENTRY, bPrepared) == 1048, "bPrepared");

class CTrackEntryList {
public:
    CTrackEntryList() : m_nCount(0), m_nCurrent(-1) {}
    virtual ~CTrackEntryList() {}

    int GetCount() const { return m_nCount; }
    int GetCurrent() const { return m_nCurrent; }
    // Appends a copy; the new entry becomes the current one.
    int Add(const TRACK_ENTRY& entry);
    // Inserts a copy before an existing entry (never appends).
    void InsertAt(int index, const TRACK_ENTRY& entry);
    // Copies the entry at 0 <= index < GetCount() into *out.
    TRACK_ENTRY* GetAt(TRACK_ENTRY* out, int index) const;
    // The new count, or -1 for an index outside the list.
    int RemoveAt(int index);
    void RemoveAll();

private:
    CArray<TRACK_ENTRY, const TRACK_ENTRY&> m_entries;
    int m_nCount;
    int m_nCurrent;
};
