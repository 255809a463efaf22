#pragma once
// A still-picture disc's sound track: valid while its sound file is.

#include "TempFileItem.h"

class CStillsItem : public CWorkItem {
public:
    // The flag goes to the sound file too (TRUE deletes it).
    void Invalidate(BOOL bInvalid) override;

    // The sound file of a finished render; another file replaces (and
    // deletes) the one kept.
    void SetSoundFile(LPCSTR lpszPath);
    // The sound file; empty while it is not valid.
    CString GetSoundFile() const;

private:
    CTempFileItem m_sound;
};
