#pragma once
// The authoring host's application: its window, and a project file named
// on the command line opened at once.

#include "CAuthoringFrame.h"

class CAuthoringApp : public CWinApp {
public:
    CAuthoringApp();
    BOOL InitInstance() override;
};
