// A library of the host run time that reads strings through the class
// library's resource chain, as the burn libraries read the host's.
#include <string.h>

#include "afx/Afx.h"

extern "C" __declspec(dllexport) int ProbeChainString(UINT id, char* buffer, int cch) {
    CString text;
    if (!text.LoadString(id) || buffer == nullptr || cch <= text.GetLength()) return 0;
    strcpy(buffer, text);
    return text.GetLength();
}
