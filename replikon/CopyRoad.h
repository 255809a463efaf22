#pragma once
// The blocks the copy road hands to the engines, filled from a window's
// copy controls and the preferences.

#include "ReplikonEngines.h"

class CCopyChoices;

// FALSE (and the user told) when a path does not fit its field.
BOOL FillCopyJob(CCopyChoices& choices, COPY_JOB* job);
void FillShrinkAnalysis(const COPY_JOB& job, BOOL ctrlUp, SHRINK_ANALYSIS* analysis);
void FillShrinkJob(const COPY_JOB& job, HWND wnd, LPCSTR outputFolder, BOOL folderTarget, SHRINK_JOB* shrink);
