#pragma once
// A description box: its text word-wrapped on white, inset 4 pixels from
// the sides and 2 from the top, in the skin's font.  Shared by both
// programs' copy windows.

#include "afx/CStatic.h"

class CDescriptionStatic : public CStatic {
    DECLARE_DYNAMIC(CDescriptionStatic)
public:
    CDescriptionStatic();

    // Where the text goes inside a client rectangle.
    static RECT TextRect(const RECT& client);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
};
