#pragma once
// Disc-state flags and book-type flags of the disc in a recorder, from the
// engine device's raw flag word and the drive's own MMC replies.

#include <windows.h>
#include <objbase.h>

// Reads the raw flag word of `device` (an engine device object) and maps it;
// `flags` gets the mapped word, or what the engine left on failure.
HRESULT GetMappedDiscFlags(IUnknown* device, DWORD* flags);

// The mapping of a raw word alone; `device` answers the append check.
// Pyrelle's device list maps in two ways of its own: a restricted-overwrite
// DVD-RW (0x400) always takes the rewritable branch, and the read-only bits
// are cleared only when it asks for that.
DWORD MapDiscFlags(IUnknown* device, DWORD raw, bool restrictedOverwriteRewritable = false,
                   bool clearOnReadOnly = true);

// Book-type flags from the drive's physical format, disc information or
// configuration reply.
HRESULT ReadBookType(IUnknown* device, DWORD* bookFlags);
