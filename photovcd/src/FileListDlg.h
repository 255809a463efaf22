#pragma once
// The files a PC picture disc will receive, listed before it is written;
// Cancel stops the run.

#include <afx/Afx.h>

class CFileListDlg : public CDialog {
public:
    explicit CFileListDlg(CWnd* pParent = nullptr);
    void SetFiles(const CStringArray& files);

protected:
    BOOL OnInitDialog() override;

private:
    CStringArray m_files;
};
