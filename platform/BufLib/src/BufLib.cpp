/*
 * Implements the exported C functions on BLIMAGE_ objects, whose addresses serve as the handles.
 * Pixels enter through blWrapDib, where takeDib turns the DIB's blue-green-red rows into packed
 * red-green-blue rows from the top; blResize reads that form and writes a second buffer in it, and
 * blCopyPixels hands it out. An empty pixel vector marks a buffer without a picture, and valid()
 * makes that test for the functions that read one.
 */
#include "BufLib.h"

#include "Image.h"
#include "Resample.h"

#include <cstring>
#include <new>

namespace {

const int kMaxSide = 32768;

BLIMAGE_* valid(HBLIMAGE image)
{
    return image && image->magic == BLIMAGE_::kMagic && !image->pixels.empty() ? image : nullptr;
}

// Takes the DIB's pixels into the buffer; false when it is not one we read.
bool takeDib(BLIMAGE_* image, const BITMAPINFOHEADER* h, const uint8_t* bits)
{
    if (!h || !bits || h->biSize < sizeof(BITMAPINFOHEADER) || h->biPlanes != 1)
        return false;
    if (h->biCompression != BI_RGB || (h->biBitCount != 24 && h->biBitCount != 32))
        return false;
    const int width = h->biWidth;
    const bool topDown = h->biHeight < 0;
    const int height = topDown ? -h->biHeight : h->biHeight;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    const int bytes = h->biBitCount / 8;
    // DIB rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, and (72 + 31) / 32 * 4
    // gives a stride of 12. The caller must supply stride * height readable bytes, as no length is
    // passed in.
    const size_t stride = (size_t(width) * h->biBitCount + 31) / 32 * 4;
    image->pixels.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = bits + stride * size_t(topDown ? y : height - 1 - y);
        uint8_t* out = &image->pixels[size_t(y) * width * 3];
        for (int x = 0; x < width; ++x, in += bytes, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    image->width = width;
    image->height = height;
    return true;
}

}  // namespace

extern "C" HBLIMAGE blWrapDib(const BITMAPINFOHEADER* header, const void* bits)
{
    BLIMAGE_* image = new (std::nothrow) BLIMAGE_;
    if (!image)
        return nullptr;
    try {
        if (!takeDib(image, header, static_cast<const uint8_t*>(bits)))
            image->pixels.clear();
    } catch (const std::bad_alloc&) {
        image->pixels.clear();
    }
    // Even a refused picture comes back as an object, which the caller still has to free.
    return image;
}

extern "C" BOOL blIsValid(HBLIMAGE image)
{
    return valid(image) != nullptr;
}

extern "C" BOOL blGetSize(HBLIMAGE image, int* width, int* height)
{
    BLIMAGE_* v = valid(image);
    if (!v || !width || !height)
        return FALSE;
    *width = v->width;
    *height = v->height;
    return TRUE;
}

extern "C" HBLIMAGE blResize(HBLIMAGE image, int width, int height, int mode, int form)
{
    BLIMAGE_* source = valid(image);
    if (!source || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    if ((mode != BL_RESIZE_NEAREST && mode != BL_RESIZE_FILTERED) || form != BL_RESIZE_NEW_BUFFER)
        return nullptr;
    BLIMAGE_* result = new (std::nothrow) BLIMAGE_;
    if (!result)
        return nullptr;
    // Covers both the result's pixels and the work buffers Resample allocates, so running out of
    // memory in either frees the half-made result and gives NULL.
    try {
        result->pixels.resize(size_t(width) * height * 3);
        buflib::Resample(source->pixels.data(), source->width, source->height, result->pixels.data(), width, height,
                         mode == BL_RESIZE_FILTERED);
    } catch (const std::bad_alloc&) {
        delete result;
        return nullptr;
    }
    result->width = width;
    result->height = height;
    return result;
}

extern "C" BOOL blCopyPixels(HBLIMAGE image, void* destination, DWORD destinationSize)
{
    BLIMAGE_* v = valid(image);
    if (!v || !destination || destinationSize < v->pixels.size())
        return FALSE;
    memcpy(destination, v->pixels.data(), v->pixels.size());
    return TRUE;
}

extern "C" void blFree(HBLIMAGE image)
{
    // Looks at the magic itself instead of calling valid(), which would turn away a buffer without
    // pixels and leak it.
    if (image && image->magic == BLIMAGE_::kMagic) {
        image->magic = 0;
        delete image;
    }
}
