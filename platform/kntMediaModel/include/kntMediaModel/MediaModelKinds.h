#pragma once
// The kinds and ranges of the authoring program's titles, settled once for
// every library that reads them.
//
// Title kinds (CGenericTitle::GetKind):
//
//   kind  what it is                                   built as        width checks
//   3000  a video title: one clip of a video file      video list      yes
//   3004  a video rendered from the host's project     video list      no
//         (its clip is the host's rendering of it)
//   3005  a part of the host's project rendered        video list      no
//   4001  an image sequence: one picture a chapter     image list      no
//         (chapters of kind 4002), one audio clip
//   4003  the first-play title, wrapping the title it  its active      -
//         plays (CFirstPlayTitle::GetActiveObject)     object's
//   4004  a slide show of the slide-show service,      video or image  no
//         found by its GUID, validity test             list
//
// A video title (3000, 3004, 3005) may be what the disc plays first as well
// as a title of its own; the first play is always wrapped in a 4003.
//
// Clip kinds (CClip::GetKind, MediaCore): 1000 a part of a media file, 1001
// a recording of a disc's stream (its recording object holds the stream
// number and length).  A title's clip kind and its title kind are never
// compared with each other: the source checks skip recordings (clip 1001)
// and the rendered titles (title 3004, 3005) and read the width of every
// other video title's file.
//
// Ranges: every range of frames is half-open, its start inside and its end
// outside.  A SCENE {start, end} covers the clip frames start ... end - 1;
// chapter n runs from its position up to, not including, chapter n + 1's
// (the last up to the title's mark-out); a motion-menu loop [start, end)
// plays start ... end - 1 and an empty loop (start == end) shows nothing.
// Lengths are end - start.

#include <windows.h>

#include "MediaCore/MediaTypes.h"

#define TITLE_KIND_VIDEO 3000
#define TITLE_KIND_PROJECT_VIDEO 3004
#define TITLE_KIND_PROJECT_PART 3005
#define TITLE_KIND_IMAGE_SEQUENCE 4001
#define TITLE_KIND_FIRST_PLAY 4003
#define TITLE_KIND_SLIDE_SHOW 4004

#define CHAPTER_KIND_VIDEO 4000
#define CHAPTER_KIND_IMAGE 4002

// A run of clip frames [dwStart, dwEnd).
struct SCENE {
    DWORD dwStart;
    DWORD dwEnd;
};

// The kind reads as a video title (one clip played from a file or from the
// host's rendering).
inline BOOL IsVideoTitleKind(int nKind) {
    return nKind == TITLE_KIND_VIDEO || nKind == TITLE_KIND_PROJECT_VIDEO || nKind == TITLE_KIND_PROJECT_PART;
}
// The kind is rendered from the host's project (not read from a file of its own).
inline BOOL IsProjectVideoKind(int nKind) { return nKind == TITLE_KIND_PROJECT_VIDEO || nKind == TITLE_KIND_PROJECT_PART; }

// Frames a second of a frame-rate code: -1 one frame a second, 0 30,
// 1 29.97, 2 25, any other 24.
inline double FrameRateOfCode(int nCode) {
    switch (nCode) {
    case -1: return 1.0;
    case 0: return 30.0;
    case 1: return 29.97;
    case 2: return 25.0;
    default: return 24.0;
    }
}
