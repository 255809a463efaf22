#pragma once
// Questions about a disc that every library asks the same way.

#include "kntDiscModel/CDisc.h"

class CDiscGlobalMiscFunc {
public:
    // The kind is a video title (3000, 3004, 3005); a title: its kind, a
    // first play: its active object's.
    static BOOL IsKindOfVideoTitle(int nKind);
    static BOOL IsKindOfVideoTitle(const CGenericTitle* pTitle);
    static BOOL IsMenuExist(const CDisc* pDisc);
    static BOOL IsMainMenuExist(const CDisc* pDisc);
    // Track nTrack (title nTrack - 1) has a chapter menu.
    static BOOL IsChapterMenuExist(const CDisc* pDisc, int nTrack);
};
