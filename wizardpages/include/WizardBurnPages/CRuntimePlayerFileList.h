#pragma once
// The files of the runtime player that a disc may carry: the folder
// "Player" beside the host program, sorted into the files of its top level
// (they go to the disc's root) and those of its sub-folders (they go into
// the disc folder "Skin"), with their total size.

#include "afx/Afx.h"

class CRuntimePlayerFileList {
public:
    // The module folder: drive and folder of the class library's current
    // module (the host program), with a trailing backslash.
    CRuntimePlayerFileList();
    ~CRuntimePlayerFileList();
    CRuntimePlayerFileList(const CRuntimePlayerFileList&) = delete;
    CRuntimePlayerFileList& operator=(const CRuntimePlayerFileList&) = delete;

    // The sub-folder becomes "Player"; TRUE.
    BOOL SetPlayerFolderName();
    // Fills the three lists and the total (a missing folder: all empty).
    // Junctions and symbolic links are not followed.  TRUE.
    BOOL Collect();

    CString m_strSubFolderName;
    CString m_strModuleFolder;
    ULONGLONG m_ullTotalSize;
    CStringArray m_astrAllFiles;
    CStringArray m_astrSubFolderFiles;
    CStringArray m_astrTopLevelFiles;
};
