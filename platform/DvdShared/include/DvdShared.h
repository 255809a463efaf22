#pragma once
// DvdShared.dll, the shared library of the DVD-authoring host and the
// libraries it loads. A module of the host run time: its calls take the
// class library's strings and arrays. Callers link DvdShared.
//
// The slide-show service: the host's slide shows, each found by the
// 16-byte GUID of its title, read frame by frame (motion menus), listed
// (disc sizes) and made into what a disc's play list takes: one rendered
// stream when the show needs video, or still pictures with durations and
// a sound track.

#include <windows.h>

#include <afx/CArray.h>
#include <afx/CString.h>

#ifdef DVDSHARED_BUILD
#define DVDSHARED_API __declspec(dllexport)
#else
#define DVDSHARED_API __declspec(dllimport)
#endif

// A reader of a show's frames (fnSSReadFrameBegin to fnSSReadFrameEnd).
typedef struct SSREADER_T* HSSREAD;

// Progress of a long call, 0 to 100; answering FALSE stops it.
typedef BOOL(CALLBACK* SSPROGRESSPROC)(int percent, void* user);

class DVDSHARED_API GSlideShowService {
public:
    // The host registers each slide-show document it holds under its
    // title's GUID before the libraries ask for it (again with another path
    // to replace it) and unregisters it when the title goes. FALSE for a
    // path that is not a slide show that can be read.
    static BOOL fnRegisterSlideShow(const GUID& guid, LPCSTR showPath);
    static BOOL fnUnregisterSlideShow(const GUID& guid);

    // The show's length in frames at a frame rate (frames a second),
    // rounded to the nearest frame. FALSE (and 0) for an unknown GUID.
    static BOOL fnGetDurationFrm(const GUID& guid, double frameRate, DWORD* frames);
    // The time in seconds of a frame at a frame rate.
    static double FrameToTime(DWORD frame, double frameRate);

    // Opens a reader of the show's frames drawn at width x height (the
    // disc's frame size: 4:3 on screen whatever the pixels' shape); NULL
    // for an unknown GUID, a show that cannot be read or an absurd size.
    static HSSREAD fnSSReadFrameBegin(const GUID& guid, int width, int height);
    // The show's frame at a time, transitions included: a bottom-up 24-bit
    // DIB that stays valid until the reader's next read or its end.
    // E_FAIL when it cannot be drawn (a picture cannot be read).
    static HRESULT fnSSReadAIKFrame(HSSREAD reader, double seconds, BITMAPINFOHEADER** frame);
    static HRESULT fnSSReadFrameEnd(HSSREAD reader);

    // The show's photos (each picture of a slide and each picture laid
    // over one, once, as full paths); their number, -1 for an unknown GUID.
    static int fnGetAllPhotoFilename(const GUID& guid, CStringArray& files);

    // Whether the show needs video (transitions, moving pictures or clips):
    // 1 video, 0 stills with durations, -1 an unknown GUID.
    static int fnIsVideoShow(const GUID& guid);
    // The whole show as one stream of a render mode of the slide-show
    // library (DVD 1 or 4, Video CD 6 or 7, SVCD 8 or 9), in that disc's
    // format. E_ABORT when stopped; E_FAIL otherwise (the file is then not
    // left).
    static HRESULT fnRenderShowVideo(const GUID& guid, int renderMode, LPCSTR outPath, SSPROGRESSPROC progress,
                                     void* user);
    // The whole show as stills: each slide drawn at width x height into a
    // bitmap "~Slide%03d.bmp" of `folder`, its time on screen in whole
    // seconds, and the show's sound as one Layer II track "~SlideSound.mpa"
    // of an audio mode of the slide-show library (DVD 0, SVCD 1, Video CD
    // 2); `sound` is empty when the show has none.
    static HRESULT fnMakeShowStills(const GUID& guid, LPCSTR folder, int width, int height, int audioMode,
                                    CStringArray& pictures, CDWordArray& seconds, CString& sound);

    // The safe-area margin of every drawing of the service, in pixels of
    // an 800 x 600 screen.
    static const int kMargin = 15;
};
