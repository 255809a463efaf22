/*
 * Puts questions to the user, either through replaceable callbacks or through the program's own
 * dialogs. Each gfnAsk function takes g_asking, fetches a copy of the callbacks and calls the
 * matching one if it is set; otherwise it shows a dialog and passes the result through Checked.
 * gfnLayoutMessage shares the same lock but goes straight to a message box.
 */
#include "LayoutPrompts.h"

#include "MessageDialogs.h"

#include <mutex>

namespace {

// Guards only the table and is held just for a copy, so gfnSetLayoutPrompts need not wait until an
// open question is answered.
std::mutex g_lock;
LAYOUT_PROMPTS g_prompts = {};
// One question at a time, also when two threads of one add operation ask.
std::recursive_mutex g_asking;

// Returns a copy, so a question already being asked keeps its callbacks when another thread
// exchanges them.
LAYOUT_PROMPTS Current() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_prompts;
}

CString Format(UINT textId, const char* argument) {
    CString text;
    text.LoadString(textId);
    if (argument) {
        // %1 is filled by plain replacement, so other percent signs in such a text stay as they
        // are. Only a text without %1 is used as a printf format.
        if (text.Find("%1") >= 0) text.Replace("%1", argument);
        else if (text.Find("%s") >= 0) {
            CString formatted;
            formatted.Format(text, argument);
            text = formatted;
        }
    }
    return text;
}

// An answer the question cannot give (a dialog that could not be shown)
// stops: nothing is replaced or skipped on a guess.
int Checked(int answer, int highest, int stop) { return answer < 0 || answer > highest ? stop : answer; }

}  // namespace

void gfnSetLayoutPrompts(const LAYOUT_PROMPTS* prompts) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (prompts) g_prompts = *prompts;
    else g_prompts = LAYOUT_PROMPTS{};
}

int gfnAskReplaceFile(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming,
                      const char* diskPath) {
    // The mutex is recursive, so a callback may itself ask a question on the same thread without
    // blocking; other threads wait for the answer.
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnReplaceFile) return p.pfnReplaceFile(name, existing, incoming, diskPath);
    CReplaceFileDlg dlg;
    dlg.SetItemName(name);
    if (incoming) dlg.SetItemInfo(existing, incoming);
    else dlg.SetItemAndFileInfo(existing, diskPath);
    // Only 0 to 3 pass: a DoModal result of -1 becomes 3, which is stop.
    return Checked((int)dlg.DoModal(), LAYOUT_ANSWER_STOP, LAYOUT_ANSWER_STOP);
}

int gfnAskReplaceFolder(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnReplaceFolder) return p.pfnReplaceFolder(name, existing, incoming);
    CReplaceFolderDlg dlg;
    dlg.SetItemName(name);
    dlg.SetTimes(existing, incoming);
    return Checked((int)dlg.DoModal(), LAYOUT_ANSWER_STOP, LAYOUT_ANSWER_STOP);
}

int gfnAskFolderExists(const char* name) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnFolderExists) return p.pfnFolderExists(name);
    CFolderExistsDlg dlg;
    dlg.SetItemName(name);
    return Checked((int)dlg.DoModal(), LAYOUT_ANSWER_STOP, LAYOUT_ANSWER_STOP);
}

int gfnAskSkipQuestion(const char* text) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnSkipQuestion) return p.pfnSkipQuestion(text);
    CMessageDlg dlg;
    dlg.SetText(text);
    // Stop is 2 in this question, not 3, so both the limit and the fallback differ from the other
    // dialogs.
    return Checked((int)dlg.DoModal(), LAYOUT_ANSWER_SKIP_STOP, LAYOUT_ANSWER_SKIP_STOP);
}

int gfnLayoutMessage(UINT textId, const char* argument, UINT type) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    return AfxMessageBox(Format(textId, argument), type | MB_SETFOREGROUND);
}
