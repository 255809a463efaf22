#pragma once
// Where the main window meets the parts that plug into it: the project
// page of each family, the project chooser and the source browser.  Each
// function below is the one place that names the concrete class; a part
// that is not built yet answers as documented, so the frame and the view
// work without it.

#include "afx/Afx.h"

class CXMyClientDialog;

// A new page object of the family (1 data, 2 MP3, 3 audio) with pParent as
// its parent, and the template to create it from; NULL while the family
// has no page.
CXMyClientDialog* gfnNewProjectPage(int nFamily, CWnd* pParent, UINT* pnTemplate);

// The project chooser's start and its answer.
struct PROJECT_CHOICE {
    int nFamily;    // 1 data, 2 MP3, 3 audio
    int nDiscKind;  // 0 CD, 1 DVD (audio: 0 CD, 1 DVD, 2 DVD with a menu)
    int nRecorder;  // drive letter, 0 none
    int nTask;      // in: the first task shown; out: the task chosen
};
// Runs the project chooser (the launcher) modally; IDOK when the user
// confirmed a choice (written back into *pChoice).
INT_PTR gfnRunProjectChooser(PROJECT_CHOICE* pChoice);

// The source check's problem prompt (SourceCheck.h) as the program shows
// it: the source-problem dialog, with its box that stops the asking.
int gfnAskSourceProblem(const char* path, UINT textId, BOOL* askNoMore);

// Makes the source browser modeless beside the frame at the placement
// (screen coordinates); NULL when it cannot be made.  The frame owns it.
CDialog* gfnCreateSourceBrowser(CWnd* pFrame, const RECT& placement);

class CTrackEntryList;
// The audio project's track list: a new empty one (NULL while there is no
// track list class), and its deletion.
CTrackEntryList* gfnNewTrackList();
void gfnDeleteTrackList(CTrackEntryList* pList);
// Hands the audio page the document's track list.
void gfnAttachTrackList(CXMyClientDialog* pPage, CTrackEntryList* pList);
// A data or MP3 page of an existing-disc project lets go of its recorder
// (before it is destroyed, or a disc is formatted under it).
void gfnReleasePageRecorder(CXMyClientDialog* pPage, int nFamily);
