#pragma once
// The maker's about box, filled from q32Cfg's about data.

#include "q32Cfg.h"

int ShowAboutBox2(HWND hParent, QLC_ABOUT_INFO* pInfo, void* pExtra);
