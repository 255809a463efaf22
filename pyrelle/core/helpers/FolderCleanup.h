#pragma once
// A folder the program works in, cleaned up to what it held before: the
// entries a run added go (folders with everything in them), the entries
// that were there when the run began stay, and the folder itself goes only
// when the run made it.

#include "afx/Afx.h"

#include <set>
#include <string>

class CFolderCleanup {
public:
    CFolderCleanup();
    // Notes what the folder holds now (nothing when it does not exist).
    void Remember(const char* folder);
    // Deletes what came after Remember; the folder as well when it did not
    // exist then.  Nothing happens before Remember.
    void Clean();

    const CString& GetFolder() const { return m_strFolder; }
    BOOL Existed() const { return m_bExisted; }

private:
    CString m_strFolder;
    BOOL m_bRemembered;
    BOOL m_bExisted;
    std::set<std::string> m_entries;  // upper-case names
};
