// WizardHost.exe: the DVD wizard of the video editor.

#include "CWizardHostApp.h"

CWizardHostApp theApp;
