/*
 * Checks the source files of a layout on a worker thread and takes the failing ones out of the
 * layout. CheckSources fills a request on its stack and starts gfnCheckSourcesThreadProc, which
 * creates the progress sink and calls gfnCheckLayoutSources. That function first collects the
 * folders and counts the files, then tests them one by one and asks through g_prompt about
 * problems. The outcome returns in hrResult and the failure lines in the shared string array,
 * which CheckSources can write to a log file afterwards.
 */
#include "SourceCheck.h"

#include "DiscLayoutSession.h"
#include "DiscReadyChecks.h"
#include "FileHelpers.h"
#include "LayoutItemNames.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "WorkerRunner.h"
#include "data_ids.h"

#include <shellapi.h>

#include <vector>

namespace {

const int kStatusChecking = 20068;

// Leaves the ask-no-more flag untouched, so with this prompt the user is asked about each problem.
int DefaultPrompt(const char* path, UINT textId, BOOL*) {
    CString text;
    text.LoadString(textId);
    text.Replace("%1", path);
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION);
}

PFN_SOURCE_PROBLEM_PROMPT g_prompt = &DefaultPrompt;

UINT TextOf(int kind) {
    return kind == SOURCE_MISSING ? IDS_SOURCE_MISSING : kind == SOURCE_TOO_LARGE ? IDS_SOURCE_TOO_LARGE
                                                                                 : IDS_SOURCE_UNREADABLE;
}

// The problem of one source file, 0 when it is fine.
int Problem(const CString& path, BOOL allowLarge, BOOL checkOpen) {
    BOOL isFolder = FALSE;
    DWORD size[2] = {0, 0};
    if (!gfnGetFileTypeAndSize(path, &isFolder, size)) return SOURCE_MISSING;
    // size[1] is the high half of the size: 4294967295 bytes leave it 0 and pass, while 4294967296
    // bytes make it 1 and are too large.
    if (!allowLarge && size[1] != 0) return SOURCE_TOO_LARGE;
    if (!checkOpen) return 0;
    // Sharing is limited to reading, so a file that another program holds open for writing fails
    // here and counts as unreadable.
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return SOURCE_UNREADABLE;
    ::CloseHandle(file);
    return 0;
}

}  // namespace

void gfnSetSourceProblemPrompt(PFN_SOURCE_PROBLEM_PROMPT prompt) { g_prompt = prompt ? prompt : &DefaultPrompt; }

void gfnAddSourceFailure(CStringArray* failures, const char* path, int kind) {
    if (!failures || !path) return;
    const char* code = kind == SOURCE_MISSING    ? "PY_SRC_CHK_ERR01"
                       : kind == SOURCE_TOO_LARGE ? "PY_SRC_CHK_ERR02"
                                                  : "PY_SRC_CHK_ERR03";
    // Listing is best effort: running out of memory loses the line but does not stop the check.
    try {
        CString line;
        line.Format("%s \t %s", path, code);
        failures->Add(line);
    } catch (...) {
    }
}

HRESULT gfnCheckLayoutSources(IUnknown* root, BOOL allowLarge, BOOL checkOpen, CProgressSink* scope,
                              CStringArray* failures) {
    ILayoutFolder* first = gfnQueryLayoutFolder(root);
    if (!first) return E_INVALIDARG;
    // Every folder of the layout, breadth first, and the files to check.
    std::vector<ILayoutFolder*> folders(1, first);
    int files = 0;
    for (size_t f = 0; f < folders.size(); ++f) {
        int count = 0;
        if (FAILED(folders[f]->GetCount(&count))) continue;
        for (int j = 0; j < count; ++j) {
            LAYOUT_ITEM_INFO info = {};
            if (FAILED(folders[f]->GetItemInfo(j, &info))) continue;
            if (info.dwKind != LAYOUT_KIND_FILE) {
                IUnknown* child = nullptr;
                if (SUCCEEDED(folders[f]->GetItem(j, &child)) && child) {
                    if (ILayoutFolder* sub = gfnQueryLayoutFolder(child)) folders.push_back(sub);
                    child->Release();
                }
            } else {
                CString source;
                gfnGetItemInfoString(&info, &source, FALSE, LAYOUT_TEXT_SOURCE);
                // Items without a source path are left out here and skipped below by the same
                // test, so the percentage can reach 100.
                if (!source.IsEmpty()) ++files;
            }
        }
    }

    HRESULT result = 0;
    BOOL prompting = TRUE;
    int counter = 0, lastPercent = -1;
    for (size_t f = 0; f < folders.size() && result == 0 && files > 0; ++f) {
        ILayoutFolder* folder = folders[f];
        int count = 0;
        if (FAILED(folder->GetCount(&count))) continue;
        for (int j = 0; j < count && result == 0; ++j) {
            LAYOUT_ITEM_INFO info = {};
            if (FAILED(folder->GetItemInfo(j, &info)) || info.dwKind != LAYOUT_KIND_FILE) continue;
            CString source;
            gfnGetItemInfoString(&info, &source, FALSE, LAYOUT_TEXT_SOURCE);
            if (source.IsEmpty()) continue;
            if (scope) {
                const char* name = gfnFindFileNamePart(source);
                scope->SetStatusText(name ? name : static_cast<LPCTSTR>(source));
                // With 3 files the steps are 33, 66 and 100. The sink is called just when the
                // whole percentage changes, so with 1000 files a cancel is noticed about every
                // tenth file.
                const int percent = ++counter * 100 / files;
                if (percent != lastPercent) {
                    lastPercent = percent;
                    BOOL cancel = FALSE;
                    scope->OnProgress(percent, &cancel);
                    if (cancel) {
                        result = E_ABORT;
                        break;
                    }
                }
            }
            const int kind = Problem(source, allowLarge, checkOpen);
            if (kind == 0) continue;
            if (prompting) {
                BOOL askNoMore = FALSE;
                // Stopping leaves this file in the layout and unlisted, while files removed
                // earlier stay removed.
                if (g_prompt(source, TextOf(kind), &askNoMore) != IDOK) {
                    result = 1;
                    break;
                }
                // From here on problem files are removed and listed without asking.
                if (askNoMore) prompting = FALSE;
            }
            folder->RemoveChild(j);
            // The next child is expected to move into the freed index: with children 0, 1 and 2,
            // removing 1 puts the old 2 at 1. Stepping j back checks it too, and a failed count
            // ends this folder.
            if (FAILED(folder->GetCount(&count))) count = 0;
            --j;
            gfnAddSourceFailure(failures, source, kind);
        }
    }
    for (ILayoutFolder* folder : folders) folder->Release();
    return result;
}

UINT gfnCheckSourcesThreadProc(LPVOID param) {
    SOURCE_CHECK_REQUEST* request = static_cast<SOURCE_CHECK_REQUEST*>(param);
    if (!request) return 1;
    // The new thread needs COM for the layout calls. The inner block destroys the sink before COM
    // is closed, and S_FALSE counts as success that needs its CoUninitialize too.
    const HRESULT init = CoInitialize(nullptr);
    {
        CProgressSink scope(nullptr, 100, TRUE);
        scope.OnStatus(kStatusChecking);
        request->pProgress = &scope;
        const HRESULT hr = gfnCheckLayoutSources(request->pRoot, request->bAllowLarge, request->bCheckOpen, &scope,
                                                 request->pFailures);
        if (hr == E_ABORT) {
            // A cancel in the progress window reaches CheckSources as 1, the same as a stop at the
            // prompt.
            request->hrResult = 1;
            scope.SendResult(E_ABORT);
        } else {
            request->hrResult = hr;
        }
        // Cleared before the sink goes out of scope, so the request keeps no dangling pointer.
        request->pProgress = nullptr;
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

HRESULT CDiscLayoutSession::CheckSources(BOOL allowLarge, BOOL checkOpen, BOOL log) {
    ILayoutFolder* root = nullptr;
    HRESULT hr = GetRootFolder(&root);
    if (FAILED(hr)) return hr;
    if (!root) return E_FAIL;
    CStringArray failures;
    failures.SetSize(0, 10);
    SOURCE_CHECK_REQUEST request = {};
    request.cbSize = sizeof request;
    request.hrResult = E_FAIL;  // a check that never ran passed nothing
    request.bAllowLarge = allowLarge;
    request.pRoot = root;
    request.bCheckOpen = checkOpen;
    request.pFailures = log ? &failures : nullptr;
    // The request, the failure list and the root reference belong to this call, so the worker must
    // be finished when it returns.
    hr = gfnRunWorkerThread(&gfnCheckSourcesThreadProc, &request);
    root->Release();
    if (SUCCEEDED(hr)) hr = request.hrResult;

    // The list is offered even after a stop, since files may already have been removed. Trouble
    // with the log does not change the returned result.
    if (log && failures.GetSize() > 0) {
        char folder[MAX_PATH] = "";
        gfnGetWorkTempPath(MAX_PATH, folder);
        CString path = folder;
        path += SOURCE_CHECK_LOG_NAME;
        BOOL written = FALSE;
        CFile file;
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
            try {
                for (INT_PTR i = 0; i < failures.GetSize(); ++i) {
                    const CString line = failures[i] + "\r\n";
                    file.Write(static_cast<LPCTSTR>(line), (UINT)line.GetLength());
                }
                // Close can throw as well, so the log counts as written only after it succeeds;
                // Abort closes the file without throwing.
                file.Close();
                written = TRUE;
            } catch (CException* e) {
                e->Delete();
                file.Abort();
            }
        }
        if (written) {
            CString text;
            text.Format(IDS_SOURCE_LOG, static_cast<LPCTSTR>(path));
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
                ::ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
        }
    }
    return hr;
}
