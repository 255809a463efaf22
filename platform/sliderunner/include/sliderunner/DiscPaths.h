#pragma once
// Where the slide-show runner finds things on a PC picture disc, relative
// to its own folder (the disc's root).  Nothing is installed or looked for
// elsewhere on the computer.  The files the disc carries for it besides
// itself are named in the picture-disc writer's run-time table
// (include/pcviewer/ViewerFiles.h); the runner needs two of them, its
// libraries below, and no file-format or video plug-ins ("fio", "vio") and
// nothing of "CD_Data".

#define SLIDERUNNER_SHOW "Media\\AutoSlideShow.sls"
#define SLIDERUNNER_RUNTIME_FOLDER "Talix"
#define SLIDERUNNER_INFO_FILE "Talix\\q32comm.ini"          // section "Info": "Name", "Version"
#define SLIDERUNNER_SETTINGS_FILE "Talix\\Talix.dat\\snv.ini"  // section "VIODRIVER"

// The libraries the runner plays with, in the run-time folder: the
// slide-show library (documents, the slide renderer) and the video library
// it reads pictures, clips and sounds with (SnvSlide.dll loads it from its
// own folder).
#define SLIDERUNNER_SLIDE_LIBRARY "SnvSlide.dll"
#define SLIDERUNNER_VIDEO_LIBRARY "Q32VIDEO.dll"
