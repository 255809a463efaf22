#pragma once
// The test seam: a process-wide hook through which a test answers the
// library's message boxes and drives its modal dialogs, on whatever thread
// shows them, without timers.
//
// Message boxes: AfxMessageBox, CWnd::MessageBox and the library's own
// prompts call the message-box hook first.  It sees the text, caption,
// MB_ type and (for boxes by string id) the prompt id, and returns the
// button id (IDOK, IDYES, ...) as the box's result, or 0 to show the real
// box.
//
// Modal dialogs: DoModal calls the dialog hook once the dialog is made,
// initialised (OnInitDialog has run) and visible, on the dialog's thread
// and before its modal loop takes messages.  The hook may drive the
// controls (CWnd::GetDlgItem, SendMessage, clicking OK or Cancel, which
// runs OnOK / OnCancel and so UpdateData) or call EndDialog; when it
// returns and the dialog has not ended, the modal loop runs as usual.
//
// File dialogs: CFileDialog::DoModal calls the file-dialog hook first; it
// may fill m_ofn.lpstrFile (and Flags) and returns IDOK or IDCANCEL as the
// dialog's result, or 0 to show the real dialog.

#include "afx/AfxDefs.h"

class CDialog;
class CFileDialog;

typedef int (*AFX_MSGBOX_HOOK)(void* pContext, HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType,
                               UINT nIDPrompt);
typedef void (*AFX_MODAL_HOOK)(void* pContext, CDialog* pDialog);
typedef int (*AFX_FILEDLG_HOOK)(void* pContext, CFileDialog* pDialog);

// Installs (or with null removes) the hooks; returns the previous one.
AFX_MSGBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook, void* pContext);
AFX_MODAL_HOOK AFXAPI AfxSetModalDialogHook(AFX_MODAL_HOOK pfnHook, void* pContext);
AFX_FILEDLG_HOOK AFXAPI AfxSetFileDialogHook(AFX_FILEDLG_HOOK pfnHook, void* pContext);
