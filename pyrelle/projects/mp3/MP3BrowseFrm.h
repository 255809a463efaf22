#pragma once
// The MP3 project's explorer: the data explorer over the MP3 tree and list,
// accepting only MP3 files from drops, and telling the page of every
// selection change in the list (a playing preview then stops).

#include "DataBrowseFrm.h"

class CMP3BrowseFrm : public CDataBrowseFrm {
    DECLARE_DYNCREATE(CMP3BrowseFrm)
public:
    // The extension list of every add operation of the MP3 project.
    static CStringArray* Mp3Extensions();

protected:
    const CRuntimeClass* TreeClass() const override;
    const CRuntimeClass* ListClass() const override;
    void* DropExtensions() override { return Mp3Extensions(); }
    afx_msg LRESULT OnListSelChange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
