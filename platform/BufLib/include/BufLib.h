#pragma once
// BufLib: image buffers of 24-bit pixels.  A buffer holds its own copy of
// a picture as packed rows from the top, each pixel red, green, blue.
// Exported by name from BufLib.dll.

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BLIMAGE_* HBLIMAGE;

// Resize modes: nearest pixel, or filtered (each output pixel weighs the
// source pixels it covers; bilinear when enlarging).
#define BL_RESIZE_NEAREST 1
#define BL_RESIZE_FILTERED 2
// Resize forms: the result is a new buffer, the source stays as it is.
#define BL_RESIZE_NEW_BUFFER 1

// Wraps a DIB (24 or 32 bits per pixel, uncompressed, rows bottom-up or
// top-down) in a new buffer, copying its pixels.  NULL only when no memory
// is left; a picture that cannot be taken gives a buffer that is not valid.
HBLIMAGE blWrapDib(const BITMAPINFOHEADER* header, const void* bits);
// TRUE for a buffer that holds a picture.
BOOL blIsValid(HBLIMAGE image);
// The picture's size; FALSE for a buffer that is not valid.
BOOL blGetSize(HBLIMAGE image, int* width, int* height);
// The picture resized to width x height in a new buffer (mode
// BL_RESIZE_NEAREST or BL_RESIZE_FILTERED, form BL_RESIZE_NEW_BUFFER); NULL
// for a source that is not valid, a size below 1 or above 32768, an unknown
// mode or form, or no memory.
HBLIMAGE blResize(HBLIMAGE image, int width, int height, int mode, int form);
// Copies the pixels out: width x height x 3 bytes, packed rows from the top,
// red, green, blue.  FALSE for a buffer that is not valid or a destination
// smaller than that.
BOOL blCopyPixels(HBLIMAGE image, void* destination, DWORD destinationSize);
// Frees a buffer (NULL is allowed).
void blFree(HBLIMAGE image);

#ifdef __cplusplus
}
#endif
