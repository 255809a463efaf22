#pragma once
// Scripted answers to the class library's message boxes and modal dialogs,
// for tests of anything that asks the user.  Header-only: it needs the afx
// library, which test programs of UI modules link anyway.
//
//   testkit::UiAnswers ui;
//   ui.answerNext(IDYES);                          // the next box says Yes
//   ui.onDialog(2016, [](CDialog* dlg) {           // when dialog 2016 opens
//       dlg->SetDlgItemText(1001, "x");
//       testkit::UiAnswers::click(dlg, IDOK);      // as the user would
//   });
//   ... code under test ...
//   EXPECT_EQ(ui.prompts().size(), 1u);
//
// Boxes without a scripted answer get the default (IDOK unless set with
// setDefaultAnswer) and are recorded all the same; dialogs without a script
// are cancelled.  Answers and records are shared by all threads.

#include <afx/Afx.h>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testkit {

class UiAnswers {
public:
    struct Prompt {
        std::string text;
        std::string caption;
        UINT type;
        UINT promptId;  // string id for boxes by id, else 0
        DWORD threadId;
    };

    UiAnswers() {
        AfxSetMessageBoxHook(&UiAnswers::BoxHook, this);
        AfxSetModalDialogHook(&UiAnswers::ModalHook, this);
        AfxSetFileDialogHook(&UiAnswers::FileHook, this);
    }
    ~UiAnswers() {
        AfxSetMessageBoxHook(nullptr, nullptr);
        AfxSetModalDialogHook(nullptr, nullptr);
        AfxSetFileDialogHook(nullptr, nullptr);
    }
    UiAnswers(const UiAnswers&) = delete;
    UiAnswers& operator=(const UiAnswers&) = delete;

    // Queues the answer of the next message box.
    void answerNext(int button) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_answers.push_back(button);
    }
    void setDefaultAnswer(int button) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_defaultAnswer = button;
    }
    // Runs script when the modal dialog of template id opens (0: any
    // dialog without a script of its own).
    void onDialog(UINT templateId, std::function<void(CDialog*)> script) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_dialogScripts[templateId] = std::move(script);
    }
    // Answers the next file dialogs: the chosen path, or IDCANCEL when the
    // queue is empty.  With several names (a multi-select dialog) the
    // folder comes first: {"C:\\dir", "a.mp3", "b.mp3"}.
    void answerFileDialog(std::vector<std::string> names) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_fileAnswers.push_back(std::move(names));
    }
    // Runs action (on the asking thread) when a message box is about to
    // be answered, as a user could act while it is shown.
    void onBox(std::function<void(const Prompt&)> action) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_boxAction = std::move(action);
    }
    std::vector<Prompt> prompts() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_prompts;
    }
    std::vector<UINT> dialogsShown() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_dialogs;
    }

    // Clicks a button of a dialog as the user would (BN_CLICKED to the
    // dialog, from the button's window when it exists).
    static void click(CWnd* pDlg, int id) {
        HWND hButton = ::GetDlgItem(pDlg->GetSafeHwnd(), id);
        ::SendMessage(pDlg->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)hButton);
    }

private:
    static int BoxHook(void* pContext, HWND, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, UINT nIDPrompt) {
        UiAnswers* self = static_cast<UiAnswers*>(pContext);
        const Prompt prompt{lpszText ? lpszText : "", lpszCaption ? lpszCaption : "", nType, nIDPrompt,
                            ::GetCurrentThreadId()};
        std::function<void(const Prompt&)> action;
        {
            std::lock_guard<std::mutex> lock(self->m_lock);
            action = self->m_boxAction;
        }
        if (action) action(prompt);
        std::lock_guard<std::mutex> lock(self->m_lock);
        self->m_prompts.push_back(prompt);
        if (self->m_answers.empty()) return self->m_defaultAnswer;
        int answer = self->m_answers.front();
        self->m_answers.pop_front();
        return answer;
    }
    static void ModalHook(void* pContext, CDialog* pDialog) {
        UiAnswers* self = static_cast<UiAnswers*>(pContext);
        std::function<void(CDialog*)> script;
        {
            std::lock_guard<std::mutex> lock(self->m_lock);
            UINT id = pDialog->GetTemplateID();
            self->m_dialogs.push_back(id);
            auto it = self->m_dialogScripts.find(id);
            if (it == self->m_dialogScripts.end()) it = self->m_dialogScripts.find(0);
            if (it != self->m_dialogScripts.end()) script = it->second;
        }
        if (script) script(pDialog);
        else pDialog->EndDialog(IDCANCEL);
    }

    static int FileHook(void* pContext, CFileDialog* pDialog) {
        UiAnswers* self = static_cast<UiAnswers*>(pContext);
        std::lock_guard<std::mutex> lock(self->m_lock);
        if (self->m_fileAnswers.empty()) return IDCANCEL;
        std::vector<std::string> names = self->m_fileAnswers.front();
        self->m_fileAnswers.pop_front();
        // As the system's dialog does: a single name typed without an
        // extension gets the dialog's default one.
        const char* ext = pDialog->m_ofn.lpstrDefExt;
        if (names.size() == 1 && ext && *ext) {
            const size_t slash = names[0].find_last_of("\\/");
            const size_t dot = names[0].find_last_of('.');
            if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) names[0] += std::string(".") + ext;
        }
        // The buffer as the system fills it: names separated by NULs.
        std::string buf;
        for (const std::string& name : names) buf += name + '\0';
        buf += '\0';
        if (buf.size() > pDialog->m_ofn.nMaxFile) return IDCANCEL;
        memcpy(pDialog->m_ofn.lpstrFile, buf.data(), buf.size());
        size_t nSlash = names[0].rfind('\\');
        pDialog->m_ofn.nFileOffset = (WORD)(names.size() > 1 ? names[0].size() + 1 : nSlash + 1);
        return IDOK;
    }

    mutable std::mutex m_lock;
    std::deque<std::vector<std::string>> m_fileAnswers;
    std::deque<int> m_answers;
    int m_defaultAnswer = IDOK;
    std::map<UINT, std::function<void(CDialog*)>> m_dialogScripts;
    std::function<void(const Prompt&)> m_boxAction;
    std::vector<Prompt> m_prompts;
    std::vector<UINT> m_dialogs;
};

}  // namespace testkit
