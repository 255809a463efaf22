#pragma once
// The file list of the MP3 project: the data list with each file's playing
// length in the third column, the preview commands' states and a menu of
// its own.

#include "DataBrowseBws.h"

class CMP3BrowseBws : public CDataBrowseBws {
    DECLARE_DYNCREATE(CMP3BrowseBws)
public:
    UINT GetEditCommandState() override;
    // Exactly one row selected: an MP3 file whose length is known.
    BOOL HasPlayableSelection();
    // The one selected row's record when it is a file with an MP3 name.
    MP3_ROW_RECORD* SelectedMp3Record();

protected:
    LAYOUT_ROW_COMMON* NewRecord() override;
    void DeleteRecord(LAYOUT_ROW_COMMON* record) override;
    void ClearRecord(LAYOUT_ROW_COMMON* record) override;
    char* ThirdTextBuffer(LAYOUT_ROW_COMMON* record) override;
    void ComputeThirdText(LAYOUT_ROW_COMMON* record) override;
    UINT ThirdColumnHeading() override;
    afx_msg void OnListRightClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
