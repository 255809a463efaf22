#pragma once
// The disc content a builder writes: an image file, or a DVD folder
// ("audio_ts" and "video_ts" in the base folder) beside an image.

#include "TempFileItem.h"

class CDiscImageItem : public CTempFileItem {
public:
    ~CDiscImageItem() override;
    // TRUE on a valid DVD-form item also deletes its DVD folder.
    void Invalidate(BOOL bInvalid) override;

    // DVD form: a new ".iso" name; makes "audio_ts" and "video_ts" in the
    // base folder and returns the base folder with a trailing backslash.
    // Empty, and nothing made, while the item has no base folder.
    CString DvdForm();
    // Image form: a new ".ixa" name; returns it.
    CString ImageForm();
    BOOL IsDvdForm() const { return m_bDvdForm; }

private:
    BOOL m_bDvdForm = FALSE;
};
