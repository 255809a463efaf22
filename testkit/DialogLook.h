#pragma once
// A dialog as the user sees it: the layout faults a person would call
// broken, and a picture of it for a person to look at.

#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// One line per fault: a visible control outside the client area, two
// visible controls that overlap (a group box may hold controls), a static text cut at its width and height
// (unless it ends in "..."), a typed "&" (before a blank) shown as an underline.
std::vector<std::string> DialogLayoutFaults(HWND dialog);
// With PYRELLE_SCREENSHOT_DIR set to a folder, saves the whole window
// (caption and frame included) there as <name>.bmp; otherwise nothing.
void SaveDialogScreenshot(HWND dialog, const char* name);

}  // namespace testkit
