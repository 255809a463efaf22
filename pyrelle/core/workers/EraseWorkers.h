#pragma once
// Workers that empty a rewritable disc: the blank of the erase command
// (ERASE_REQUEST), the erase or format of the format command
// (FORMAT_REQUEST) and the erase offered while a target disc is checked
// (REWRITE_ERASE_REQUEST).  Each writes its outcome into the request's
// hrResult; unless the request is nested (nType 3) it also hides the
// progress window and sends the final result.

#include "afx/Afx.h"

struct ERASE_REQUEST;
struct FORMAT_REQUEST;

// A rewritable disc as the device list reports it: overwritable, DVD+RW,
// DVD-RAM, DVD-RW (either recording mode) or CD-RW.  The erase command and
// its option dialog take exactly these.
const DWORD kRewritableDiscFlags = 0x2 | 0x8 | 0x40 | 0x200 | 0x400 | 0x8000;

UINT gfnBlankDiscThreadProc(LPVOID request);
HRESULT gfnBlankDiscNow(ERASE_REQUEST* request);

UINT gfnFormatDiscThreadProc(LPVOID request);
HRESULT gfnRunFormatRequest(FORMAT_REQUEST* request);
// kindBits 0x10000 / 0x20000 / 0x30000 format a DVD (UDF 1.02, 1.5, 2.0)
// with the option bits; anything else blanks a CD.  secondStep or finish
// runs the format's finishing step.
HRESULT gfnEraseOrFormatDisc(int drive, DWORD kindBits, DWORD options, BOOL finish, BOOL secondStep);

UINT gfnRewriteEraseThreadProc(LPVOID request);
HRESULT gfnEraseRewritableDisc(int drive, BOOL option2, BOOL quick);
