#pragma once
// A disc image file as a BIN file with its CUE sheet, the pair that CD
// tools read: the tracks' sectors in disc order in the BIN (a CD's data as
// raw MODE1/2352 sectors, Mode 2 tracks as their raw sectors, a DVD's data
// as its 2048-byte blocks, audio as 2352-byte frames), the blocks between two
// tracks as the later track's pregap inside the file (INDEX 00), a session
// mark before each session after the first, and the disc's and tracks'
// CD-Text and ISRC codes.

#include <string>

#include <windows.h>

namespace discfs {

// Reads the image (".ixb", ".ixa" or ".iso") and writes bin and cue; the
// cue names the bin by its file name.  Nothing is left behind on failure.
HRESULT WriteBinCue(const std::wstring& image, const std::wstring& bin, const std::wstring& cue);

}  // namespace discfs
