#pragma once
// The registry work of a server that registers its classes from a table
// rather than from a registry script: a class id's key name, one string
// value, and a key removed with everything under it.

#include <windows.h>

#include <string>

namespace comserver {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as COM writes
// a class id under HKEY_CLASSES_ROOT\CLSID.
std::string GuidText(REFGUID id);

// Creates root\key when missing and sets its value name (nullptr: the
// default value) to text.
bool SetKeyText(HKEY root, const std::string& key, const char* name, const std::string& text);

// Removes root\key and its subtree; a key that is not there is no failure.
bool DeleteKeyTree(HKEY root, const std::string& key);

}  // namespace comserver
