#pragma once
// The messages the program shows for results.  An engine failure names its
// message by its low 16 bits; a result or id that names no text is shown
// with the general failure text, never as an empty box.

#include "afx/Afx.h"

// A result in the engine's range, 0x80041389 to 0x80041643.
BOOL gfnIsEngineResult(HRESULT hr);
// Whether the resource library has a text for id.
BOOL gfnHasMessageText(UINT id);
// The message for a failed result: an engine result's own text, else the
// general failure text with the code.
CString gfnResultMessageText(HRESULT hr);
// A message box of string id, or of the general failure text when the
// resource library has none.
int gfnShowMessage(UINT id, UINT type);
