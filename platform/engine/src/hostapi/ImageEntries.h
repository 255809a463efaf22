#pragma once
// The entries of an image file's file system, by which the burn libraries
// tell an image they can use again from one they cannot.

#include <windows.h>

namespace txengine {

class World;

// The folders and files of the last data session of the image at path
// (".iso", ".ixb", ".ixa").  ENGINE_E_NOT_AN_IMAGE for a file that holds no
// readable image, a truncated one included (the system's error for a file
// that cannot be opened); the call goes to world's log.
HRESULT countImageEntries(const World* world, const char* path, int* count);

}  // namespace txengine
