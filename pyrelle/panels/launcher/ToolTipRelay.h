#pragma once
// The tool-tip handling of the launcher and its pages: pointer moves go to
// the tip, and after a click the tip is refreshed at once, without the
// usual reshow delay.

#include <windows.h>

class CuToolTip;

void gfnRelayToolTipMessage(CuToolTip* pToolTip, MSG* pMsg);
