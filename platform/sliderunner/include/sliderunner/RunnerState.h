#pragma once
// What the slide-show runner tells about itself: send its window (class
// SLIDERUNNER_WINDOW_CLASS) the registered message SLIDERUNNER_STATE_MESSAGE
// with one of the fields below as wParam; the answer is the field's value.

#define SLIDERUNNER_WINDOW_CLASS "SlideRunnerWindow"
#define SLIDERUNNER_STATE_MESSAGE "SlideRunnerState"
// The child window that shows the runner's notice (its text).
#define SLIDERUNNER_NOTICE_ID 100

enum SlideRunnerField {
    SLIDERUNNER_SLIDE = 0,           // the slide on screen, from 1 (0: none)
    SLIDERUNNER_POSITION = 1,        // milliseconds into the show
    SLIDERUNNER_PAUSED = 2,          // 1 when paused
    SLIDERUNNER_SLIDES = 3,          // slides of the show
    SLIDERUNNER_LENGTH = 4,          // the show's length, milliseconds
    SLIDERUNNER_FINISHED = 5,        // 1 once the show has played to its end
    SLIDERUNNER_NOTICE = 6,          // SLIDERUNNER_NOTICE_*
    SLIDERUNNER_SOUNDS = 7,          // sound files playing now
    SLIDERUNNER_SHOWN = 8,           // pictures drawn since the start
    SLIDERUNNER_PICTURE_ORIGIN = 9,  // where the show is drawn: MAKELONG(left, top) in the client area
    SLIDERUNNER_PICTURE_SIZE = 10,   // and its MAKELONG(width, height)
    SLIDERUNNER_CAPTURE = 11,        // paints, then copies the show's area as the window holds it
                                     // into SLIDERUNNER_CAPTURE_MAPPING; 1 when done
};

// The named memory a capture fills: width, height (32-bit each), then the
// pixels as 0x00RRGGBB, rows from the top.  Its name is this prefix and the
// runner's process id in decimal.
#define SLIDERUNNER_CAPTURE_MAPPING "SlideRunnerPicture"

#define SLIDERUNNER_NOTICE_NONE 0
#define SLIDERUNNER_NOTICE_CANNOT_SHOW 1  // the slide's file cannot be shown; it is named for its time
#define SLIDERUNNER_NOTICE_NO_SHOW 2      // the disc's slide show cannot be played at all
#define SLIDERUNNER_NOTICE_NO_SOUND 3     // a sound of the show cannot be played
