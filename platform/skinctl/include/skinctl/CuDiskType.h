#pragma once
// The label beside the disc-usage bar that names the kind of disc; the
// caller sets its text (the host's captions by disc kind).

#include "afx/CGdiObject.h"
#include "afx/CStatic.h"

class CuDiskType : public CStatic {
    DECLARE_DYNAMIC(CuDiskType)
public:
    // Prepares the label: the kit's font in bold.
    void fnInit();

private:
    CFont m_font;
};
