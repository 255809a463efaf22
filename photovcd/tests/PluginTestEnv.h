#pragma once
// What the plug-in's parts need from its start: its texts (SNVWVCD_Res
// beside the test program) and a product of the tests' own, so that
// settings go under a key no program uses.

#include <afx/Afx.h>

#include <string>

namespace snvtest {

// Loads the texts and sets the test product once; the resource module.
HINSTANCE UsePluginTexts();
// The test product's key name and version ("SnvWvcdTest<pid>", "1.0").
std::string TestKeyName();
const char* TestVersion();

// A file of the given bytes (made with its folders).
void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace snvtest
