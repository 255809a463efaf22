#pragma once
// The authoring program's project as the burn libraries see it: its disc
// and the two questions a DVD+VR burn asks of it.

#include <windows.h>

class CDisc;

// What GetCount counts.
#define KTR_COUNT_CHAPTERS 0  // chapter points of every title and the first play
#define KTR_COUNT_TITLES 1    // titles, the first play included

class IKTRProject {
public:
    virtual ~IKTRProject() {}
    virtual CDisc* GetDisc() = 0;
    // TRUE when a DVD+VR disc would lose something of the project: its
    // menus (a DVD+VR disc has its recorder's own), a slide show or an
    // image sequence (which it plays as a video), a first play.
    virtual BOOL IsPlusVRWarning() = 0;
    virtual int GetCount(int nWhat) = 0;
};
