#pragma once
// The data project's explorer: the folder tree beside the data list, with
// files dropped from the shell added on the add-files worker behind the
// busy dialog.  The MP3 explorer derives from it.

#include "LayoutBrowseFrame.h"

class CExtFilter;

class CDataBrowseFrm : public CPYBrowseFrm {
    DECLARE_DYNCREATE(CDataBrowseFrm)
public:
    int AddDroppedFiles(HDROP drop, ILayoutFolder* target) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The pane classes of the splitter and the extensions a drop accepts
    // (NULL: every file).
    virtual const CRuntimeClass* TreeClass() const;
    virtual const CRuntimeClass* ListClass() const;
    virtual void* DropExtensions() { return NULL; }
};

// Runs an add-files worker with its request behind a busy dialog over the
// main window: the busy indicator goes into *busySlot first.  FALSE when
// the dialog could not be made (508 when it could not be allocated).
BOOL gfnRunAddWorker(AFX_THREADPROC proc, void* request, struct IBusyIndicator** busySlot);
