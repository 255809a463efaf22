#pragma once
// Volume labels for ISO 9660 and UDF.

#include "StringBuffers.h"

// Upper case; keeps 0-9, A-Z, "_", "~" and bytes 128-255 (double-byte pairs
// whole); only the last "." stays a dot; each run of other bytes becomes
// one "_"; an empty or missing text becomes "_".
void gfnNormalizeIsoLabel(CAnsiBuffer* label);
// Normalised, cut to 32 bytes (31 when byte 32 is a lead byte), then to
// maxChars characters (at most 32).
void gfnMakeIsoVolumeLabel(CAnsiBuffer* label, unsigned maxChars);
// At most maxChars characters, and 126 (all below 256) or 63; empty gives "_".
void gfnMakeWideVolumeLabel(CWideBuffer* label, unsigned maxChars);
