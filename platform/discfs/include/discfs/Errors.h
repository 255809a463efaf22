#pragma once
// Result codes of the image library (HRESULT values, FACILITY_ITF).

#include <windows.h>

namespace discfs {

const HRESULT kErrFileTooLarge = (HRESULT)0x8004F101;    // file of 4 GiB or more on a file system
                                                         // (or ISO level) that cannot hold it
const HRESULT kErrBadFileSystem = (HRESULT)0x8004F102;   // code that cannot be written
const HRESULT kErrSourceChanged = (HRESULT)0x8004F103;   // a source file is shorter than its size
const HRESULT kErrSourceMissing = (HRESULT)0x8004F104;   // a source file cannot be opened
const HRESULT kErrNotAnImage = (HRESULT)0x8004F105;      // no ISO 9660 / image structure found
const HRESULT kErrUnsupported = (HRESULT)0x8004F106;     // e.g. UDF in an appended session
const HRESULT kErrVolumeTooLarge = (HRESULT)0x8004F107;  // more blocks than 32-bit addresses
const HRESULT kErrCorruptImage = (HRESULT)0x8004F108;    // structure that does not hold together
// Cancelled by the progress callback: E_ABORT.  Disk errors: HRESULT_FROM_WIN32.

}  // namespace discfs
