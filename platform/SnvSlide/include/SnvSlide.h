#pragma once
// SnvSlide.dll, the slide-show library: slide-show documents (FORMAT.md
// beside this folder), their files and sizes, and one slide renderer that
// makes a show into a DVD, Video CD or Super Video CD stream, a Layer II
// sound track, or the pictures of its slides. Its calls are exported by
// name; callers link the target SnvSlide.

#include <windows.h>

#ifdef SNVSLIDE_BUILD
#define SNVSLIDE_API extern "C" __declspec(dllexport)
#else
#define SNVSLIDE_API extern "C" __declspec(dllimport)
#endif

// ---- Documents ----

typedef struct SNVSHOW_T* HSNVSHOW;

// Item kinds: a picture, a video clip (its sound plays with it), a picture
// that moves (a slow move in). Second-file kinds: none, a sound that plays
// with the slide, a picture laid over it.
#define SNV_ITEM_PICTURE 0
#define SNV_ITEM_VIDEO 1
#define SNV_ITEM_MOVING 2
#define SNV_FILE2_NONE 0
#define SNV_FILE2_SOUND 1
#define SNV_FILE2_OVERLAY 2
// Transitions into a slide.
#define SNV_TRANSITION_CUT 0
#define SNV_TRANSITION_CROSSFADE 1
#define SNV_TRANSITION_FADE_BLACK 2

// One slide as the document holds it; file fields are full paths once
// loaded (relative ones resolve against the document's folder), or what a
// caller put there.
struct SNVSLIDE_ITEM {
    DWORD cbSize;          // sizeof(SNVSLIDE_ITEM), set by the caller
    int nKind;             // SNV_ITEM_*
    char szFile[MAX_PATH];
    char szFile2[MAX_PATH];
    int nFile2Kind;        // SNV_FILE2_*
    double dDuration;      // seconds (a clip: 0 plays it whole)
    char szCaption[512];
    int nRotation;         // 0, 90, 180, 270 degrees clockwise
    int nTransition;       // SNV_TRANSITION_*
    double dTransitionTime;  // seconds
};

// Loads a document. NULL when it cannot be read or is not a valid slide
// show (snvGetLastError says why).
SNVSLIDE_API HSNVSHOW snvLoadShow(LPCSTR path);
// Writes the document; FALSE (nothing left behind) when it cannot.
SNVSLIDE_API BOOL snvSaveShow(HSNVSHOW show, LPCSTR path);
SNVSLIDE_API void snvFreeShow(HSNVSHOW show);
SNVSLIDE_API int snvGetItemCount(HSNVSHOW show);
SNVSLIDE_API BOOL snvGetItem(HSNVSHOW show, int index, SNVSLIDE_ITEM* item);
// Replaces a slide's file or second file (a full path, or a name beside
// the document it is saved as).
SNVSLIDE_API BOOL snvSetItemFile(HSNVSHOW show, int index, LPCSTR file);
SNVSLIDE_API BOOL snvSetItemFile2(HSNVSHOW show, int index, LPCSTR file);
// The slide-show data flag: 1 when the show must be rendered as video
// (transitions, moving pictures or clips forbid still pictures).
SNVSLIDE_API int snvGetDataFlag(HSNVSHOW show);
SNVSLIDE_API int snvGetSoundCount(HSNVSHOW show);
SNVSLIDE_API double snvGetSoundStart(HSNVSHOW show, int section);
SNVSLIDE_API int snvGetSoundFileCount(HSNVSHOW show, int section);
SNVSLIDE_API BOOL snvGetSoundFile(HSNVSHOW show, int section, int file, LPSTR out, int size);
SNVSLIDE_API BOOL snvSetSoundFile(HSNVSHOW show, int section, int file, LPCSTR name);

// File lists: the source files of a show (pictures, clips, second files,
// sounds; each once), and the files of a Video CD of its still pictures
// (one still for every slide, named after its source).
#define SNV_LIST_SOURCES 0
#define SNV_LIST_VCD_FILES 1
SNVSLIDE_API int snvGetFileCount(HSNVSHOW show, int list);
SNVSLIDE_API BOOL snvGetFileName(HSNVSHOW show, int list, int index, LPSTR out, int size);

// The bytes a render of the show for a mode writes, from its timing alone
// (no render): never below the rendered size, and for a show of a few
// seconds or more at most a tenth above it. Precision 0 (for a display)
// and 1 (before a run) answer the same bound. -1 when the show cannot be
// read or the mode is not known.
SNVSLIDE_API __int64 snvEstimateSize(int mode, LPCSTR showPath, int precision);

// The text of the last failure of this thread's calls (empty when none).
SNVSLIDE_API LPCSTR snvGetLastError();

// ---- Rendering ----

typedef struct SNVSLIDE_T* HSNVSLIDE;

// Render modes: DVD NTSC 1, PAL 4; Video CD NTSC 6, PAL 7; Super Video CD
// NTSC 8, PAL 9. Audio modes of a sound track: DVD 0, SVCD 1, Video CD 2.
#define SNV_MODE_DVD_NTSC 1
#define SNV_MODE_DVD_PAL 4
#define SNV_MODE_VCD_NTSC 6
#define SNV_MODE_VCD_PAL 7
#define SNV_MODE_SVCD_NTSC 8
#define SNV_MODE_SVCD_PAL 9
#define SNV_AUDIO_DVD 0
#define SNV_AUDIO_SVCD 1
#define SNV_AUDIO_VCD 2

// Callback codes: progress (1 rendering the pictures, 2 the sound; the
// value runs from 0 to the record's range), 4 done, 128 failed. The
// callbacks come on the thread that started the render, through its
// messages; every render ends with exactly one 4 or 128, also one that
// cannot start.
#define SNV_CB_PROGRESS 1
#define SNV_CB_SOUND_PROGRESS 2
#define SNV_CB_DONE 4
#define SNV_CB_FAILED 128
typedef void(CALLBACK* SNVRENDERPROC)(int code, int value, int reserved, void* user);
struct SNVRENDER_CALLBACK {
    DWORD dwReserved;     // 0
    SNVRENDERPROC pfn;
    void* pUser;
    DWORD dwReserved2;    // 0
    DWORD dwRange;        // the progress value at the end (100)
};
static_assert(sizeof(SNVRENDER_CALLBACK) == 20, "five 32-bit words");

// The render flag a render writes (on the starting thread, before its
// done callback): the stream is already in its disc's format, so a
// builder multiplexes it again without coding it again.
#define SNV_RENDERED_FOR_DISC 1

// A renderer for a mode: the safe area's margin (in pixels of an 800 x 600
// screen), whether captions show, their transparency (0 to 99 percent),
// their default and minimum sizes. NULL for an unknown mode.
SNVSLIDE_API HSNVSLIDE snvCreateRenderer(int mode, int margin, int showText, int transparency, int defaultFont,
                                         int minimumFont, void* reserved);
// Starts rendering the show into one ".mpg" on a worker thread. 0 when it
// cannot start (the failure callback still follows).
SNVSLIDE_API int snvRender(HSNVSLIDE handle, LPCSTR outPath, LPCSTR showPath, const SNVRENDER_CALLBACK* callback,
                           int* renderFlag);
// Stops a running render: it ends with the failure callback and leaves no
// output.
SNVSLIDE_API void snvAbort(HSNVSLIDE handle);
// Ends a handle (stopping its render; no further callbacks).
SNVSLIDE_API void snvEndRenderer(HSNVSLIDE handle);
// The text of the handle's last failure (the file that could not be read).
SNVSLIDE_API BOOL snvGetRenderError(HSNVSLIDE handle, LPSTR out, int size);

// A show opened as a document of pictures (800 x 600 in the picture disc's
// use) with a margin; the handle renders its sound and draws its slides.
SNVSLIDE_API HSNVSLIDE snvOpenDocument(LPCSTR showPath, int width, int height, int margin);
// The timing of a still-picture disc: whole seconds, no transitions.
SNVSLIDE_API BOOL snvSetStillDurations(HSNVSLIDE handle);
// Starts rendering the document's sound into an ".mpa" Layer II track; as
// snvRender.
SNVSLIDE_API int snvRenderSound(HSNVSLIDE handle, LPCSTR outPath, int audioMode, const SNVRENDER_CALLBACK* callback);
SNVSLIDE_API int snvGetSlideCount(HSNVSLIDE handle);
SNVSLIDE_API double snvGetSlideDuration(HSNVSLIDE handle, int index);
// Slide `index` drawn at the document's size as it stands on screen: a
// bottom-up 24-bit DIB of the library, valid until the next call on the
// handle. NULL when the slide cannot be drawn.
SNVSLIDE_API BITMAPINFOHEADER* snvGetSlidePicture(HSNVSLIDE handle, int index);
// The show's frame at a time (seconds), transitions included, drawn at a
// size; as snvGetSlidePicture. Opens the show when the handle holds none.
SNVSLIDE_API BITMAPINFOHEADER* snvGetFrameAt(HSNVSLIDE handle, double seconds, int width, int height);
// The show's length in seconds.
SNVSLIDE_API double snvGetShowLength(HSNVSLIDE handle);
// Writes a picture of the library (snvGetSlidePicture, snvGetFrameAt) as a
// bitmap file; FALSE (nothing left behind) when it cannot.
SNVSLIDE_API BOOL snvWriteBitmap(const BITMAPINFOHEADER* picture, LPCSTR path);

// ---- Synchronous work, for callers on worker threads ----

// Progress 0 to 100; returning FALSE stops the work.
typedef BOOL(CALLBACK* SNVPROGRESSPROC)(int percent, void* user);
// Renders a show for a mode into `outPath` on the calling thread; the
// handle gives the text layout. FALSE on failure (snvGetRenderError).
SNVSLIDE_API BOOL snvRenderNow(HSNVSLIDE handle, LPCSTR outPath, LPCSTR showPath, SNVPROGRESSPROC progress, void* user);
SNVSLIDE_API BOOL snvRenderSoundNow(HSNVSLIDE handle, LPCSTR outPath, int audioMode, SNVPROGRESSPROC progress,
                                    void* user);
