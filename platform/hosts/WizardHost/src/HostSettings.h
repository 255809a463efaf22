#pragma once
// The settings the wizard host answers its task from, kept under the
// wizard's key of HKEY_CURRENT_USER; the user changes them in the Settings
// dialog.

#include "afx/CString.h"

struct HostSettings {
    CString strWorkingFolder;
    CString strDvdFolder;
    CString strImageFolder;
    int nTimeBase = 1;        // 0 NTSC, 1 PAL
    int nVcdCompliant = 1;    // keep compliant MPEG files as they are
    int nAntiFlicker = 0;
    int nMpegAudio = 0;
    int nStopTape = 0;
    int nOkCapture = 0;
    int nBuildStage = 0;      // not kept: the last run's stage
    int nOutputMode = 0;      // what the burn pages build: 0 to 3
    CString strPreferredRecorder;  // the recorder the burn pages choose first

    // Reads the stored settings; folders not stored default to the user's
    // documents\DVD Wizard\... .
    void Load();
    BOOL Save() const;
};
