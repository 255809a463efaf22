/*
 * Records an error through c32SetDLLErrInfo and returns the id for the caller. Ids 30001 to 40000
 * get a text from hRes, others none.
 */
#include "ErrorInfo.h"
#include "q32Comm.h"

#include <string.h>

int ktrSetError(HINSTANCE hRes, int id, int detail, int value, BOOL withLibraryInfo)
{
    // Id 500 is recorded as 500 but returned as -18500. A value of 1234 is passed as 12 and 34.
    if (id <= 30000 || id > 40000) {
        c32SetDLLErrInfo(nullptr, id, 0, detail, value / 100, value % 100);
        return id - 19000;
    }
    char text[768] = {};
    LoadStringA(hRes, (UINT)id, text, sizeof(text));
    if (withLibraryInfo) {
        char library[768] = {};
        int code = c32GetDLLErrorInfo(library, sizeof(library));
        if (code != 0 && code != 5200) {
            // Appended as far as the buffer holds.
            size_t used = strlen(text);
            lstrcpynA(text + used, "\r\n\r\n", (int)(sizeof(text) - used));
            used = strlen(text);
            lstrcpynA(text + used, library, (int)(sizeof(text) - used));
        }
    }
    // Id 30005 is recorded as 20005 but returned unchanged.
    c32SetDLLErrInfo(text, id - 10000, 0, detail, value / 100, value % 100);
    return id;
}
