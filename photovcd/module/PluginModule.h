#pragma once
// The plug-in library's start and end: its resource libraries and its
// product, kept from attach to detach.

#include <afx/Afx.h>

// SNVWVCD_Res (templates and texts) and BurnManagerRes (the burn manager's
// texts), both loaded from this library's own folder; NULL when missing.
HINSTANCE GetPluginResource();
HINSTANCE GetBurnManagerResource();
// This library's folder, ending in a backslash.
CString GetPluginFolder();
