// How the host writes a size.

#include "SizeText.h"

CString MegabytesText(ULONGLONG bytes) {
    CString s;
    s.Format("%.1f MB", (double)bytes / (1024.0 * 1024.0));
    return s;
}
