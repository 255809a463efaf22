#pragma once
// Names read from a disc or an image are outside input.  A name that a
// folder on the hard disk could not hold as one plain entry of its own (a
// path separator, "." or "..", a device name such as "NUL" or "COM1.TXT", a
// drive or a stream, a control character, a trailing dot or blank, which
// the system drops, or more than kMaxNameChars characters) gets a safe
// replacement where it is read, so that whatever shows or extracts the
// name sees the replacement.

#include <cstddef>
#include <string>

namespace discfs {

const size_t kMaxNameChars = 255;

// True when the name can be one entry of a folder on the hard disk and
// names nothing else there.
bool IsSafeName(const std::wstring& name);

// The name when it is safe; otherwise a safe name made from it: characters
// a name cannot hold become '_', a trailing dot or blank becomes '_', a
// device name gets a '_' in front, and a name too long is cut.
std::wstring SafeName(const std::wstring& name);

// True when path, made a full path, lies below folder (made a full path
// too): the check before a file is written for a name from outside.
bool PathIsInside(const std::wstring& folder, const std::wstring& path);

}  // namespace discfs
