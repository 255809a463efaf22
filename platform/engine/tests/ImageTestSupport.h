#pragma once
// Helpers of the image-side tests: walking a layout through ILayoutFolder
// and reading a written image back through the image library's reader
// (outside the engine), file by file.

#include <map>
#include <string>

#include "EngineTestSupport.h"
#include "testkit/TempDir.h"

#define EXPECT_FAILED(expr) EXPECT_TRUE(FAILED(expr))

namespace enginetest {

// Every file of a layout: its path (names joined with '\') and its source
// path ("" for data of an earlier session).
std::map<std::string, std::string> layoutFiles(ILayoutFolder* root);

// The files of the last session of a plain image or disc content file, with
// their bytes; empty when nothing can be read.
std::map<std::string, std::string> readImage(const std::string& path);
// The same for a ".ixb" or ".ixa" image file.
std::map<std::string, std::string> readImageFile(const std::string& path);

// Adds sources (name -> content) written into dir as files of folder.
void addFiles(ILayoutFolder* folder, const testkit::TempDir& dir, const std::map<std::string, std::string>& files);

}  // namespace enginetest
