#pragma once
// This library's module data: its resource library (BurnPanelRes.dll,
// loaded from this library's folder; NULL when it is missing) and its own
// folder.

#include "afx/Afx.h"

HINSTANCE BurnPanelResource();
// A string of the resource library; fallback when it is missing.
CString BurnPanelString(UINT id, LPCTSTR fallback = "");
