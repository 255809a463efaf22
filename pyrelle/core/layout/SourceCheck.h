#pragma once
// The check of a layout's source files before a burn: each file must still
// exist, be smaller than 4 GiB unless large files are allowed, and (when
// asked) open for reading.  A file with a problem is shown to the user,
// removed from the layout and listed as one failure line.

#include "afx/Afx.h"

class CProgressSink;

// Failure kinds.
enum {
    SOURCE_MISSING = 1,
    SOURCE_TOO_LARGE = 2,
    SOURCE_UNREADABLE = 3,
};

// The problem prompt: the file's path and the id of a text with a %1 for
// it.  Answers IDOK to go on (any other answer stops the check) and sets
// *askNoMore when no further problems are to be shown.  The default shows
// the text in a message box with OK and Cancel.
typedef int (*PFN_SOURCE_PROBLEM_PROMPT)(const char* path, UINT textId, BOOL* askNoMore);
void gfnSetSourceProblemPrompt(PFN_SOURCE_PROBLEM_PROMPT prompt);

// Runs on a SOURCE_CHECK_REQUEST; hrResult 1 when the user stopped.
UINT gfnCheckSourcesThreadProc(LPVOID request);
// 0, 1 (stopped by the user), E_ABORT (cancelled through the scope) or
// E_INVALIDARG (no root).
HRESULT gfnCheckLayoutSources(IUnknown* root, BOOL allowLarge, BOOL checkOpen, CProgressSink* scope,
                              CStringArray* failures);
// Appends "path \t PY_SRC_CHK_ERR0n" (kinds 1, 2, anything else 3).
void gfnAddSourceFailure(CStringArray* failures, const char* path, int kind);
// Name of the failure list written into the work temporary folder.
#define SOURCE_CHECK_LOG_NAME "PYCHKLOG.TXT"
