#pragma once
// Pyrelle's document: the one project that is open.  It knows the project
// family and, for an audio project, owns the track list.  It is never read
// from or written to a file.  Making a new document runs the project
// chooser, unless the start choice is fixed already (m_bSkipChooser); a
// fixed choice is checked against the disc in the recorder first.

#include "afx/Afx.h"

class CTrackEntryList;

class CKVSDoc : public CDocument {
    DECLARE_DYNCREATE(CKVSDoc)
public:
    CKVSDoc();
    ~CKVSDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Leaving a project that could still be written asks first, except
    // right after a successful job and while the project is as it was
    // written.
    BOOL SaveModified() override;
    // The project was written: leaving it asks nothing until it changes.
    void MarkWritten() { m_bWritten = TRUE; }
    void ProjectChanged() { m_bWritten = FALSE; }
    BOOL IsWritten() const { return m_bWritten; }

    int m_nProjectFamily;  // 1 data, 2 MP3, 3 audio
    CTrackEntryList* m_pTrackList;

private:
    BOOL m_bWritten;
};
