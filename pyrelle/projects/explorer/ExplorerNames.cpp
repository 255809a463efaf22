#include "ExplorerNames.h"

#include "LayoutPrompts.h"
#include "afx/COleDataSource.h"
#include "explorer_ids.h"

UINT gfnCheckLayoutName(CString* name) {
    name->TrimLeft();
    name->TrimRight();
    if (name->IsEmpty()) return IDS_EXPL_EMPTY_NAME;
    if (name->FindOneOf("\\/:*?\"<>|") >= 0) return IDS_EXPL_BAD_CHARACTER;
    if (name->GetAt(0) == '.') return IDS_EXPL_LEADING_DOT;
    return 0;
}

void gfnShowLayoutNameProblem(UINT textId) {
    gfnLayoutMessage(textId, NULL, textId == IDS_EXPL_LEADING_DOT ? MB_OK : MB_OK | MB_ICONEXCLAMATION);
}

CLIPFORMAT gfnLayoutClipFormat() {
    // The same id as the application object registers at start-up.
    static const CLIPFORMAT format = (CLIPFORMAT)::RegisterClipboardFormatA("Talix Pyrelle Data Disc");
    return format;
}

DROPEFFECT gfnLayoutDropEffect(COleDataObject* data) {
    if (data->IsDataAvailable(gfnLayoutClipFormat())) return DROPEFFECT_MOVE;
    // Files of the shell are only referred to by the layout: a move would
    // let the shell delete the originals once the drop is done.
    if (data->IsDataAvailable(CF_HDROP)) return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}

BOOL gfnItemIsFromDisc(const LAYOUT_ITEM_INFO_EX* info) {
    if (!info) return FALSE;
    return info->info.dwOrigin != 0 || info->dwFlags != 0 || (info->pszAltName && *info->pszAltName) ||
           (info->pwszAltName && *info->pwszAltName);
}

LRESULT gfnDrawLayoutItem(DWORD stage, BOOL fromDisc, COLORREF* text, COLORREF greyText) {
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (stage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    if (fromDisc) *text = greyText;
    return CDRF_NEWFONT;
}

void gfnDragLayoutBlock(HGLOBAL block) {
    // The source lives on the stack: the drag is modal.
    COleDataSource source;
    source.CacheGlobalData(gfnLayoutClipFormat(), block);
    source.DoDragDrop(DROPEFFECT_MOVE);
}

BOOL gfnPutLayoutBlockOnClipboard(HGLOBAL block) {
    COleDataSource* source = new COleDataSource;
    source->CacheGlobalData(gfnLayoutClipFormat(), block);
    if (source->SetClipboard()) return TRUE;
    delete source;
    return FALSE;
}
