#pragma once
// The folder tree of the MP3 project's explorer.

#include "LayoutBrowseTree.h"

class CMP3BrowseTree : public CPYBrowseTree {
    DECLARE_DYNCREATE(CMP3BrowseTree)
};
