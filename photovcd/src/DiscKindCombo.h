#pragma once
// The disc kinds a video disc can be written as (DVD 0, Video CD 1, Super
// Video CD 2), offered as the machine's "Media" value allows.

#include "OwnerDrawCombo.h"

class CDiscKindCombo : public COwnerDrawCombo {
public:
    enum { KindDvd = 0, KindVcd = 1, KindSvcd = 2 };

    // "Media" 0 or 3: Video CD, Super Video CD, DVD; 4: Video CD, DVD; any
    // other value: Video CD.  Entry 0 is selected.
    void FillKinds(int nMedia);
    // Adds a kind under its text; the index.
    int AddKind(int nKind);
    // Selects the first entry of the kind, entry 0 when none has it.
    void SelectKind(int nKind);
    int GetSelectedKind() const;
};
