#pragma once
// The plug-in's texts: strings of its resource library SNVWVCD_Res, plain
// or with the arguments they format in, and message boxes that show them.

#include <afx/Afx.h>

// The module the texts come from (SNVWVCD_Res, loaded when the plug-in
// starts); NULL until then, and every text is missing.
void SetPluginTextModule(HINSTANCE hModule);
HINSTANCE GetPluginTextModule();

// The text of a string id (at most 499 characters); FALSE, and the target
// left as it was, when the id has no text.
BOOL LoadPluginText(UINT nID, CString& strText);
// The text of a string id formatted with printf-style arguments; empty
// when the id has no text.
CString FormatPluginText(UINT nID, ...);
// A message box with the text of a string id formatted with the
// arguments; the button pressed.
int PluginMessageBox(UINT nType, UINT nID, ...);
