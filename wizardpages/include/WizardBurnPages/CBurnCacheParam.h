#pragma once
// The first class of the burn pages above the task page: it carries the
// state of the run's output cache (the image and DVD folder an earlier run
// left, kept for reuse).

#include "TaskCore/TaskCore.h"

class CBurnCacheParam : public CuTaskOptionPage {
    DECLARE_DYNAMIC(CBurnCacheParam)
public:
    CBurnCacheParam(CuPageTask* pTask, UINT nPageID);
    explicit CBurnCacheParam(CWnd* pParent);
    ~CBurnCacheParam() override;

    // The image file the cache holds (empty: none) and the image the last
    // run wrote.
    CString m_strCachedImagePath;
    CString m_strLastImageName;
};
