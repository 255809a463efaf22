#pragma once
// WizardBurnPages.dll: the burn pages of the video editor's DVD wizard
// (page library of the wizard host) - the page base and its classes, the
// burn manager's engine-client classes (burnmanager/BurnManager.h) and
// ktrSetError (errorinfo/ErrorInfo.h), the store of the last error.

#include "WizardBurnPages/CBurnCacheParam.h"
#include "WizardBurnPages/CRuntimePlayerFileList.h"
#include "WizardBurnPages/CuBurningDBBase.h"
#include "WizardBurnPages/WizardPageMessages.h"

// The pages' resource library (WizardBurnPagesRes.dll beside this one), or
// this library when it is missing.
HINSTANCE WizardBurnPages_GetResource();
// A library of the suite from this library's folder (never searched for
// elsewhere), by its file name; NULL when it is not there.
HMODULE WizardBurnPages_LoadBeside(LPCSTR name);
