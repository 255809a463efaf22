#pragma once
// GdiPlusTool.dll: images with an alpha channel (PNG and the other formats
// GDI+ reads) drawn over a device context, blended with what is there.
//
//     IGDIPlusDrawAlphaBitmap* drawer = gfnNewIGDIPlusDrawAlphaBitmap();
//     drawer->Load(path, "", 0, 0, 0, 0);
//     drawer->GetSize(&cx, &cy);
//     drawer->Draw(dc, x, y, 0, 0);
//     drawer->Release();
//
// The drawer's table has 25 entries counted from 0 (it is not IUnknown);
// each is pinned at compile time.  The entries between those named answer 0.

#include <windows.h>

#ifdef GDIPLUSTOOL_BUILD
#define GDIPLUSTOOL_API __declspec(dllexport)
#else
#define GDIPLUSTOOL_API __declspec(dllimport)
#endif

#define GPT_SLOTS_BEGIN enum : int { kFirstGptSlot_ = __COUNTER__ + 1 };
#define GPT_AT(n) static_assert(__COUNTER__ - kFirstGptSlot_ == (n), "this entry is not at slot " #n);
#define GPT_PAD(n) \
    GPT_AT(n) virtual BOOL STDMETHODCALLTYPE Reserved##n() { return FALSE; }

struct IGDIPlusDrawAlphaBitmap {
    GPT_SLOTS_BEGIN
    GPT_PAD(0)
    GPT_PAD(1)
    // Reads the image file (a full path).  The resource name must be empty
    // and the four numbers 0.  FALSE (nothing held) when it cannot be read.
    GPT_AT(2) virtual BOOL STDMETHODCALLTYPE Load(LPCSTR lpszPath, LPCSTR lpszResource, int r1, int r2, int r3,
                                                  int r4) = 0;
    GPT_PAD(3)
    GPT_PAD(4)
    GPT_PAD(5)
    GPT_PAD(6)
    GPT_PAD(7)
    GPT_PAD(8)
    GPT_PAD(9)
    GPT_PAD(10)
    // The image's size; FALSE (0 by 0) when none is held.
    GPT_AT(11) virtual BOOL STDMETHODCALLTYPE GetSize(int* cx, int* cy) = 0;
    GPT_PAD(12)
    GPT_PAD(13)
    GPT_PAD(14)
    GPT_PAD(15)
    // Blends the image over dc with its top-left corner at (x, y), cx by cy
    // (0: the image's own size).  FALSE when none is held.
    GPT_AT(16) virtual BOOL STDMETHODCALLTYPE Draw(HDC dc, int x, int y, int cx, int cy) = 0;
    GPT_PAD(17)
    GPT_PAD(18)
    GPT_PAD(19)
    GPT_PAD(20)
    GPT_PAD(21)
    GPT_PAD(22)
    GPT_PAD(23)
    // Frees the drawer.
    GPT_AT(24) virtual void STDMETHODCALLTYPE Release() = 0;
};

// A new drawer holding no image; NULL when GDI+ cannot start.
extern "C" GDIPLUSTOOL_API IGDIPlusDrawAlphaBitmap* __cdecl gfnNewIGDIPlusDrawAlphaBitmap();
