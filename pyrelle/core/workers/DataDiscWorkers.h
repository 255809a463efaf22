#pragma once
// Workers that write a data or MP3 layout (a BURN_REQUEST): to one or more
// discs, directly or built as an image first, or to a disc image file.

#include "afx/Afx.h"

struct BURN_REQUEST;

// Thread procedures: 1 when the request cannot be run at all, else 0; the
// outcome goes to the progress window as the final result and to the
// application's job flag.
UINT gfnBurnDataDirectThreadProc(LPVOID request);
UINT gfnBurnDataThreadProc(LPVOID request);
UINT gfnWriteDiscImageThreadProc(LPVOID request);

// One copy through the request's recorder-bound image: the write's result.
HRESULT gfnWriteDataCopyDirect(BURN_REQUEST* request);
HRESULT gfnWriteDataCopy(BURN_REQUEST* request);
