#pragma once
// Picture discs from the recording engine (TxEngine.dll): a disc project of
// tracks (a video file, or still pictures pulled from the caller's image
// source with a sound track) and an introduction clip, built by the DVD,
// Video CD and Super Video CD builders; and the PC-disc data writer, which
// writes an ISO 9660 + Joliet image of the files the caller adds.
//
// Slots are counted from 0 with IUnknown's three included, as in
// EngineInterfaces.h; slots the engine does not offer answer E_NOTIMPL.
// Every object is in-process; the builders and the writer run on the
// caller's thread and report through its callback.

#include <engine/EngineInterfaces.h>

// ---------------------------------------------------------------------------
// Class and interface ids.

ENGINE_GUID(CLSID_PictureDiscProject, 0xE69C308A, 0x0582, 0x4BFF, 0xB3, 0xDA, 0x69, 0x7B, 0xB2, 0xBB, 0x5C, 0xDA);
ENGINE_GUID(IID_IPictureDiscProject, 0x1A48D528, 0x09FA, 0x4619, 0xBB, 0xAF, 0xF2, 0x32, 0x57, 0xD7, 0xBA, 0x4D);
ENGINE_GUID(CLSID_PictureDvdBuilder, 0xBB37EFA1, 0x7BA6, 0x437D, 0x99, 0xAA, 0x16, 0xE0, 0x23, 0x45, 0x1D, 0xE2);
ENGINE_GUID(IID_IPictureDvdBuilder, 0x419B092C, 0xB966, 0x492C, 0x8F, 0x4A, 0x51, 0x49, 0x17, 0x82, 0x73, 0xD8);
ENGINE_GUID(CLSID_PictureVcdBuilder, 0x94515F8C, 0x8451, 0x4067, 0x98, 0x16, 0x41, 0x66, 0xB3, 0x41, 0x8F, 0x0B);
ENGINE_GUID(CLSID_PictureSvcdBuilder, 0xD19355DC, 0x9045, 0x4B3A, 0xB3, 0x21, 0x17, 0x10, 0x33, 0x0B, 0x5A, 0xB8);
ENGINE_GUID(IID_IPictureVcdBuilder, 0x41AB6389, 0x8DC4, 0x46C0, 0x9E, 0x32, 0xB0, 0x9E, 0x9C, 0x5C, 0x0A, 0x6C);
ENGINE_GUID(CLSID_PcDiscDataWriter, 0x09076121, 0x9B82, 0x463F, 0xAB, 0x64, 0x57, 0x16, 0x92, 0x39, 0x96, 0x46);
ENGINE_GUID(IID_IPcDiscDataWriter, 0xF05C28B4, 0x66F8, 0x42CA, 0xB4, 0xC0, 0x3D, 0x0D, 0xCE, 0xB0, 0x6C, 0x32);
// The caller's image source (implemented by the caller).
ENGINE_GUID(IID_IPictureImageSource, 0x9B3E9267, 0x71DC, 0x11D4, 0xA6, 0xF3, 0x00, 0x04, 0xAC, 0x58, 0x4C, 0xC3);
// The engine's own: tracks and the clip, their set-up face, the content
// center.
ENGINE_GUID(IID_IPictureDiscTrack, 0x5D0C4E21, 0x8A4B, 0x4C6E, 0x9B, 0x17, 0x3E, 0x52, 0xA1, 0x7F, 0x60, 0xC4);
ENGINE_GUID(IID_IPictureTrackSetup, 0x7B61E0F3, 0x2C5D, 0x4E19, 0x8D, 0x40, 0x95, 0xA2, 0x0B, 0x3C, 0xD7, 0x18);
ENGINE_GUID(IID_IPictureContentCenter, 0xC2A8F5D4, 0x6E13, 0x4B7A, 0xA0, 0x95, 0x1D, 0x7C, 0x48, 0xE6, 0x2B, 0x33);

// ---------------------------------------------------------------------------
// Arguments.

// IPictureTrack::SetTvSystem.
#define PICDISC_TV_NTSC 0
#define PICDISC_TV_PAL  1
// IPictureVcdBuilder::Build flags: the extra files keep their own names in
// a Joliet tree.
#define PICDISC_VCD_JOLIET_NAMES 0x8000000u
// IPcDiscDataWriter::Write disc kinds.
#define PICDISC_DATA_CD  0x10001u
#define PICDISC_DATA_DVD 0x10002u

// ---------------------------------------------------------------------------
// Progress: the builders call the callback's PostResult with message
// PICDISC_WM_PROGRESS, a code and a value, and stop with E_ABORT as soon as
// its IsAbort answers non-zero.

#define PICDISC_WM_PROGRESS 0x8001
#define PICDISC_CODE_STATUS  0  // value: a status id of the engine's texts
#define PICDISC_CODE_PERCENT 1  // value: percent of the build, 0 to 100
#define PICDISC_CODE_TEXT    3  // value: a const char* text, valid during the call
// Status ids the builders report (texts of the engine, TxEngine.rc).
#define PICDISC_STATUS_CHECKING   5902  // "Checking the files of the project"
#define PICDISC_STATUS_VIDEO_CD   5908  // "Building the Video CD"
#define PICDISC_STATUS_FILES      5944  // "Building the file system"
#define PICDISC_STATUS_IMAGE      5946  // "Writing the image file"
#define PICDISC_STATUS_DVD_FOLDER 5949  // "Building the DVD folder"

// ---------------------------------------------------------------------------
// Result codes (in the engine's range: the message's id, 5001 to 5699, in
// the low 16 bits).  A builder names the file behind one in a text first.

#define PICDISC_E_NOT_COMPLIANT ((HRESULT)0x800414B5L)  // 5301 a video file the disc's kind does not take as it is
#define PICDISC_E_NO_SOURCE     ((HRESULT)0x800414B6L)  // 5302 a file of the project cannot be found or read
#define PICDISC_E_EMPTY         ((HRESULT)0x800414B7L)  // 5303 the project holds nothing to build
#define PICDISC_E_PICTURE       ((HRESULT)0x800414B8L)  // 5304 the image source did not give a picture
#define PICDISC_E_NOT_OURS      ((HRESULT)0x800414B9L)  // 5305 a content center of no disc project of the engine
#define PICDISC_E_OUTPUT        ((HRESULT)0x800414BAL)  // 5306 the image or DVD folder cannot be written

// ---------------------------------------------------------------------------
// Interfaces the caller implements.

// The caller's progress callback: the burn manager's ICallBack has these
// slots (no IUnknown).  The builders use PostResult and IsAbort.
struct IPictureDiscCallBack {
    virtual long STDMETHODCALLTYPE Function(long status) = 0;                          // 0
    virtual long STDMETHODCALLTYPE Progress(long percent, long* cancel) = 0;           // 1
    virtual void STDMETHODCALLTYPE PostResult(UINT message, UINT code, long value) = 0;  // 2
    virtual IUnknown* STDMETHODCALLTYPE GetFirstProgress() = 0;                        // 3
    virtual IUnknown* STDMETHODCALLTYPE GetSecondProgress() = 0;                       // 4
    virtual void STDMETHODCALLTYPE Reset() = 0;                                        // 5
    virtual int STDMETHODCALLTYPE IsAbort() = 0;                                       // 6
    virtual void STDMETHODCALLTYPE SetUserAbort(int abort) = 0;                        // 7
};

// Called once by every builder and the data writer with the root of the
// disc's layout, before anything is written; the caller adds its files
// (AddFile, slot 9) and folders (AddDiskFolder, slot 11).  A negative
// answer stops the build (with the engine's code for it, as for every
// failure).  No IUnknown.
struct IExtraContentHook {
    virtual HRESULT STDMETHODCALLTYPE AddExtraContent(ILayoutFolder* root) = 0;  // 0
};

// A still-picture track's pictures (IID_IPictureImageSource).  The engine
// takes one reference while a track holds the source (released when the
// track goes or gets another), asks it for no other interface and calls it
// from one thread at a time.  Indexes run from 0; the item operations fail
// (E_FAIL) outside 0..count-1.
struct IPictureImageSource : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(long* count) = 0;                                // 3
    virtual HRESULT STDMETHODCALLTYPE GetItemFlags(long index, long* a, long* b, long* c) = 0;  // 4
    // Two timing values and the item's duration in whole seconds.
    virtual HRESULT STDMETHODCALLTYPE GetItemTiming(long index, long* first, long* second, long* seconds) = 0;  // 5
    virtual HRESULT STDMETHODCALLTYPE GetItemFormat(long index, long* width, long* height, long* a, long* b) = 0;  // 6
    // Draws item index at width x height into destination: a bottom-up DIB
    // of 24 bits (blue, green, red), rows of (width x 3 + 3) & ~3 bytes.
    virtual HRESULT STDMETHODCALLTYPE RenderItem(long index, long width, long height, BYTE* destination) = 0;  // 7
    virtual HRESULT STDMETHODCALLTYPE GetItemExtra(long index, long* value) = 0;               // 8
    // Not COM methods: plain member functions in the same table.
    virtual long STDMETHODCALLTYPE GetName(char* name, long* number, long reserved) = 0;     // 9
    virtual void STDMETHODCALLTYPE SetValue(long value) = 0;                                 // 10
    virtual long STDMETHODCALLTYPE GetValue() = 0;                                           // 11
    virtual long STDMETHODCALLTYPE SetName(const char* name, long number, long reserved) = 0;  // 12
};

// ---------------------------------------------------------------------------
// The engine's objects.

// A track of the project, or its introduction clip (IID_IPictureDiscTrack).
// A track holds one video file, or an image source with an optional sound
// file; a video file must be an MPEG stream the disc's kind takes as it is
// (MPEG-2 program stream for a DVD or SVCD, MPEG-1 system stream for a Video
// CD): it is re-multiplexed, never coded again.
struct IPictureDiscTrack : public IUnknown {
    // (0, 1, 0): kept as given.
    virtual HRESULT STDMETHODCALLTYPE SetUsage(int reserved1, int use, int reserved2) = 0;  // 3
    ENGINE_PAD(4) ENGINE_PAD(5) ENGINE_PAD(6) ENGINE_PAD(7)
    // The sound under the pictures of a still track: any file the suite's
    // video library reads (a Layer II ".mpa", WAV, MP3, a video's sound).
    virtual HRESULT STDMETHODCALLTYPE SetSound(const char* path, int reserved1, int reserved2) = 0;  // 8
    ENGINE_PAD(9) ENGINE_PAD(10) ENGINE_PAD(11) ENGINE_PAD(12) ENGINE_PAD(13) ENGINE_PAD(14)
    ENGINE_PAD(15) ENGINE_PAD(16) ENGINE_PAD(17) ENGINE_PAD(18) ENGINE_PAD(19) ENGINE_PAD(20)
    // PICDISC_TV_PAL or PICDISC_TV_NTSC (the disc's TV system; PAL until set).
    virtual HRESULT STDMETHODCALLTYPE SetTvSystem(int pal) = 0;  // 21
    // (path, 0, 0, 1, 0): the track's video file.
    virtual HRESULT STDMETHODCALLTYPE AddVideoFile(const char* path, int reserved1, int reserved2, int whole,
                                                   int reserved3) = 0;  // 22
    // (source, 0): the still pictures, each shown for its duration.
    virtual HRESULT STDMETHODCALLTYPE SetImageSource(IPictureImageSource* source, int reserved) = 0;  // 23
};

// The second face of a track or clip (IID_IPictureTrackSetup, from the
// track's QueryInterface, which adds a reference to the track: release it
// through the track).  No IUnknown.
struct IPictureTrackSetup {
    // (0): empties the track (its file, source and sound).
    virtual HRESULT STDMETHODCALLTYPE Clear(int reserved) = 0;  // 0
};

// The content center: what the builders take from a project
// (IID_IPictureContentCenter); it holds the project.
struct IPictureContentCenter : public IUnknown {};

// The disc project (CLSID_PictureDiscProject, IID_IPictureDiscProject).
// Tracks play in the order they were asked for; the introduction clip plays
// before them.  Each Get hands out one reference.
struct IPictureDiscProject : public IUnknown {
    ENGINE_PAD(3) ENGINE_PAD(4)
    // A new video track (reserved 0).
    virtual HRESULT STDMETHODCALLTYPE GetVideoTrack(IPictureDiscTrack** track, int reserved) = 0;  // 5
    // A new still-picture track (reserved 0).
    virtual HRESULT STDMETHODCALLTYPE GetStillTrack(IPictureDiscTrack** track, int reserved) = 0;  // 6
    ENGINE_PAD(7) ENGINE_PAD(8)
    virtual HRESULT STDMETHODCALLTYPE GetContentCenter(IPictureContentCenter** center) = 0;  // 9
    // Drops every track and the clip: a new run starts empty.
    virtual HRESULT STDMETHODCALLTYPE NewRun() = 0;  // 10
    // S_OK when the project can be built, otherwise why not (negative).
    virtual HRESULT STDMETHODCALLTYPE GetState() = 0;  // 11
    // Called before a track or the clip is asked for (reserved 0).
    virtual HRESULT STDMETHODCALLTYPE BeginTrack(int reserved) = 0;  // 12
    // The introduction clip (one per project; asked again, the same one).
    virtual HRESULT STDMETHODCALLTYPE GetIntroClip(IPictureDiscTrack** clip, int reserved) = 0;  // 13
};

// The DVD builder (CLSID_PictureDvdBuilder).  Writes the DVD-Video into
// dvdFolder ("VIDEO_TS", emptied first, and "AUDIO_TS", existing ones of
// any case reused) and the disc's image (ISO 9660 + Joliet and UDF) of it
// and the hook's files into imagePath.  checkSources (1) or 0: the caller's
// video is checked either way.  A failed or cancelled build leaves no image
// and an empty VIDEO_TS.
struct IPictureDvdBuilder : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(IPictureContentCenter* center, IPictureDiscCallBack* callback, DWORD flags,
                                            const char* volumeLabel, const char* dvdFolder, const char* imagePath,
                                            IExtraContentHook* hook, int checkSources, int reserved1,
                                            int reserved2) = 0;  // 3
};

// The Video CD and Super Video CD builders (CLSID_PictureVcdBuilder,
// CLSID_PictureSvcdBuilder): an ".ixa" (or ".ixb") image of Mode 2 tracks
// with the hook's files in the first track's file system.  flags:
// PICDISC_VCD_JOLIET_NAMES.
struct IPictureVcdBuilder : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Build(IPictureContentCenter* center, IPictureDiscCallBack* callback, DWORD flags,
                                            const char* volumeLabel, const char* imagePath, IExtraContentHook* hook,
                                            int checkSources, int reserved1, int reserved2) = 0;  // 3
};

// The PC-disc data writer (CLSID_PcDiscDataWriter): an ISO 9660 + Joliet
// image of the hook's files for a CD (PICDISC_DATA_CD) or a DVD
// (PICDISC_DATA_DVD), as ".iso", or ".ixa"/".ixb" with one data track of
// the medium.
struct IPcDiscDataWriter : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Write(DWORD discKind, const char* volumeLabel, const char* imagePath,
                                            IExtraContentHook* hook, IPictureDiscCallBack* callback) = 0;  // 3
};
