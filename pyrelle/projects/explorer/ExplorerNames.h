#pragma once
// What the list and the tree share: the check of a name typed into a label,
// and the drop target that hands drags to its view.

#include "afx/Afx.h"
#include "afx/COleDropTarget.h"

#include <engine/EngineInterfaces.h>

// The text of a finished label edit trimmed; 0 when it may be used, else
// the id of the message that says why not.
UINT gfnCheckLayoutName(CString* name);
// Shows the message of gfnCheckLayoutName's answer.
void gfnShowLayoutNameProblem(UINT textId);

// The view side of a drop target.
struct ILayoutDropSite {
    virtual DROPEFFECT OnSiteDragOver(COleDataObject* data, CPoint point) = 0;
    virtual void OnSiteDragLeave() = 0;
    virtual BOOL OnSiteDrop(COleDataObject* data, CPoint point) = 0;
};

class CLayoutDropTarget : public COleDropTarget {
public:
    explicit CLayoutDropTarget(ILayoutDropSite* site) : m_pSite(site) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint point) override {
        return m_pSite->OnSiteDragOver(data, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) override {
        return m_pSite->OnSiteDragOver(data, point);
    }
    void OnDragLeave(CWnd*) override { m_pSite->OnSiteDragLeave(); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
        return m_pSite->OnSiteDrop(data, point);
    }

private:
    ILayoutDropSite* m_pSite;
};

// TRUE for an item of the disc's earlier sessions (it exists only there).
BOOL gfnItemIsFromDisc(const LAYOUT_ITEM_INFO_EX* info);

// The custom-draw answer of both panes: items asked for one by one, an
// item from the disc drawn in `greyText`.
LRESULT gfnDrawLayoutItem(DWORD stage, BOOL fromDisc, COLORREF* text, COLORREF greyText);
// Puts a layout block on the clipboard (the clipboard owns it then); FALSE,
// with the block freed, when the system refuses.
BOOL gfnPutLayoutBlockOnClipboard(HGLOBAL block);
// Drags a layout block (owned by the drag from here on) with the move
// effect only.
void gfnDragLayoutBlock(HGLOBAL block);

// The explorer's clipboard formats: CF_HDROP and the layout format.
CLIPFORMAT gfnLayoutClipFormat();
// The effect a drag of this data may have: move for the layout format,
// copy for files of the shell, none for anything else.
DROPEFFECT gfnLayoutDropEffect(COleDataObject* data);
