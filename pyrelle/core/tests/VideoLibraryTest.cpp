// The video library starts with its work folder below the program's folder
// for temporary files, which follows the working-folder preference.

#include <gtest/gtest.h>

#include "PreferenceConfig.h"
#include "TestSupport.h"

TEST(VideoLibrary, WorksBelowTheWorkingFolder) {
    pyrelle_test::AppFixture fx;
    const CString saved = thePreferenceConfig.m_strWorkingFolder;
    thePreferenceConfig.m_strWorkingFolder = fx.dir.path().c_str();
    EXPECT_TRUE(fx.app.InitVideoLibrary());
    thePreferenceConfig.m_strWorkingFolder = saved;
    const DWORD attributes = GetFileAttributesA(fx.dir.file("Ignita").c_str());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
