#pragma once
// The folder tree of the data project's explorer: the framework's tree,
// made by the splitter under a class name of its own.

#include "LayoutBrowseTree.h"

class CDataBrowseTree : public CPYBrowseTree {
    DECLARE_DYNCREATE(CDataBrowseTree)
};
