/*
 * Fills a combo box with the disc kinds that a media value allows, and keeps each entry's kind in
 * its item data. The list position cannot stand for the kind: DVD is entry 2 for media 0 or 3, but
 * entry 1 for media 4.
 */
#include "DiscKindCombo.h"

#include <SNVWVCD_Res_ids.h>

#include "PluginTexts.h"

void CDiscKindCombo::FillKinds(int nMedia) {
    ResetContent();
    AddKind(KindVcd);
    if (nMedia == 0 || nMedia == 3) {
        AddKind(KindSvcd);
        AddKind(KindDvd);
    } else if (nMedia == 4) {
        AddKind(KindDvd);
    }
    SetCurSel(0);
}

int CDiscKindCombo::AddKind(int nKind) {
    const UINT nText = nKind == KindDvd ? IDS_WVCD_KIND_DVD : nKind == KindSvcd ? IDS_WVCD_KIND_SVCD : IDS_WVCD_KIND_VCD;
    CString strText;
    LoadPluginText(nText, strText);
    int nIndex = AddString(strText);
    if (nIndex >= 0) SetItemData(nIndex, (DWORD_PTR)nKind);
    return nIndex;
}

void CDiscKindCombo::SelectKind(int nKind) {
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        if ((int)GetItemData(i) == nKind) {
            SetCurSel(i);
            return;
        }
    }
    SetCurSel(0);
}

// KindDvd is 0, so "nothing selected" must come back as CB_ERR (-1).
int CDiscKindCombo::GetSelectedKind() const {
    int nIndex = GetCurSel();
    return nIndex < 0 ? CB_ERR : (int)GetItemData(nIndex);
}
