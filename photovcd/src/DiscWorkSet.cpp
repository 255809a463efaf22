/*
 * Compares new settings with those kept from the last run and invalidates the outputs that a
 * difference touches, so the rest can be reused. Both public Configure calls end in the private
 * one, which handles label, archive options and temporary folder and replaces the work folder when
 * needed. The items share that folder as their base folder, so they must give up their outputs
 * before it is deleted.
 */
#include "DiscWorkSet.h"

#include <SNVWVCD_Res_ids.h>

#include "FileHelpers.h"
#include "PluginTexts.h"

CDiscWorkSet::~CDiscWorkSet() { RemoveWorkFolder(); }

int CDiscWorkSet::ConfigureVideo(int nDiscKind, int nTvSystem, LPCSTR lpszLabel, LPCSTR lpszTempFolder,
                                 BOOL bArchive, BOOL bJoliet, BOOL bFitSafe, int nSafeMargin) {
    // The double negation compares truth values, so 1 and another nonzero value for bFitSafe count
    // as equal.
    if (nDiscKind != m_nDiscKind || nTvSystem != m_nTvSystem || !bFitSafe != !m_bFitSafe ||
        nSafeMargin != m_nSafeMargin) {
        m_video.Invalidate(TRUE);
        m_stills.Invalidate(TRUE);
        m_content.Invalidate(TRUE);
        m_nDiscKind = nDiscKind;
        m_nTvSystem = nTvSystem;
        m_bFitSafe = bFitSafe;
        m_nSafeMargin = nSafeMargin;
    }
    return Configure(lpszLabel, lpszTempFolder, bArchive, bJoliet,
                     {&m_archive, &m_video, &m_stills, &m_content, &m_pcFolders});
}

int CDiscWorkSet::ConfigurePC(LPCSTR lpszLabel, LPCSTR lpszTempFolder, BOOL bJoliet) {
    // A PC disc passes FALSE for the archive, so one switched on for an earlier video disc is
    // invalidated and its folder deleted.
    return Configure(lpszLabel, lpszTempFolder, FALSE, bJoliet, {&m_content, &m_pcFolders});
}

int CDiscWorkSet::Configure(LPCSTR lpszLabel, LPCSTR lpszTempFolder, BOOL bArchive, BOOL bJoliet,
                            std::initializer_list<CWorkItem*> madeInTheWorkFolder) {
    // A new label touches the disc content only; video and stills stay valid.
    if (m_strLabel.CompareNoCase(lpszLabel ? lpszLabel : "") != 0) {
        m_content.Invalidate(TRUE);
        m_strLabel = lpszLabel ? lpszLabel : "";
    }
    m_archive.SetOptions(bArchive, bJoliet);
    if (SameTempFolder(lpszTempFolder)) return 1;
    // Runs while the items still have the old base folder, from which they work out what to
    // delete; CreateWorkFolder then gives them the new one.
    for (CWorkItem* pItem : madeInTheWorkFolder) pItem->Invalidate(TRUE);
    RemoveWorkFolder();
    return CreateWorkFolder(lpszTempFolder);
}

int CDiscWorkSet::CopyArchive(const CStringArray& files) {
    CString strName;
    if (!LoadPluginText(IDS_WVCD_ARCHIVE_FOLDER, strName)) return 0;
    return m_archive.CopyFiles(files, strName, TRUE);
}

BOOL CDiscWorkSet::SameTempFolder(LPCSTR lpszTempFolder) const {
    // A folder that could not be made is tried again, never taken as made.
    return m_bCreated && m_strRequestedTemp.CompareNoCase(lpszTempFolder ? lpszTempFolder : "") == 0;
}

int CDiscWorkSet::CreateWorkFolder(LPCSTR lpszTempFolder) {
    m_strRequestedTemp = lpszTempFolder ? lpszTempFolder : "";
    CString strFolder;
    BOOL bMade = CreateTempFolder(m_strRequestedTemp, strFolder);
    // Without a work folder the items have no base folder, so that nothing
    // is made or deleted at the current drive's root.
    CString strBase = bMade ? strFolder : CString();
    m_video.SetFolder(strBase);
    m_content.SetFolder(strBase);
    m_archive.SetFolder(strBase);
    m_pcFolders.SetFolder(strBase);
    if (!bMade) {
        PluginMessageBox(MB_OK | MB_ICONSTOP, IDS_WVCD_NO_WORK_FOLDER,
                         (LPCSTR)(strFolder.IsEmpty() ? m_strRequestedTemp : strFolder));
        return 0;
    }
    m_strWorkFolder = strFolder;
    m_bCreated = TRUE;
    return 1;
}

void CDiscWorkSet::RemoveWorkFolder() {
    // m_strWorkFolder keeps its old text after removal, so m_bCreated alone tells whether it is
    // still ours; clearing it makes a second call harmless.
    if (m_bCreated && !m_strWorkFolder.IsEmpty() && FileExists(m_strWorkFolder)) DeleteTree(m_strWorkFolder);
    m_bCreated = FALSE;
}
