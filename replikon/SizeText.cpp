/*
 * Formats a byte count as a grouped whole number followed by the same amount in larger units.
 */
#include "SizeText.h"

#include <math.h>

CString FormatThousands(double value)
{
    // The pieces are whole numbers: rounding a piece would turn 999.6 into
    // "1000" and 1999.7 into "1,1000".
    double x = floor(value < 0 ? 0 : value);
    CString text;
    // Takes three digits at a time from the right: 1234567 gives "567", "234,567", "1,234,567".
    // The body runs at least once, so 0 gives "0".
    do {
        const double rest = floor(x / 1000);
        const double piece = x - 1000 * rest;
        CString part;
        // Only a group with more digits to its left is padded: 1005 becomes "1,005", not "1,5".
        part.Format(x >= 1000 ? "%03.0f" : "%.0f", piece);
        text = text.IsEmpty() ? part : part + "," + text;
        x = rest;
    } while (x != 0);
    return text;
}

CString FormatFreeSpaceText(double freeBytes)
{
    CString bytesUnit, mbUnit, gbUnit;
    bytesUnit.LoadString(20074);
    mbUnit.LoadString(20038);
    gbUnit.LoadString(61265);
    CString text = FormatThousands(freeBytes) + " " + bytesUnit;
    const double gb = freeBytes / 1073741824.0;
    CString more;
    if (gb >= 1) {
        more.Format("    %0.2f %s", gb, (LPCSTR)gbUnit);
    } else {
        const double mb = gb * 1024;
        // Below 1 MB two decimals are kept, since a whole number would show 0: 524288 bytes give
        // 0.50.
        if (mb < 1)
            more.Format("    %0.2f %s", mb, (LPCSTR)mbUnit);
        else
            more = "    " + FormatThousands(mb) + " " + mbUnit;
    }
    return text + more;
}
