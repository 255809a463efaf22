/*
 * Lets MFC create the explorer's folder tree at run time.
 */
#include "DataBrowseTree.h"

IMPLEMENT_DYNCREATE(CDataBrowseTree, CPYBrowseTree)
