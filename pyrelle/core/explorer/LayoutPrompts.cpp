#include "LayoutPrompts.h"

#include "explorer_ids.h"

#include <mutex>

namespace {

std::mutex g_lock;
LAYOUT_PROMPTS g_prompts = {};
// One question at a time, also when two threads of one add operation ask.
std::recursive_mutex g_asking;

LAYOUT_PROMPTS Current() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_prompts;
}

CString Format(UINT textId, const char* argument) {
    CString text;
    text.LoadString(textId);
    if (argument) {
        if (text.Find("%1") >= 0) text.Replace("%1", argument);
        else if (text.Find("%s") >= 0) {
            CString formatted;
            formatted.Format(text, argument);
            text = formatted;
        }
    }
    return text;
}

int AskItem(UINT textId, const char* name) {
    switch (AfxMessageBox(Format(textId, name), MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND)) {
    case IDYES:
        return LAYOUT_ANSWER_REPLACE;
    case IDNO:
        return LAYOUT_ANSWER_SKIP;
    default:
        return LAYOUT_ANSWER_STOP;
    }
}

}  // namespace

void gfnSetLayoutPrompts(const LAYOUT_PROMPTS* prompts) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (prompts) g_prompts = *prompts;
    else g_prompts = LAYOUT_PROMPTS{};
}

int gfnAskReplaceFile(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming,
                      const char* diskPath) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnReplaceFile) return p.pfnReplaceFile(name, existing, incoming, diskPath);
    return AskItem(IDS_EXPL_REPLACE_FILE, name);
}

int gfnAskReplaceFolder(const char* name, const LAYOUT_ITEM_INFO_EX* existing, const LAYOUT_ITEM_INFO_EX* incoming) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnReplaceFolder) return p.pfnReplaceFolder(name, existing, incoming);
    return AskItem(IDS_EXPL_REPLACE_FOLDER, name);
}

int gfnAskFolderExists(const char* name) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnFolderExists) return p.pfnFolderExists(name);
    return AskItem(IDS_EXPL_REUSE_FOLDER, name);
}

int gfnAskSkipQuestion(const char* text) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    const LAYOUT_PROMPTS p = Current();
    if (p.pfnSkipQuestion) return p.pfnSkipQuestion(text);
    CString question = text;
    CString more;
    more.LoadString(IDS_EXPL_SKIP_SUCH);
    question += "\n\n" + more;
    switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND)) {
    case IDYES:
        return LAYOUT_ANSWER_SKIP_SUCH;
    case IDNO:
        return LAYOUT_ANSWER_SKIP_THIS;
    default:
        return LAYOUT_ANSWER_SKIP_STOP;
    }
}

int gfnLayoutMessage(UINT textId, const char* argument, UINT type) {
    std::lock_guard<std::recursive_mutex> one(g_asking);
    return AfxMessageBox(Format(textId, argument), type | MB_SETFOREGROUND);
}
