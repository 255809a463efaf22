#pragma once
// The audio project's tracks as the document keeps them: one entry per
// track in disc order, copied byte for byte wherever it goes.

#include "afx/Afx.h"
#include "afx/CArray.h"

#include <stddef.h>

struct TRACK_ENTRY {
    DWORD dwValue;            // kept with the entry, 0 for a new file
    BYTE bMinutes;            // playing length
    BYTE bSeconds;            // 0..59
    BYTE bFrames;             // 0..74, 75 a second
    BYTE bPad;
    WCHAR wszPath[260];       // source file
    WCHAR wszTitle[260];      // title as shown in the track list
    DWORD bPrepared;          // 1 once a preparation worker found the file usable
};
static_assert(sizeof(TRACK_ENTRY) == 1052, "TRACK_ENTRY is 1052 bytes");
static_assert(offsetof(TRACK_ENTRY, bMinutes) == 4, "length");
static_assert(offsetof(TRACK_ENTRY, wszPath) == 8, "path");
static_assert(offsetof(TRACK_ENTRY, wszTitle) == 528, "title");
static_assert(offsetof(TRACK_ENTRY, bPrepared) == 1048, "prepared flag");

class CTrackEntryList {
public:
    CTrackEntryList();
    virtual ~CTrackEntryList();

    int GetCount() const { return nCount; }
    // Appends a copy; the new entry becomes current.  Its index.
    int Add(const TRACK_ENTRY& entry);
    // Inserts before an existing entry (never appends); nothing for an
    // index outside 0..count-1.
    void InsertAt(int index, const TRACK_ENTRY& entry);
    TRACK_ENTRY* GetAt(TRACK_ENTRY* out, int index) const;
    // The new count, or -1 for an index outside the list.
    int RemoveAt(int index);
    void RemoveAll();

    CArray<TRACK_ENTRY, const TRACK_ENTRY&> m_entries;
    int nCount;
    int nCurrent;
};
