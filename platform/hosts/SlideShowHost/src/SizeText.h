#pragma once
// How the host writes a size: megabytes with one decimal ("2.9 MB").

#include "afx/Afx.h"

CString MegabytesText(ULONGLONG bytes);
