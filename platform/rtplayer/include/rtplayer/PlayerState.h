#pragma once
// What the runtime player tells about itself: send its window (class
// RTPLAYER_WINDOW_CLASS) the registered message RTPLAYER_STATE_MESSAGE with
// one of the fields below as wParam; the answer is the field's value.

#define RTPLAYER_WINDOW_CLASS "RTPlayerWindow"
#define RTPLAYER_STATE_MESSAGE "RTPlayerState"
// The child window that shows the player's notice (its text).
#define RTPLAYER_NOTICE_ID 100

enum RtPlayerField {
    RTPLAYER_TITLE = 0,        // the title playing, from 1 (0: none yet)
    RTPLAYER_CHAPTER = 1,      // its chapter, from 1
    RTPLAYER_POSITION = 2,     // milliseconds into the title
    RTPLAYER_PAUSED = 3,       // 1 when paused
    RTPLAYER_FRAME = 4,        // the frame shown, counted from the title's first (-1: none)
    RTPLAYER_NOTICE = 5,       // RTPLAYER_NOTICE_*
    RTPLAYER_SHOWN = 6,        // frames shown since the start
    RTPLAYER_DROPPED = 7,      // frames passed over to keep time
    RTPLAYER_TITLES = 8,       // titles of the disc
    RTPLAYER_FINISHED = 9,     // 1 when every title has played
    RTPLAYER_VIDEO_ORIGIN = 10,  // where the picture is shown: MAKELONG(left, top) in the client area
    RTPLAYER_VIDEO_SIZE = 11,    // and its MAKELONG(width, height)
    RTPLAYER_SKIN_IMAGES = 12,   // button faces found in the player's skin
};

#define RTPLAYER_NOTICE_NONE 0
#define RTPLAYER_NOTICE_UNPLAYABLE 1  // the title cannot be played and is passed over
#define RTPLAYER_NOTICE_NO_SOUND 2    // the title plays without its sound
