#pragma once
// Shared pieces of the progress tests: a burn progress dialog that records
// every progress message it handles, a parent window, message boxes
// answered by the test, and a pump for posted messages.

#include "ProgressDialog.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "progress_ids.h"

namespace progresstest {

struct ProgressEvent {
    int code;
    LPARAM value;
    bool operator==(const ProgressEvent& o) const { return code == o.code && value == o.value; }
};

class CRecordingProgressDlg : public CBurnProgressDlg {
public:
    using CBurnProgressDlg::CBurnProgressDlg;
    std::vector<ProgressEvent> events;
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const ProgressEvent& e : events) codes.push_back(e.code);
        return codes;
    }
    int BarPos(int id) const { return (int)::SendDlgItemMessage(m_hWnd, id, PBM_GETPOS, 0, 0); }
    std::string ItemText(int id) const {
        char text[512] = "";
        ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
        return text;
    }
    BOOL CancelEnabled() const { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_PROGRESS_CANCEL)); }
    void ClickCancel() { ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_CANCEL, BN_CLICKED), 0); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Kept once handled: a result handles the progress still queued
        // before it first.
        const LRESULT result = CBurnProgressDlg::WindowProc(message, wParam, lParam);
        if (message == WM_PROGRESS_EVENT) events.push_back({(int)wParam, lParam});
        return result;
    }
};

// Message boxes answered with a fixed button; their texts are kept.
struct MessageBoxAnswers {
    int answer = IDOK;
    std::vector<std::string> texts;
    volatile LONG count = 0;

    static int Hook(void* context, HWND, LPCTSTR text, LPCTSTR, UINT, UINT) {
        MessageBoxAnswers* self = static_cast<MessageBoxAnswers*>(context);
        self->texts.push_back(text ? text : "");
        InterlockedIncrement(&self->count);
        return self->answer;
    }
    MessageBoxAnswers() { AfxSetMessageBoxHook(&Hook, this); }
    ~MessageBoxAnswers() { AfxSetMessageBoxHook(nullptr, nullptr); }
};

inline std::string LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return static_cast<LPCTSTR>(text);
}

inline void PumpPending() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A top-level parent and the dialog, made from the test's own resources.
class ProgressDialogFixture {
public:
    ProgressDialogFixture() {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        parentHwnd = ::CreateWindowA("STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                     nullptr, nullptr);
        parent.Attach(parentHwnd);
        created = dlg.Create(&parent);
    }
    ~ProgressDialogFixture() {
        if (dlg.m_hWnd) dlg.DestroyWindow();
        parent.Detach();
        ::DestroyWindow(parentHwnd);
        PumpPending();
    }
    HWND parentHwnd = nullptr;
    CWnd parent;
    CRecordingProgressDlg dlg;
    BOOL created = FALSE;
};
}  // namespace progresstest

using namespace progresstest;
