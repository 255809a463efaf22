#pragma once
// This library's module data: its resource library (BurnPanelRes.dll,
// loaded from this library's folder; NULL when it is missing) and its own
// folder.

#include "afx/Afx.h"

HINSTANCE BurnPanelResource();
// A string of the resource library; fallback when it is missing.
CString BurnPanelString(UINT id, LPCTSTR fallback = "");
// A resource library from this library's own folder, loaded as data
// (never looked for along a search path); NULL when it cannot be loaded.
HINSTANCE BurnPanelLoadResourceLibrary(LPCTSTR fileName);
