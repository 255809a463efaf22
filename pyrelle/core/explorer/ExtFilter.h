#pragma once
// The extension filter of every add operation: with no extensions listed
// each path gets the mode as answer; with a list, a path passes when its
// extension (with the dot) is listed, compared without regard to case.

#include "afx/Afx.h"

class CExtFilter {
public:
    explicit CExtFilter(int mode);
    virtual ~CExtFilter();
    HRESULT AddExt(const char* ext);
    // 1 accepted, 0 refused (also for a NULL or empty path).
    int Match(const char* path) const;
    // Adds each text of a CStringArray (the requests' extension list); NULL adds nothing.
    void AddList(const void* extensions);

private:
    int m_nMode;
    CStringArray m_exts;
};
