#pragma once
// What a user would see as broken in a dialog, and its picture for a
// person to look at.

#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// One line per fault: a visible control outside the window, two visible
// controls that overlap, a static's text that is cut or shows "&" as an
// underline.
std::vector<std::string> LayoutFaults(HWND dialog);
// Saves the whole window as <name>.bmp in PYRELLE_SCREENSHOT_DIR when that
// is set.
void SaveScreenshot(HWND dialog, const char* name);

}  // namespace testkit
