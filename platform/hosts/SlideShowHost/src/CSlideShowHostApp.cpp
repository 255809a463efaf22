// The slide-show host's application.

#include "CSlideShowHostApp.h"

#include <string>
#include <vector>

#include "HostHooks.h"

namespace {

// The words of a command line; quotes group words with spaces.
std::vector<std::string> Words(LPCTSTR line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char* c = line ? line : ""; *c; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            any = true;
        } else if (*c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += *c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// A failure nobody handles (a library the burn page needs is missing, say)
// ends the program with its exception code instead of a debugger's dialog.
LONG WINAPI EndWithCode(EXCEPTION_POINTERS* info) {
    ::ExitProcess(info->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

CSlideShowHostApp::CSlideShowHostApp() : CWinApp("Slide Show Studio") {}

BOOL CSlideShowHostApp::InitInstance() {
    ::SetUnhandledExceptionFilter(EndWithCode);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Switches: /burn shows the burn view at once; /hooks:<log> publishes
    // the delay-load hooks for the burn page's libraries (logging to the
    // file), /substitute:<dll>=<path> and /fallback:<dll>=<path> tell them
    // where a library comes from; /quit ends after the burn view has shown
    // (exit code 0 with the page, 3 without).  Any other word is the project
    // to open.
    std::string project;
    BOOL burn = FALSE, quit = FALSE;
    for (const std::string& word : Words(m_lpCmdLine)) {
        auto value = [&](const char* name) {
            const size_t n = strlen(name);
            return word.compare(0, n, name) == 0 ? word.substr(n) : std::string("\x01");
        };
        std::string v;
        if (word == "/burn") {
            burn = TRUE;
        } else if (word == "/quit") {
            quit = TRUE;
        } else if ((v = value("/hooks:")) != "\x01") {
            HostHooks::Publish(v);
        } else if ((v = value("/substitute:")) != "\x01" || (v = value("/fallback:")) != "\x01") {
            const size_t eq = v.find('=');
            if (eq == std::string::npos) continue;
            if (word[1] == 's')
                HostHooks::Substitute(v.substr(0, eq), v.substr(eq + 1));
            else
                HostHooks::Fallback(v.substr(0, eq), v.substr(eq + 1));
        } else {
            project = word;
        }
    }
    CHostFrame* frame = new CHostFrame;
    m_pMainWnd = frame;
    if (!frame->CreateHost()) return FALSE;
    if (!project.empty()) frame->OpenProject(project.c_str());
    frame->ShowWindow(m_nCmdShow == SW_HIDE ? SW_SHOWNORMAL : m_nCmdShow);
    frame->UpdateWindow();
    if (burn || quit) frame->ShowView(TRUE);
    if (quit) {
        m_nQuitCode = frame->GetBurnPage() ? 0 : 3;
        frame->CloseBurnPage();
        frame->DestroyWindow();
    }
    return TRUE;
}

int CSlideShowHostApp::ExitInstance() {
    CWinApp::ExitInstance();
    return m_nQuitCode;
}
