#pragma once
// The files a PC picture disc carries for its slide-show runner besides the
// runner itself ("sliderunner.exe", at the disc's root).  The runner finds
// each of them by its place on the disc, relative to its own folder, and
// loads its libraries from there by full path; nothing is installed or
// looked for elsewhere on the computer.
//
// SLIDERUNNER_RUNTIME_FILES is the run-time file table of the disc's
// "Talix" folder: the names, in this order, that the library making the
// disc copies from its own folder.  The runner needs no file-format or
// video plug-ins ("fio", "vio") and nothing of "CD_Data": those lists are
// empty.

// Where the runner finds things, relative to its folder.
#define SLIDERUNNER_SHOW "Media\\AutoSlideShow.sls"
#define SLIDERUNNER_RUNTIME_FOLDER "Talix"
#define SLIDERUNNER_INFO_FILE "Talix\\q32comm.ini"          // section "Info": "Name", "Version"
#define SLIDERUNNER_SETTINGS_FILE "Talix\\Talix.dat\\snv.ini"  // section "VIODRIVER"

// The run-time file table: the slide-show library (documents, the slide
// renderer) and the video library it reads pictures, clips and sounds with
// (SnvSlide.dll loads it from its own folder).
static const char* const SLIDERUNNER_RUNTIME_FILES[] = {
    "SnvSlide.dll",
    "Q32VIDEO.dll",
};
static const int SLIDERUNNER_RUNTIME_FILE_COUNT =
    (int)(sizeof SLIDERUNNER_RUNTIME_FILES / sizeof SLIDERUNNER_RUNTIME_FILES[0]);
