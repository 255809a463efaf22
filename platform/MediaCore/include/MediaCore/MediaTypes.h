#pragma once
// Values the media and disc models share.

// Kinds of media objects.
#define MEDIA_KIND_NONE 0
#define MEDIA_KIND_VIDEO 1
#define MEDIA_KIND_IMAGE 2
#define MEDIA_KIND_AUDIO 3

// Disc formats (the wizard's _DISC_tag).
#define DISC_FORMAT_DVD 1
#define DISC_FORMAT_VCD 2
#define DISC_FORMAT_SVCD 4

// TV systems.
#define TV_SYSTEM_NTSC 0
#define TV_SYSTEM_PAL 1
#define TV_SYSTEM_ANY -1

// Clip kinds: a part of a media file; a recording of a disc's stream.
#define CLIP_KIND_FILE 1000
#define CLIP_KIND_RECORDING 1001
