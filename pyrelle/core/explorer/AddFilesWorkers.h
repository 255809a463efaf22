#pragma once
// Adding files and folders of the hard disk to a layout folder, on a worker
// thread behind the busy dialog: one file, one folder (through the folder
// importer), the files and folders of a drop, and a list of files.  The
// questions they ask hold for the rest of one operation (CAddPromptState).

#include "AddPromptState.h"
#include "ExtFilter.h"

#include <engine/EngineInterfaces.h>
#include <shellapi.h>

struct IBusyIndicator;

// The worker procedures: 1 at once for a NULL request, else 0 with the
// operation's result in hrResult.
UINT gfnAddDroppedFilesThreadProc(LPVOID request);  // ADD_DROP_REQUEST
UINT gfnAddFolderThreadProc(LPVOID request);        // ADD_FOLDER_REQUEST
UINT gfnAddFileListThreadProc(LPVOID request);      // ADD_LIST_REQUEST

HRESULT gfnAddFileToLayout(const char* path, ILayoutFolder* target, BOOL allowLarge, CAddPromptState* state,
                           CExtFilter* filter, IBusyIndicator* busy);
// *addedOut receives the layout folder made or reused for the folder itself
// with one reference for the caller, NULL when none.
HRESULT gfnAddFolderToLayout(const char* path, ILayoutFolder* target, int option1, int option2,
                             CAddPromptState* state, int filterMode, const void* extensions, IBusyIndicator* busy,
                             void** addedOut);
// *result: 1 when a dropped folder added something, else 2 when a dropped
// file was added, else 0.
HRESULT gfnAddDroppedFiles(HDROP drop, ILayoutFolder* target, int option1, int option2, int filterMode,
                           const void* extensions, IBusyIndicator* busy, int* result);
HRESULT gfnAddFileList(CStringList* paths, ILayoutFolder* target, BOOL allowLarge, int filterMode,
                       const void* extensions, IBusyIndicator* busy);
