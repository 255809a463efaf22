#pragma once
// The busy dialog: a modeless, self-deleting window with a message line and
// a Cancel button that workers adding files drive through IBusyIndicator.

#include "afx/Afx.h"

// Two operations a worker calls from its own thread (no IUnknown).
struct IBusyIndicator {
    // Shows the dialog if hidden and puts text in its message line; cancel
    // (when given) receives the user's cancel request.  E_INVALIDARG for a
    // null text.
    virtual HRESULT STDMETHODCALLTYPE ShowText(const char* text, BOOL* cancel) = 0;
    // Hides and destroys the dialog, which then deletes itself.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

class CBusyDlg : public CDialog, public IBusyIndicator {
public:
    enum { IDD = 2063 };

    CBusyDlg(CWnd* pParent, BOOL enableMessage);
    // Makes the hidden window; the object must be on the heap.
    BOOL Create(CWnd* pParent);

    HRESULT STDMETHODCALLTYPE ShowText(const char* text, BOOL* cancel) override;
    HRESULT STDMETHODCALLTYPE Close() override;

    volatile BOOL m_bCancel;
    BOOL m_bEnableMessage;

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc never close it.
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnCancelButton();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()
};
