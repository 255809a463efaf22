/*
 * Copies a disk folder tree into a layout: a scan lists the folders breadth first into m_tree, and
 * an import makes each folder in the layout and adds its files. ScanAndImport runs both at once,
 * the scan on a second thread that publishes finished folders in m_ready, where the import waits
 * for the next one. m_lock guards m_ready and the flags m_bScanDone and m_bStopScan. Prepare has
 * to come first, as it sets the target and creates the filter that AddFilterExt extends. User
 * answers go into the shared CAddPromptState.
 */
#include "FolderImporter.h"

#include "BusyThrottle.h"
#include "FileHelpers.h"
#include "LayoutItemNames.h"
#include "LayoutPrompts.h"
#include "LayoutReplace.h"
#include "explorer_ids.h"

#include <mbstring.h>

#include <thread>
#include <vector>

namespace {

CString JoinPath(const CString& folder, const char* name) {
    CString path = folder;
    if (!gfnHasTrailingBackslash(path)) path += '\\';
    return path + name;
}

// Trailing backslashes are cut first, so that "C:\Music\" is searched as "C:\Music" and yields the
// last folder's name.
CString OwnName(CString path) {
    while (gfnHasTrailingBackslash(path)) path = path.Left(path.GetLength() - 1);
    const char* part = gfnFindFileNamePart(path);
    return part ? CString(part) : CString();
}

bool IsDots(const char* name) { return !strcmp(name, ".") || !strcmp(name, ".."); }

}  // namespace

CFolderImporter::CFolderImporter(CAddPromptState* state)
    : m_pState(state), m_nCounter(0), m_bContinueOnError(FALSE), m_pTarget(NULL), m_nNamingOption(0),
      m_bAllowLarge(TRUE), m_pFilter(NULL) {}

CFolderImporter::~CFolderImporter() {
    ClearScan();
    delete m_pFilter;
}

void CFolderImporter::ClearScan() {
    // The nodes hang off the tree's items: free them through the links.
    std::vector<ITEM_TREE_NODE*> queue;
    if (m_tree.GetRoot()) queue.push_back(m_tree.GetRoot());
    for (size_t i = 0; i < queue.size(); ++i) {
        for (ITEM_TREE_NODE* c = m_tree.GetFirstChild(queue[i]); c; c = m_tree.GetNextSibling(c)) queue.push_back(c);
        auto* node = reinterpret_cast<FOLDER_NODE*>(m_tree.GetItemData(queue[i]));
        // This also releases the folder that Import gave out through topFolder, so a caller who
        // keeps it must AddRef it before the next scan or the importer's end.
        if (node && node->pLayoutFolder) node->pLayoutFolder->Release();
        delete node;
    }
    m_tree.RemoveAll();
    m_nCounter = 0;
    std::lock_guard<std::mutex> hold(m_lock);
    m_ready.clear();
}

FOLDER_NODE* CFolderImporter::MakeNode(const CString& path) {
    FOLDER_NODE* node = new (std::nothrow) FOLDER_NODE();
    if (!node) return NULL;
    node->nId = ++m_nCounter;
    node->strPath = path;
    node->strName = OwnName(path);
    node->pLayoutFolder = NULL;
    node->bFresh = FALSE;
    node->bListed = FALSE;
    return node;
}

// The way without a second thread: everything is listed before this returns, so a following Import
// finds m_bScanDone set and does not wait.
HRESULT CFolderImporter::Scan(const char* folderPath, ILayoutFolder* target, int namingOption, BOOL allowLarge,
                              int filterMode) {
    const HRESULT hr = Prepare(folderPath, target, namingOption, allowLarge, filterMode);
    return SUCCEEDED(hr) ? RunScan(folderPath) : hr;
}

HRESULT CFolderImporter::Prepare(const char* folderPath, ILayoutFolder* target, int namingOption, BOOL allowLarge,
                                 int filterMode) {
    if (!m_pState) return E_POINTER;
    if (!folderPath || !target) return E_INVALIDARG;
    m_pTarget = target;
    m_nNamingOption = namingOption;
    m_bAllowLarge = allowLarge;
    // The new filter starts empty, so extensions added after an earlier Prepare have to be added
    // again.
    delete m_pFilter;
    m_pFilter = new (std::nothrow) CExtFilter(filterMode);
    if (!m_pFilter) return E_OUTOFMEMORY;
    // The system's search for the path itself: a trailing backslash or a
    // file finds no folder.
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(folderPath, &data);
    if (find == INVALID_HANDLE_VALUE) return E_FAIL;
    ::FindClose(find);
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return E_FAIL;
    return S_OK;
}

// Called once a folder's files and sub-folders are complete. The scan does not change the node's
// contents after this, and the lock makes them visible to the import thread.
void CFolderImporter::Publish(ITEM_TREE_NODE* item) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_ready.push_back(item);
    m_listed.notify_all();
}

void CFolderImporter::EndScan() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bScanDone = true;
    m_listed.notify_all();
}

HRESULT CFolderImporter::ScanAndImport(const char* folderPath, BOOL continueOnError, ILayoutFolder** topFolder,
                                       IBusyIndicator* busy, int* added) {
    if (!m_pTarget) return E_FAIL;
    if (!m_pState) return E_POINTER;
    if (topFolder) *topFolder = NULL;
    if (added) *added = 0;
    ClearScan();
    {
        // Reset before the thread starts: with m_bScanDone left true from an earlier run, Import
        // could find no folder and end before the scan had begun.
        std::lock_guard<std::mutex> hold(m_lock);
        m_bScanDone = false;
        m_bStopScan = false;
    }
    const CString path = folderPath;
    HRESULT scanResult = S_OK;
    std::thread scanner([&] { scanResult = RunScan(path); });
    const HRESULT importResult = Import(continueOnError, topFolder, busy, added);
    {
        // An import that ended early needs no more folders.
        std::lock_guard<std::mutex> hold(m_lock);
        m_bStopScan = true;
    }
    // The thread uses path and scanResult of this call by reference, so it must end before the
    // function returns.
    scanner.join();
    // A failed scan outranks the import's result, yet *added still counts the files that came in,
    // so callers need to look at both.
    return FAILED(scanResult) ? scanResult : importResult;
}

HRESULT CFolderImporter::RunScan(const char* folderPath) {
    // However the scan ends, an import waiting for folders learns of it.
    struct Ending {
        CFolderImporter* self;
        ~Ending() { self->EndScan(); }
    } ending{this};
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bScanDone = false;
    }
    if (!m_pTarget) return E_FAIL;
    ClearScan();
    FOLDER_NODE* rootNode = MakeNode(folderPath);
    if (!rootNode) return E_FAIL;
    ITEM_TREE_NODE* root = m_tree.AddItem(NULL, NULL);
    if (!root) {
        delete rootNode;
        return E_FAIL;
    }
    m_tree.SetItemData(root, reinterpret_cast<DWORD_PTR>(rootNode));
    std::vector<ITEM_TREE_NODE*> queue(1, root);
    // The queue grows while it is walked, hence the index: push_back may move the elements. New
    // sub-folders go to the end, so a parent is published before its children and the import has
    // dealt with it by then.
    for (size_t i = 0; i < queue.size(); ++i) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Stopping this way still returns S_OK, so ScanAndImport reports the import's own
            // result.
            if (m_bStopScan) break;
        }
        FOLDER_NODE* current = reinterpret_cast<FOLDER_NODE*>(m_tree.GetItemData(queue[i]));
        const CString folder = current->strPath;
        WIN32_FIND_DATAA data;
        HANDLE find = ::FindFirstFileA(JoinPath(folder, "*.*"), &data);
        if (find == INVALID_HANDLE_VALUE) {
            // A folder that cannot be listed is published with bListed FALSE: the import can still
            // make it, and AddFiles then answers E_FAIL.
            Publish(queue[i]);
            continue;
        }
        current->bListed = TRUE;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                // The files are kept for the import: one listing serves both.
                current->fileNames.append(data.cFileName, strlen(data.cFileName) + 1);
                // Names are stored with their closing zero, so "a.txt" and "b.txt" fill 12 bytes.
                // Both containers must grow together, because AddFiles walks them in step.
                current->fileSizesHigh.push_back(data.nFileSizeHigh);
                continue;
            }
            if (IsDots(data.cFileName)) continue;
            const CString path = JoinPath(folder, data.cFileName);
            BOOL isFolder = FALSE;
            DWORD size[2];
            if (gfnGetFileTypeAndSize(path, &isFolder, size)) {
                FOLDER_NODE* node = MakeNode(path);
                ITEM_TREE_NODE* item = node ? m_tree.AddItem(queue[i], NULL) : NULL;
                if (!item) {
                    // When memory runs out this one sub-folder is left out and the scan goes on;
                    // delete accepts the NULL from MakeNode.
                    delete node;
                    continue;
                }
                m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
                queue.push_back(item);
            } else if (!m_pState->bSkipRejectedInFolders) {
                CString cannot, skip, text;
                cannot.LoadString(61242);
                skip.LoadString(IDS_EXPL_SKIP_FOLDER);
                text.Format("'%s' %s %s", (LPCSTR)path, (LPCSTR)cannot, (LPCSTR)skip);
                const int answer = gfnAskSkipQuestion(text);
                if (answer == LAYOUT_ANSWER_SKIP_SUCH) {
                    m_pState->bSkipRejectedInFolders = TRUE;
                } else if (answer != LAYOUT_ANSWER_SKIP_THIS) {
                    // The import sees bAbort at its next check. The folder being listed is not
                    // published, so none of its files are added.
                    m_pState->bAbort = TRUE;
                    ::FindClose(find);
                    return E_FAIL;
                }
            }
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
        Publish(queue[i]);
    }
    return S_OK;
}

HRESULT CFolderImporter::AddFilterExt(const char* ext) {
    if (!ext) return E_INVALIDARG;
    if (!m_pFilter) return E_POINTER;
    return m_pFilter->AddExt(ext);
}

HRESULT CFolderImporter::MatchFilter(const char* path) {
    if (!path) return E_INVALIDARG;
    if (!m_pFilter) return E_POINTER;
    return m_pFilter->Match(path) ? S_OK : E_FAIL;
}

HRESULT CFolderImporter::Import(BOOL continueOnError, ILayoutFolder** topFolder, IBusyIndicator* busy, int* added) {
    if (!m_pTarget) return E_FAIL;
    if (!m_pState) return E_POINTER;
    m_bContinueOnError = continueOnError;
    if (topFolder) *topFolder = NULL;
    if (added) *added = 0;
    // The first failure is the answer, also when later folders went well.
    HRESULT result = S_OK;
    CBusyThrottle shown(busy);
    // Breadth first, as the scan listed the folders (while it may still be
    // listing more).
    for (size_t i = 0;; ++i) {
        ITEM_TREE_NODE* item = NULL;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            // Folders published before the scan ended are still imported: with 3 published and the
            // scan done, rounds 0 to 2 run and i = 3 leaves the loop.
            m_listed.wait(hold, [&] { return i < m_ready.size() || m_bScanDone; });
            if (i >= m_ready.size()) break;
            item = m_ready[i];
        }
        auto* node = reinterpret_cast<FOLDER_NODE*>(m_tree.GetItemData(item));
        ITEM_TREE_NODE* parentItem = m_tree.GetParent(item);
        ILayoutFolder* parent =
            parentItem ? reinterpret_cast<FOLDER_NODE*>(m_tree.GetItemData(parentItem))->pLayoutFolder : m_pTarget;
        // A skipped folder keeps a NULL layout folder, so its sub-folders are passed over here,
        // and theirs in turn, without further questions.
        if (!parent || !node) continue;
        const BOOL parentFresh =
            parentItem && reinterpret_cast<FOLDER_NODE*>(m_tree.GetItemData(parentItem))->bFresh;
        HRESULT hr = MakeFolder(node, parent, parentFresh);
        if (FAILED(hr)) {
            if (!continueOnError) return hr;
            if (SUCCEEDED(result)) result = hr;
        }
        // MakeFolder returns S_OK when the user stops, so the flag has to be tested apart from hr.
        if (m_pState->bAbort) return result;
        // Set before the files are added, so the caller gets the folder even when a file fails or
        // the user stops.
        if (item == m_tree.GetRoot() && topFolder) *topFolder = node->pLayoutFolder;
        hr = AddFiles(node, &shown, added);
        if (FAILED(hr)) {
            if (!continueOnError) return hr;
            if (SUCCEEDED(result)) result = hr;
        }
        if (m_pState->bAbort) return result;
    }
    return result;
}

// Finds or makes the layout folder for a node and stores it there with a reference that ClearScan
// releases. S_OK with pLayoutFolder still NULL means the folder was left out, by the user's choice
// or because an item that is no folder has its name.
HRESULT CFolderImporter::MakeFolder(FOLDER_NODE* node, ILayoutFolder* parent, BOOL parentFresh) {
    int index = -1;
    // In a folder this import made, only folders of the same disk folder
    // lie beside it: nothing of the layout can clash.
    if (!parentFresh && gfnFindLayoutChild(parent, node->strName, FALSE, &index)) {
        LAYOUT_ITEM_INFO info = {};
        HRESULT hr = parent->GetItemInfo(index, &info);
        if (FAILED(hr)) return hr;
        if (info.dwKind != LAYOUT_KIND_FOLDER) {
            gfnLayoutMessage(61224, node->strName);
            return S_OK;
        }
        if (!m_pState->bReplaceAll) {
            switch (gfnAskFolderExists(node->strName)) {
            case LAYOUT_ANSWER_SKIP:
                return S_OK;
            case LAYOUT_ANSWER_STOP:
                m_pState->bAbort = TRUE;
                return S_OK;
            case LAYOUT_ANSWER_REPLACE_ALL:
                m_pState->bReplaceAll = TRUE;
                break;
            // Any other answer reuses the existing folder: bFresh stays FALSE, so AddFiles and the
            // sub-folders still look for name clashes in it.
            default:
                break;
            }
        }
        IUnknown* child = NULL;
        hr = parent->GetItem(index, &child);
        if (FAILED(hr)) return hr;
        node->pLayoutFolder = gfnQueryLayoutFolder(child);
        child->Release();
        return node->pLayoutFolder ? S_OK : E_FAIL;
    }
    // The length includes the closing zero, so "Music" gives 6. If the conversion fails the length
    // is 0, and the one zeroed character still makes a valid empty name.
    int length = ::MultiByteToWideChar(CP_ACP, 0, node->strName, -1, NULL, 0);
    std::vector<wchar_t> wide(length > 0 ? length : 1);
    ::MultiByteToWideChar(CP_ACP, 0, node->strName, -1, wide.data(), length);
    IUnknown* made = NULL;
    HRESULT hr = parent->AddFolder(NULL, wide.data(), NULL, NULL, &made);
    if (SUCCEEDED(hr) && made) {
        node->pLayoutFolder = gfnQueryLayoutFolder(made);
        // Lets AddFiles and the sub-folders skip the name search in this folder, which starts out
        // empty.
        node->bFresh = TRUE;
        made->Release();
    }
    return hr;
}

// A failed add is remembered and the loop goes on with the next file; only a stop by the user or a
// clashing item whose information cannot be read ends it early.
HRESULT CFolderImporter::AddFiles(FOLDER_NODE* node, CBusyThrottle* shown, int* added) {
    if (!node) return E_FAIL;
    ILayoutFolder* folder = node->pLayoutFolder;
    if (!folder) return S_OK;
    if (node->strPath.IsEmpty() || !node->bListed) return E_FAIL;
    HRESULT result = S_OK;
    // Each file's path is its name put after the folder's in one buffer.
    std::string pathText = (LPCSTR)node->strPath;
    if (!gfnHasTrailingBackslash(node->strPath)) pathText += '\\';
    const size_t folderLength = pathText.size();
    const char* name = node->fileNames.c_str();
    // The step past the closing zero sits in the loop header, so each continue below keeps the
    // name and the size on the same file.
    for (size_t f = 0; f < node->fileSizesHigh.size(); ++f, name += strlen(name) + 1) {
        pathText.resize(folderLength);
        pathText += name;
        const char* const path = pathText.c_str();
        if (shown->Show(path)) {
            m_pState->bAbort = TRUE;
            break;
        }
        // A file the file system cannot hold is refused, not added and
        // then lost at the burn.
        if (!m_bAllowLarge && node->fileSizesHigh[f] != 0) {
            // A high half above 0 means 4 GB or more: a 5 GB file has 5368709120 bytes, which
            // gives 1.
            gfnLayoutMessage(61258, path, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (m_pFilter && m_pFilter->Match(path)) {
            int index = -1;
            HRESULT hr = S_OK;
            auto put = [&]() { return folder->AddFile(path, NULL, NULL, NULL, NULL); };
            if (!node->bFresh && gfnFindLayoutChild(folder, name, FALSE, &index)) {
                LAYOUT_ITEM_INFO info = {};
                hr = folder->GetItemInfo(index, &info);
                if (FAILED(hr)) {
                    result = hr;
                    break;
                }
                // A folder of the same name stays and the file is left out, even with bReplaceAll
                // set.
                if (info.dwKind == LAYOUT_KIND_FOLDER) {
                    gfnLayoutMessage(61224, name);
                    continue;
                }
                int answer = LAYOUT_ANSWER_REPLACE;
                if (!m_pState->bReplaceAll) {
                    LAYOUT_ITEM_INFO_EX existing = {};
                    folder->GetItemInfoEx(index, &existing);
                    answer = gfnAskReplaceFile(name, &existing, NULL, path);
                }
                if (answer == LAYOUT_ANSWER_STOP) {
                    m_pState->bAbort = TRUE;
                    break;
                }
                if (answer == LAYOUT_ANSWER_SKIP) continue;
                if (answer == LAYOUT_ANSWER_REPLACE_ALL) m_pState->bReplaceAll = TRUE;
                hr = gfnReplaceLayoutChild(folder, index, put);
            } else {
                hr = put();
            }
            if (SUCCEEDED(hr)) {
                // Counts only files that went in; gfnAddFolderToLayout reports success from the
                // first one on.
                if (added) ++*added;
            } else if (SUCCEEDED(result)) {
                result = hr;
            }
        } else if (!m_pState->bSkipRejected) {
            CString text;
            CString format;
            format.LoadString(61223);
            text.Format(format, name);
            const int answer = gfnAskSkipQuestion(text);
            if (answer == LAYOUT_ANSWER_SKIP_SUCH) {
                m_pState->bSkipRejected = TRUE;
            } else if (answer != LAYOUT_ANSWER_SKIP_THIS) {
                m_pState->bAbort = TRUE;
                break;
            }
        }
    }
    return result;
}
