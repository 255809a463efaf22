#pragma once
// Imports a folder of the hard disk with its whole tree into a layout
// folder: Scan records the folders breadth-first in an item tree, Import
// then makes (or reuses) each layout folder level by level and adds each
// folder's files that pass the extension filter.

#include "AddPromptState.h"
#include "BusyThrottle.h"
#include "ExtFilter.h"
#include "ItemTree.h"

#include <engine/EngineInterfaces.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct IBusyIndicator;

struct FOLDER_NODE {
    int nId;                      // running number within the scan, from 1
    CString strName;              // the folder's own name
    ILayoutFolder* pLayoutFolder; // made or reused by the import; NULL when skipped
    CString strPath;              // full path on disk
    BOOL bFresh;                  // made by this import: nothing in it can clash
    BOOL bListed;                 // the scan could list the folder
    // The files the scan found, so that the import need not list the folder
    // again: their names one after the other, each ended by a NUL, and the
    // upper 32 bits of each one's size.
    std::string fileNames;
    std::vector<DWORD> fileSizesHigh;
};

class CFolderImporter {
public:
    explicit CFolderImporter(CAddPromptState* state);
    virtual ~CFolderImporter();

    HRESULT Scan(const char* folderPath, ILayoutFolder* target, int namingOption, BOOL allowLarge, int filterMode);
    // Scan's checks and settings without the scan itself.
    HRESULT Prepare(const char* folderPath, ILayoutFolder* target, int namingOption, BOOL allowLarge, int filterMode);
    // After Prepare: the scan runs on a thread of its own while the import
    // takes each folder as soon as it is listed, in the same order Import
    // would.  A scan the user stops answers its code; what was imported
    // until then stays.
    HRESULT ScanAndImport(const char* folderPath, BOOL continueOnError, ILayoutFolder** topFolder,
                          IBusyIndicator* busy, int* added = NULL);
    HRESULT AddFilterExt(const char* ext);
    HRESULT MatchFilter(const char* path);
    // The top layout folder goes to *topFolder (valid while the importer
    // lives: AddRef it to keep it); *added counts the files added.
    HRESULT Import(BOOL continueOnError, ILayoutFolder** topFolder, IBusyIndicator* busy, int* added = NULL);

private:
    CFolderImporter(const CFolderImporter&) = delete;
    CFolderImporter& operator=(const CFolderImporter&) = delete;
    void ClearScan();
    FOLDER_NODE* MakeNode(const CString& path);
    HRESULT RunScan(const char* folderPath);
    HRESULT MakeFolder(FOLDER_NODE* node, ILayoutFolder* parent, BOOL parentFresh);
    HRESULT AddFiles(FOLDER_NODE* node, CBusyThrottle* shown, int* added);

    CAddPromptState* m_pState;
    CItemTree m_tree;
    int m_nCounter;
    BOOL m_bContinueOnError;
    ILayoutFolder* m_pTarget;
    int m_nNamingOption;
    BOOL m_bAllowLarge;
    CExtFilter* m_pFilter;

    // The folders listed so far, in scan order; the import takes them from
    // here.
    std::mutex m_lock;
    std::condition_variable m_listed;
    std::vector<ITEM_TREE_NODE*> m_ready;
    bool m_bScanDone = true;
    bool m_bStopScan = false;
    void Publish(ITEM_TREE_NODE* item);
    void EndScan();
};
