/*
 * Supplies the record type and third-column text that the base list works with, and derives the
 * preview commands' states from the selection and the application's player. The length text also
 * decides whether a row is playable, so an MP3 whose length could not be read is not offered.
 */
#include "MP3BrowseBws.h"

#include "FolderHelpers.h"
#include "Mp3Length.h"
#include "KVSApp.h"
#include "pages_ids.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CMP3BrowseBws, CDataBrowseBws)

BEGIN_MESSAGE_MAP(CMP3BrowseBws, CDataBrowseBws)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnListRightClick)
END_MESSAGE_MAP()

LAYOUT_ROW_COMMON* CMP3BrowseBws::NewRecord() { return new MP3_ROW_RECORD; }
// Deletes through the type that NewRecord created, so the matching destructor runs.
void CMP3BrowseBws::DeleteRecord(LAYOUT_ROW_COMMON* record) { delete static_cast<MP3_ROW_RECORD*>(record); }
void CMP3BrowseBws::ClearRecord(LAYOUT_ROW_COMMON* record) {
    gfnClearMp3RowRecord(static_cast<MP3_ROW_RECORD*>(record));
}
char* CMP3BrowseBws::ThirdTextBuffer(LAYOUT_ROW_COMMON* record) {
    return static_cast<MP3_ROW_RECORD*>(record)->szLength;
}
UINT CMP3BrowseBws::ThirdColumnHeading() { return IDS_COL_LENGTH; }

void CMP3BrowseBws::ComputeThirdText(LAYOUT_ROW_COMMON* record) {
    // The copy below takes its size from the member, since sizeof text would give that of a
    // pointer.
    char* text = ThirdTextBuffer(record);
    CString length;
    if (!record->bNoLocalFile && gfnIsMp3File(record->strName)) gfnGetMp3Length(record->strSource, &length);
    // Computed once, also when the file gave no length: a damaged file is
    // not read again at every repaint.
    lstrcpynA(text, length, sizeof static_cast<MP3_ROW_RECORD*>(record)->szLength);
}

MP3_ROW_RECORD* CMP3BrowseBws::SelectedMp3Record() {
    CListCtrl& list = GetListCtrl();
    if (list.GetSelectedCount() != 1) return NULL;
    const int row = ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED);
    LAYOUT_ROW_COMMON* r = Common(GetRecord(row));
    if (!r || IsFolder(r) || !gfnIsMp3File(r->strName)) return NULL;
    return static_cast<MP3_ROW_RECORD*>(r);
}

BOOL CMP3BrowseBws::HasPlayableSelection() {
    MP3_ROW_RECORD* r = SelectedMp3Record();
    return r && *ThirdColumnText(r) != 0;
}

UINT CMP3BrowseBws::GetEditCommandState() {
    UINT state = CDataBrowseBws::GetEditCommandState();
    CKVSApp* app = KVSGetApp();
    const BOOL active = app && app->IsPreviewPlaying();
    const BOOL paused = active && app->IsPreviewPaused();
    // With a playable selection, no preview adds 0x400 and 0x800, a running one adds 0x200, and a
    // paused one adds 0x400.
    if (!HasPlayableSelection() || (active && !paused)) state |= 0x200;
    if (!active || paused) state |= 0x400;
    if (!active) state |= 0x800;
    return state;
}

void CMP3BrowseBws::OnListRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popup = menu.GetSubMenu(3);
    CWnd* main = AfxGetMainWnd();
    if (!popup || !main) return;
    POINT pt;
    ::GetCursorPos(&pt);
    // The main window owns the popup, so the chosen command is sent there.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, main);
}
