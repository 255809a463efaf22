#pragma once
// A data source for the OLE clipboard and drag and drop: an IDataObject of
// our own that offers global memory blocks, either cached at once
// (CacheGlobalData) or rendered when a reader asks (DelayRenderData and
// OnRenderGlobalData).  Made on the heap for the clipboard (the clipboard
// holds the last reference and deletes it) or on the stack for a drag.

#include "afx/AfxDefs.h"
#include <ole2.h>

// The effects of a drag (DROPEFFECT_* of the system headers).
typedef DWORD DROPEFFECT;

#include <vector>

class COleDataSource {
public:
    COleDataSource();
    virtual ~COleDataSource();

    // The block is owned by the source from here on.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = NULL);
    // The format is offered; OnRenderGlobalData makes the block on demand.
    void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
    // Puts the source on the clipboard; the clipboard then owns it (a heap
    // object only).  FALSE when the system refuses.
    BOOL SetClipboard();
    // A modal drag of the offered data; the effect the target chose
    // (DROPEFFECT_NONE when the drag was cancelled).
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // Empties the clipboard, whatever source is on it.
    static void FlushClipboard();

    // The object's IDataObject (no reference added).
    IDataObject* GetDataObject();

protected:
    // A block for a delayed format; FALSE when there is none.
    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);

private:
    struct Entry {
        FORMATETC fmt;
        HGLOBAL hGlobal;  // NULL for a delayed format
    };
    class XDataObject;
    friend class XDataObject;
    const Entry* Find(const FORMATETC* fmt) const;
    void Add(CLIPFORMAT cf, HGLOBAL h, LPFORMATETC fmt);

    std::vector<Entry> m_entries;
    XDataObject* m_pObject;
    bool m_onHeapClipboard;
};
