#pragma once
// The engine's own texts (its string table): the messages of its results
// and message codes and the texts of its progress statuses.

#include <windows.h>

namespace txengine {

// The engine's words for a failure it names no further.
const DWORD kGeneralErrorText = 5001;

// An engine progress status id (5901 to 5998).
bool isStatusId(long value);
// The string id of a code: an engine failure's low word, or the code
// itself when it is a plain message code; 0 for any other code.
UINT textIdOf(DWORD code);
// The text of a code into buffer (size characters, at least 1); false (and
// "") when the engine has none.
bool loadEngineText(DWORD code, char* buffer, int size);

}  // namespace txengine
