#pragma once
// The longest name a layout item may have: what every file system the
// engine writes keeps in full or maps by its documented rule.  A UDF file
// identifier holds 254 characters of 8 bits, or 127 when one character
// needs 16 bits; a longer name would be cut on the disc.

#include <string>

bool LayoutNameFits(const std::wstring& name);
