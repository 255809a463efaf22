#pragma once
// Files handed to another window by dragging: the standard file-drop block
// and an OLE drag of it.

#include <windows.h>

#include <string>
#include <vector>

// A DROPFILES block (ANSI names) of the paths, dropped at a point of the
// client area; NULL when there are none.
HGLOBAL gfnMakeFileDropBlock(const std::vector<std::string>& paths, POINT at = POINT{0, 0});
// Runs an OLE drag of the paths (copy effect); the drop effect chosen.
DWORD gfnDragFiles(const std::vector<std::string>& paths);
