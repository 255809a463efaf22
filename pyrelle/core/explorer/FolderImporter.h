#pragma once
// Imports a folder of the hard disk with its whole tree into a layout
// folder: Scan records the folders breadth-first in an item tree, Import
// then makes (or reuses) each layout folder level by level and adds each
// folder's files that pass the extension filter.

#include "AddPromptState.h"
#include "ExtFilter.h"
#include "ItemTree.h"

#include <engine/EngineInterfaces.h>

#include <vector>

struct IBusyIndicator;

// A file the scan found: the import adds it without listing the folder
// again.
struct FOLDER_FILE {
    CString strName;
    DWORD dwSizeHigh;
};

struct FOLDER_NODE {
    int nId;                      // running number within the scan, from 1
    CString strName;              // the folder's own name
    ILayoutFolder* pLayoutFolder; // made or reused by the import; NULL when skipped
    CString strPath;              // full path on disk
    BOOL bFresh;                  // made by this import: nothing in it can clash
    BOOL bListed;                 // the scan could list the folder
    std::vector<FOLDER_FILE> files;
};

class CFolderImporter {
public:
    explicit CFolderImporter(CAddPromptState* state);
    virtual ~CFolderImporter();

    HRESULT Scan(const char* folderPath, ILayoutFolder* target, int namingOption, BOOL allowLarge, int filterMode);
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
    HRESULT AddFiles(FOLDER_NODE* node, IBusyIndicator* busy, int* added);

    CAddPromptState* m_pState;
    CItemTree m_tree;
    int m_nCounter;
    BOOL m_bContinueOnError;
    ILayoutFolder* m_pTarget;
    int m_nNamingOption;
    BOOL m_bAllowLarge;
    CExtFilter* m_pFilter;
};
