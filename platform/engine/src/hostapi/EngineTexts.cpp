/*
 * Maps result and message codes to string ids and loads their texts from the server module's
 * string table.
 */
#include "hostapi/EngineTexts.h"

#include <engine/EngineInterfaces.h>

#include "comserver/ServerModule.h"

namespace txengine {

namespace {
// Engine failures carry their message's id in the low word.
const DWORD kFirstFailure = 0x80041389, kLastFailure = 0x80041643;
}  // namespace

bool isStatusId(long value) { return value >= 5901 && value <= 5998; }

UINT textIdOf(DWORD code) {
    // The low word is the id: 0x80041389 gives 0x1389, which is 5001, and the last one,
    // 0x80041643, gives 5699.
    if (code >= kFirstFailure && code <= kLastFailure) return code & 0xFFFF;
    if (code > 0 && code <= 0xFFFF) return code;
    return 0;
}

bool loadEngineText(DWORD code, char* buffer, int size) {
    buffer[0] = 0;
    UINT id = textIdOf(code);
    if (!id) return false;
    return LoadStringA(comserver::serverModule().instance(), id, buffer, size) > 0;
}

}  // namespace txengine
