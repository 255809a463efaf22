/*
 * Brings files and folders from disk paths into a layout folder and wraps that work in thread
 * procedures. A drop is split item by item: folders go to gfnAddFolderToLayout, which hands them
 * to CFolderImporter, and files to gfnAddFileToLayout, which a file list uses too. One
 * CAddPromptState per operation travels through these calls, so an answer such as replace all
 * holds for later items, and bAbort ends the loops. The thread procedures unpack a request, run
 * the operation and leave its result in the request.
 */
#include "AddFilesWorkers.h"

#include "BusyDialog.h"
#include "FileHelpers.h"
#include "FolderImporter.h"
#include "LayoutItemNames.h"
#include "LayoutPrompts.h"
#include "LayoutReplace.h"
#include "Requests.h"

#include <shlwapi.h>

// The filter and the size are checked before the name clash, so the user is not asked about
// replacing an item with a file that would be refused anyway. E_FAIL covers a skip as well as a
// failure; only bAbort tells the caller to stop.
HRESULT gfnAddFileToLayout(const char* path, ILayoutFolder* target, BOOL allowLarge, CAddPromptState* state,
                           CExtFilter* filter, IBusyIndicator* busy) {
    if (!path || !target || !state || !filter) return E_INVALIDARG;
    if (busy) {
        BOOL cancel = FALSE;
        busy->ShowText(path, &cancel);
        if (cancel) {
            state->bAbort = TRUE;
            return E_FAIL;
        }
    }
    BOOL isFolder = FALSE;
    DWORD size[2] = {0, 0};
    if (!gfnGetFileTypeAndSize(path, &isFolder, size)) return E_FAIL;
    if (!filter->Match(path)) {
        if (!state->bSkipRejected) {
            CString format, text;
            format.LoadString(61223);
            text.Format(format, path);
            const int answer = gfnAskSkipQuestion(text);
            if (answer == LAYOUT_ANSWER_SKIP_SUCH) state->bSkipRejected = TRUE;
            else if (answer != LAYOUT_ANSWER_SKIP_THIS) state->bAbort = TRUE;
        }
        return E_FAIL;
    }
    if (!allowLarge && size[1] != 0) {
        gfnLayoutMessage(61258, path, MB_OK | MB_ICONEXCLAMATION);
        return E_FAIL;
    }
    const char* name = gfnFindFileNamePart(path);
    if (!name) name = path;
    // Kept as a callable because, on a name clash, gfnReplaceLayoutChild needs to run the add
    // itself.
    auto put = [&]() { return target->AddFile(path, NULL, NULL, NULL, NULL); };
    int index = -1;
    if (!gfnFindLayoutChild(target, name, FALSE, &index)) return SUCCEEDED(put()) ? S_OK : E_FAIL;
    if (!state->bReplaceAll) {
        LAYOUT_ITEM_INFO_EX existing = {};
        target->GetItemInfoEx(index, &existing);
        switch (gfnAskReplaceFile(name, &existing, NULL, path)) {
        case LAYOUT_ANSWER_SKIP:
            return E_FAIL;
        case LAYOUT_ANSWER_STOP:
            state->bAbort = TRUE;
            return E_FAIL;
        case LAYOUT_ANSWER_REPLACE_ALL:
            state->bReplaceAll = TRUE;
            break;
        // Any other answer replaces this one item, and the next clash is asked about again.
        default:
            break;
        }
    }
    // The existing item goes only once the file is in its place.
    return SUCCEEDED(gfnReplaceLayoutChild(target, index, put)) ? S_OK : E_FAIL;
}

HRESULT gfnAddFolderToLayout(const char* path, ILayoutFolder* target, int option1, int option2,
                             CAddPromptState* state, int filterMode, const void* extensions, IBusyIndicator* busy,
                             void** addedOut) {
    if (!path || !target || !state) return E_INVALIDARG;
    if (::PathIsRootA(path)) {
        gfnLayoutMessage(61243, path);
        return E_FAIL;
    }
    BOOL isFolder = FALSE;
    DWORD size[2];
    if (!gfnGetFileTypeAndSize(path, &isFolder, size)) {
        gfnLayoutMessage(61236, path);
        return E_FAIL;
    }
    CFolderImporter importer(state);
    // Prepare has to come first: it creates the filter that AddFilterExt adds to.
    HRESULT hr = importer.Prepare(path, target, option1, option2, filterMode);
    if (FAILED(hr)) return hr;
    if (const auto* list = static_cast<const CStringArray*>(extensions))
        for (INT_PTR i = 0; i < list->GetSize(); ++i) importer.AddFilterExt(list->GetAt(i));
    // The disk is listed while the layout is filled: the import takes
    // about as long as the listing alone.
    ILayoutFolder* top = NULL;
    int added = 0;
    hr = importer.ScanAndImport(path, TRUE, &top, busy, &added);
    // A partly failed import still counts as success: when one file of 200 fails, added is 199 and
    // the caller gets S_OK.
    if (SUCCEEDED(hr) || added) {
        if (addedOut) {
            // The importer releases its folders when it goes out of scope, so the caller needs a
            // reference of its own.
            if (top) top->AddRef();
            *addedOut = top;
        }
        return S_OK;
    }
    return E_FAIL;
}

// Returns S_OK even when nothing was added or the user stopped; *result carries the outcome. The
// drop handle is not finished here and stays the caller's.
HRESULT gfnAddDroppedFiles(HDROP drop, ILayoutFolder* target, int option1, int option2, int filterMode,
                           const void* extensions, IBusyIndicator* busy, int* result) {
    if (result) *result = 0;
    if (!drop || !target) return E_INVALIDARG;
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, NULL, 0);
    CAddPromptState state = {};
    CExtFilter filter(filterMode);
    filter.AddList(extensions);
    BOOL folderAdded = FALSE, fileAdded = FALSE;
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH + 1];
        if (!::DragQueryFileA(drop, i, path, sizeof(path))) continue;
        BOOL isFolder = FALSE;
        DWORD size[2];
        // A drive root passes even when its type cannot be read, so that gfnAddFolderToLayout can
        // refuse it with its own message.
        if (!gfnGetFileTypeAndSize(path, &isFolder, size) && !::PathIsRootA(path)) {
            gfnLayoutMessage(61236, path);
            continue;
        }
        if (isFolder || ::PathIsRootA(path)) {
            // Starts as NULL because a failed call leaves it untouched; it also stays NULL when
            // the user skips the folder.
            void* top = NULL;
            if (SUCCEEDED(gfnAddFolderToLayout(path, target, option1, option2, &state, filterMode, extensions, busy,
                                               &top)) &&
                top) {
                folderAdded = TRUE;
                static_cast<IUnknown*>(top)->Release();
            }
        } else if (SUCCEEDED(gfnAddFileToLayout(path, target, option2, &state, &filter, busy))) {
            fileAdded = TRUE;
        }
        if (state.bAbort) break;
    }
    if (result) *result = folderAdded ? 1 : fileAdded ? 2 : 0;
    return S_OK;
}

HRESULT gfnAddFileList(CStringList* paths, ILayoutFolder* target, BOOL allowLarge, int filterMode,
                       const void* extensions, IBusyIndicator* busy) {
    if (!paths || !target || paths->IsEmpty()) return E_INVALIDARG;
    CAddPromptState state = {};
    CExtFilter filter(filterMode);
    filter.AddList(extensions);
    BOOL any = FALSE;
    for (POSITION pos = paths->GetHeadPosition(); pos;) {
        const CString& path = paths->GetNext(pos);
        if (SUCCEEDED(gfnAddFileToLayout(path, target, allowLarge, &state, &filter, busy))) any = TRUE;
        if (state.bAbort) break;
    }
    // One added file is enough for S_OK, even when others failed or the user stopped later.
    return any ? S_OK : E_FAIL;
}

namespace {

template <class Request, class Run>
UINT RunWorker(LPVOID request, Run run) {
    auto* r = static_cast<Request*>(request);
    if (!r) return 1;
    const HRESULT init = ::CoInitialize(NULL);
    r->hrResult = run(r);
    // CoInitialize also succeeds when the thread already has COM (S_FALSE), and each success needs
    // its CoUninitialize; a failed call must not be balanced.
    if (SUCCEEDED(init)) ::CoUninitialize();
    return 0;
}

}  // namespace

UINT gfnAddDroppedFilesThreadProc(LPVOID request) {
    return RunWorker<ADD_DROP_REQUEST>(request, [](ADD_DROP_REQUEST* r) {
        return gfnAddDroppedFiles(r->hDrop, r->pTargetFolder, r->nOption1, r->nOption2, r->nOption3, r->pExtensions,
                                  r->pBusy, &r->nAdded);
    });
}

UINT gfnAddFolderThreadProc(LPVOID request) {
    return RunWorker<ADD_FOLDER_REQUEST>(request, [](ADD_FOLDER_REQUEST* r) {
        CAddPromptState state = {};
        return gfnAddFolderToLayout(r->szFolder, r->pTargetFolder, r->nOption1, r->nOption2, &state, r->nOption3,
                                    r->pExtensions, r->pBusy, &r->pAddedOut);
    });
}

UINT gfnAddFileListThreadProc(LPVOID request) {
    return RunWorker<ADD_LIST_REQUEST>(request, [](ADD_LIST_REQUEST* r) {
        return gfnAddFileList(r->pPaths, r->pTargetFolder, r->nOption1, r->nOption2, r->pExtensions, r->pBusy);
    });
}
