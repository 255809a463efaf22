// The exported calls of SnvSlide.dll.
#include <SnvSlide.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "RenderJob.h"
#include "ShowWriter.h"
#include "SlideShowDoc.h"

using namespace snvslide;

// What an HSNVSHOW points to. snvLoadShow creates it and the caller owns it until snvFreeShow.
struct SNVSHOW_T {
    SlideShowDoc doc;
};

namespace {

// One text per thread: a failure must be asked about on the thread where it happened. The pointer
// from snvGetLastError lasts only until that thread sets the next text.
thread_local std::string t_lastError;

void SetError(const std::string& text) { t_lastError = text; }

// `size` counts the terminating zero, so a name of 5 characters needs a buffer of 6. A text that
// does not fit is never cut short: the buffer becomes an empty string and the result is false.
bool CopyText(const std::string& s, LPSTR out, int size) {
    if (!out || size <= 0) return false;
    if ((int)s.size() >= size) {
        out[0] = 0;
        return false;
    }
    memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// Line breaks are refused because the document holds one field per line; a name with one would
// break into two entries when saved. An empty name passes here, so callers that need a name test
// `*file` or `*name` themselves.
bool FieldFits(LPCSTR s) { return s && strlen(s) <= kMaxPath && !strchr(s, '\n') && !strchr(s, '\r'); }

std::vector<std::string> FileList(const SlideShowDoc& doc, int list) {
    std::vector<std::string> out;
    if (list == SNV_LIST_VCD_FILES) {
        // One entry per slide, repeats included, so an index into this list is also the slide's
        // index.
        for (const SlideItem& it : doc.items) out.push_back(it.file);
        return out;
    }
    std::set<std::string> seen;
    auto add = [&](const std::string& f) {
        if (f.empty()) return;
        // Names are compared in lower case but listed as first spelled: A.jpg followed by a.jpg
        // gives the single entry A.jpg.
        std::string key = f;
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        if (seen.insert(key).second) out.push_back(f);
    };
    for (const SlideItem& it : doc.items) {
        add(it.file);
        // A second file counts as a source only while its kind says it is used; a leftover name
        // with kind 0 is skipped.
        if (it.file2Kind != kNoSecond) add(it.file2);
    }
    for (const SoundSection& s : doc.sounds)
        for (const std::string& f : s.files) add(f);
    return out;
}

}  // namespace

// ---- Documents ----

SNVSLIDE_API HSNVSHOW snvLoadShow(LPCSTR path) {
    // Held by the unique_ptr until the load succeeds, so a failed load frees it; release() then
    // passes ownership to the caller.
    std::unique_ptr<SNVSHOW_T> show(new SNVSHOW_T);
    std::string error;
    if (!path || !show->doc.load(path, &error)) {
        SetError(path ? error : "no slide show named");
        return nullptr;
    }
    SetError("");
    return show.release();
}

SNVSLIDE_API BOOL snvSaveShow(HSNVSHOW show, LPCSTR path) {
    std::string error;
    if (!show || !path || !show->doc.save(path, &error)) {
        SetError(show && path ? error : "no slide show");
        return FALSE;
    }
    return TRUE;
}

SNVSLIDE_API void snvFreeShow(HSNVSHOW show) { delete show; }

SNVSLIDE_API int snvGetItemCount(HSNVSHOW show) { return show ? (int)show->doc.items.size() : 0; }

SNVSLIDE_API BOOL snvGetItem(HSNVSHOW show, int index, SNVSLIDE_ITEM* item) {
    // The caller must set cbSize before the call. A different size means it was built with another
    // layout of the structure, and nothing is written.
    if (!show || !item || item->cbSize != sizeof(SNVSLIDE_ITEM) || index < 0 || index >= snvGetItemCount(show))
        return FALSE;
    const SlideItem& it = show->doc.items[index];
    item->nKind = it.kind;
    // lstrcpynA counts the terminator in its limit, so at most 259 characters of the path arrive,
    // always ended by a zero.
    lstrcpynA(item->szFile, it.file.c_str(), MAX_PATH);
    lstrcpynA(item->szFile2, it.file2.c_str(), MAX_PATH);
    item->nFile2Kind = it.file2Kind;
    item->dDuration = it.duration;
    lstrcpynA(item->szCaption, it.caption.c_str(), sizeof(item->szCaption));
    item->nRotation = it.rotation;
    item->nTransition = it.transition;
    item->dTransitionTime = it.transitionTime;
    return TRUE;
}

SNVSLIDE_API BOOL snvSetItemFile(HSNVSHOW show, int index, LPCSTR file) {
    // An empty name is refused, since parse rejects a document with a slide that names no file.
    // The name is stored as given, without being resolved against the document's folder.
    if (!show || index < 0 || index >= snvGetItemCount(show) || !FieldFits(file) || !*file) return FALSE;
    show->doc.items[index].file = file;
    return TRUE;
}

SNVSLIDE_API BOOL snvSetItemFile2(HSNVSHOW show, int index, LPCSTR file) {
    // Unlike the first file, this one may be empty, which takes the name out of the saved
    // document. The second file's kind stays as it was.
    if (!show || index < 0 || index >= snvGetItemCount(show) || !FieldFits(file)) return FALSE;
    show->doc.items[index].file2 = file;
    return TRUE;
}

SNVSLIDE_API int snvGetDataFlag(HSNVSHOW show) { return show && show->doc.dataFlag ? 1 : 0; }

SNVSLIDE_API int snvGetSoundCount(HSNVSHOW show) { return show ? (int)show->doc.sounds.size() : 0; }

SNVSLIDE_API double snvGetSoundStart(HSNVSHOW show, int section) {
    return show && section >= 0 && section < snvGetSoundCount(show) ? show->doc.sounds[section].start : 0;
}

SNVSLIDE_API int snvGetSoundFileCount(HSNVSHOW show, int section) {
    return show && section >= 0 && section < snvGetSoundCount(show) ? (int)show->doc.sounds[section].files.size() : 0;
}

SNVSLIDE_API BOOL snvGetSoundFile(HSNVSHOW show, int section, int file, LPSTR out, int size) {
    // The count is 0 for a null show or a section out of range, so this one test covers all three
    // arguments before the sections are indexed.
    if (file < 0 || file >= snvGetSoundFileCount(show, section)) return FALSE;
    return CopyText(show->doc.sounds[section].files[file], out, size);
}

SNVSLIDE_API BOOL snvSetSoundFile(HSNVSHOW show, int section, int file, LPCSTR name) {
    if (file < 0 || file >= snvGetSoundFileCount(show, section) || !FieldFits(name) || !*name) return FALSE;
    show->doc.sounds[section].files[file] = name;
    return TRUE;
}

SNVSLIDE_API int snvGetFileCount(HSNVSHOW show, int list) {
    return show && (list == SNV_LIST_SOURCES || list == SNV_LIST_VCD_FILES) ? (int)FileList(show->doc, list).size() : 0;
}

SNVSLIDE_API BOOL snvGetFileName(HSNVSHOW show, int list, int index, LPSTR out, int size) {
    if (!show) return FALSE;
    // The list is built afresh on each call, so an index holds only for the same `list` and while
    // the show's files are unchanged; replacing a file may merge or split entries.
    const std::vector<std::string> files = FileList(show->doc, list);
    if (index < 0 || index >= (int)files.size()) return FALSE;
    return CopyText(files[index], out, size);
}

SNVSLIDE_API __int64 snvEstimateSize(int mode, LPCSTR showPath, int precision) {
    SlideShowDoc doc;
    std::string error;
    ModeInfo m;
    if (!ModeOf(mode, &m) || !showPath || !doc.load(showPath, &error)) {
        SetError(showPath ? error : "no slide show named");
        return -1;
    }
    // Works on its own copy read from disk, so changes made through an open HSNVSHOW count only
    // once saved. A negative size means failure, with the reason left for snvGetLastError.
    __int64 bytes = EstimateShowSize(doc, mode, precision != 0, &error);
    if (bytes < 0) SetError(error);
    return bytes;
}

SNVSLIDE_API LPCSTR snvGetLastError() { return t_lastError.c_str(); }

// ---- Rendering ----

SNVSLIDE_API HSNVSLIDE snvCreateRenderer(int mode, int margin, int showText, int transparency, int defaultFont,
                                         int minimumFont, void*) {
    ModeInfo m;
    if (!ModeOf(mode, &m)) {
        SetError("Render mode " + std::to_string(mode) + " is not known.");
        return nullptr;
    }
    RenderOptions o;
    o.width = m.width;
    o.height = m.height;
    // Kept within 0 to 200 pixels of the 800 x 600 screen: -5 becomes 0 and 250 becomes 200.
    o.margin = std::max(0, std::min(200, margin));
    o.showText = showText != 0;
    o.transparency = transparency;
    o.defaultFont = defaultFont;
    o.minimumFont = minimumFont;
    return new SNVSLIDE_T(mode, o);
}

SNVSLIDE_API int snvRender(HSNVSLIDE handle, LPCSTR outPath, LPCSTR showPath, const SNVRENDER_CALLBACK* callback,
                           int* renderFlag) {
    return StartRender(handle, RenderJob::kVideo, outPath, showPath, 0, callback, renderFlag);
}

SNVSLIDE_API void snvAbort(HSNVSLIDE handle) {
    if (handle) handle->abort();
}

// Deleting a null handle does nothing, so no check is needed.
SNVSLIDE_API void snvEndRenderer(HSNVSLIDE handle) { delete handle; }

SNVSLIDE_API BOOL snvGetRenderError(HSNVSLIDE handle, LPSTR out, int size) {
    return handle && CopyText(handle->error(), out, size);
}

SNVSLIDE_API HSNVSLIDE snvOpenDocument(LPCSTR showPath, int width, int height, int margin) {
    // The size is checked before anything is created, with 2 to 8192 allowed for each side.
    if (!showPath || width < 2 || height < 2 || width > 8192 || height > 8192) {
        SetError("The slide show cannot be opened at that size.");
        return nullptr;
    }
    RenderOptions o;
    o.width = width;
    o.height = height;
    o.margin = std::max(0, std::min(200, margin));
    // Owned here until the show is open, so a failed open destroys the renderer and the caller
    // gets null.
    std::unique_ptr<SNVSLIDE_T> h(new SNVSLIDE_T(0, o));
    std::string error;
    if (!h->open(showPath, &error)) {
        SetError(error);
        return nullptr;
    }
    return h.release();
}

SNVSLIDE_API BOOL snvSetStillDurations(HSNVSLIDE handle) { return handle && handle->setStillDurations(); }

SNVSLIDE_API int snvRenderSound(HSNVSLIDE handle, LPCSTR outPath, int audioMode, const SNVRENDER_CALLBACK* callback) {
    return StartRender(handle, RenderJob::kSound, outPath, nullptr, audioMode, callback, nullptr);
}

SNVSLIDE_API int snvGetSlideCount(HSNVSLIDE handle) { return handle ? handle->slideCount() : 0; }

SNVSLIDE_API double snvGetSlideDuration(HSNVSLIDE handle, int index) {
    return handle ? handle->slideDuration(index) : 0;
}

SNVSLIDE_API BITMAPINFOHEADER* snvGetSlidePicture(HSNVSLIDE handle, int index) {
    return handle ? handle->slidePicture(index) : nullptr;
}

SNVSLIDE_API BITMAPINFOHEADER* snvGetFrameAt(HSNVSLIDE handle, double seconds, int width, int height) {
    return handle ? handle->frameAt(seconds, width, height) : nullptr;
}

SNVSLIDE_API double snvGetShowLength(HSNVSLIDE handle) { return handle ? handle->length() : 0; }

SNVSLIDE_API BOOL snvRenderNow(HSNVSLIDE handle, LPCSTR outPath, LPCSTR showPath, SNVPROGRESSPROC progress,
                               void* user) {
    return handle && handle->runNow(RenderJob::kVideo, outPath, showPath, 0, progress, user);
}

SNVSLIDE_API BOOL snvRenderSoundNow(HSNVSLIDE handle, LPCSTR outPath, int audioMode, SNVPROGRESSPROC progress,
                                    void* user) {
    return handle && handle->runNow(RenderJob::kSound, outPath, nullptr, audioMode, progress, user);
}

SNVSLIDE_API BOOL snvWriteBitmap(const BITMAPINFOHEADER* picture, LPCSTR path) {
    if (!picture || !path || picture->biSize != sizeof(BITMAPINFOHEADER) || !IsLocalPath(path)) return FALSE;
    // The byte count comes from the header itself, so biSizeImage must be filled in; with 0 the
    // file would get its headers and no pixels.
    const DWORD bits = picture->biSizeImage;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    // Pixels are taken to start right after the two headers, with no colour table between: 14 + 40
    // = 54. A 24-bit picture of 800 x 600 has 1,440,000 bytes of pixels, which makes bfSize
    // 1,440,054.
    fh.bfOffBits = sizeof(fh) + sizeof(*picture);
    fh.bfSize = fh.bfOffBits + bits;
    FILE* f = fopen(path, "wb");
    // Header and pixels go out in one write, so `picture` must be a single block with the pixels
    // directly behind the header.
    bool ok = f && fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(picture, sizeof(*picture) + bits, 1, f) == 1;
    if (f && fclose(f)) ok = false;
    // A file written only in part is removed. The target is opened directly, so an earlier file of
    // that name is lost even when the write fails.
    if (!ok) DeleteFileA(path);
    return ok;
}
