/*
 * Passes the launcher's requests on to the copy page, the erase and format dialogs and the
 * information dialogs, each compiled in only where its header is found. The copy page takes three
 * calls in order: one makes the object, one creates its window, one starts the copy. Erase and
 * format options look first at hooks kept in a file-level variable, which replace the dialogs when
 * set. A build without a part gives back a null page, FALSE or IDCANCEL, or does nothing.
 */
#include "LauncherParts.h"

// The parts are found by their headers: a program built with them uses
// them, one built without them answers as LauncherParts.h says.
#if __has_include("DiscCopyPanel.h")
#include "DiscCopyPanel.h"
#define LAUNCHER_HAS_COPY_PAGE 1
#endif
#if __has_include("EraseDiscDlg.h") && __has_include("FormatDiscDlg.h")
#include "EraseDiscDlg.h"
#include "FormatDiscDlg.h"
#define LAUNCHER_HAS_OPTION_DIALOGS 1
#endif
#if __has_include("InfoDialogs.h")
#include "InfoDialogs.h"
#define LAUNCHER_HAS_INFO_DIALOGS 1
#endif

#include <new>

namespace {
DISC_OPTION_HOOKS g_hooks = {};
}

// The hooks are copied, so the caller's struct need not outlive the call; a null pointer clears
// both members.
void gfnSetDiscOptionHooks(const DISC_OPTION_HOOKS* pHooks) { g_hooks = pHooks ? *pHooks : DISC_OPTION_HOOKS{}; }

CDialog* gfnNewDiscCopyPage(int* pRecorder, int* pSourceDrive) {
#ifdef LAUNCHER_HAS_COPY_PAGE
    CDiscCopyPanel* page = new (std::nothrow) CDiscCopyPanel;
    if (page) page->SetDriveFields(pRecorder, pSourceDrive);
    return page;
#else
    (void)pRecorder;
    (void)pSourceDrive;
    return nullptr;
#endif
}

BOOL gfnCreateDiscCopyPage(CDialog* pPage, CWnd* pParent) {
#ifdef LAUNCHER_HAS_COPY_PAGE
    // A null page or a dialog of another class fails the cast and ends in FALSE.
    if (CDiscCopyPanel* page = dynamic_cast<CDiscCopyPanel*>(pPage)) return page->Create(pParent);
#else
    (void)pPage;
    (void)pParent;
#endif
    return FALSE;
}

void gfnRunDiscCopy(CDialog* pPage) {
#ifdef LAUNCHER_HAS_COPY_PAGE
    if (CDiscCopyPanel* page = dynamic_cast<CDiscCopyPanel*>(pPage)) page->OnCopy();
#else
    (void)pPage;
#endif
}

BOOL gfnHasDiscOptionDialogs() {
#ifdef LAUNCHER_HAS_OPTION_DIALOGS
    return TRUE;
#else
    // One answer covers both commands, so a single hook is not enough here.
    return g_hooks.RunEraseOptions && g_hooks.RunFormatOptions;
#endif
}

INT_PTR gfnRunEraseOptions(CWnd* pParent, int letter, BOOL autoEject, DWORD* pMode) {
    if (g_hooks.RunEraseOptions) return g_hooks.RunEraseOptions(pParent, letter, autoEject, pMode);
#ifdef LAUNCHER_HAS_OPTION_DIALOGS
    CEraseDiscDlg dlg(pParent);
    dlg.m_nRecorder = letter;
    dlg.m_bFinishFlag = autoEject;
    const INT_PTR answer = dlg.DoModal();
    // The mode is written only on IDOK; after a cancel the caller's value stands as it was.
    if (answer == IDOK && pMode) *pMode = (DWORD)dlg.m_nMode;
    return answer;
#else
    (void)pParent, (void)letter, (void)autoEject, (void)pMode;
    return IDCANCEL;
#endif
}

INT_PTR gfnRunFormatOptions(CWnd* pParent, int letter, DWORD* pOptions, DWORD* pKind) {
    if (g_hooks.RunFormatOptions) return g_hooks.RunFormatOptions(pParent, letter, pOptions, pKind);
#ifdef LAUNCHER_HAS_OPTION_DIALOGS
    CFormatDiscDlg dlg(pParent);
    dlg.m_nRecorder = letter;
    const INT_PTR answer = dlg.DoModal();
    if (answer == IDOK) {
        if (pOptions) *pOptions = dlg.m_dwOptions;
        if (pKind) *pKind = dlg.m_dwKind;
    }
    return answer;
#else
    (void)pParent, (void)letter, (void)pOptions, (void)pKind;
    return IDCANCEL;
#endif
}

void gfnLauncherShowDiscInfo(int letter, CWnd* pParent) {
#ifdef LAUNCHER_HAS_INFO_DIALOGS
    gfnShowDiscInfo(letter, pParent);
#else
    (void)letter, (void)pParent;
#endif
}

void gfnLauncherShowDeviceInfo(int letter, CWnd* pParent) {
#ifdef LAUNCHER_HAS_INFO_DIALOGS
    gfnShowDeviceInfo(letter, pParent, 0);
#else
    (void)letter, (void)pParent;
#endif
}
