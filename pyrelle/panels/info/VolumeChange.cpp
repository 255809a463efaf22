/*
 * Filters device change messages down to volumes and extracts the drive letter.
 */
#include "VolumeChange.h"

#include <dbt.h>

BOOL gfnDecodeVolumeChange(WPARAM wParam, LPARAM lParam, int* drive, BOOL* media) {
    if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE) return FALSE;
    const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    // The type must be checked through the common header before lParam may be read as a volume
    // record.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME) return FALSE;
    const DEV_BROADCAST_VOLUME* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam);
    *drive = 0;
    // A mask of 0xC has bits 2 and 3 set and yields 'C'.
    for (int bit = 0; bit < 26; ++bit)
        if (volume->dbcv_unitmask & (1u << bit)) {
            *drive = 'A' + bit;
            break;
        }
    *media = (volume->dbcv_flags & DBTF_MEDIA) != 0;
    return TRUE;
}
