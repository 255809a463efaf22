/*
 * Makes the MP3 folder tree creatable through its runtime class.
 */
#include "MP3BrowseTree.h"

IMPLEMENT_DYNCREATE(CMP3BrowseTree, CPYBrowseTree)
