// Help that cannot be opened says which file is missing instead of doing
// nothing.
#include "TestSupport.h"
#include "testkit/UiAnswers.h"

#include <gtest/gtest.h>

// Points the application's help path at a file the test never creates, asks for the help finder,
// and expects exactly one prompt that gives the full path of that file.
TEST(Help, AMissingHelpFileIsNamed)
{
    testkit::UiAnswers ui;
    pyrelle_test::AppFixture fx;
    HMODULE res = LoadLibraryExA((pyrelle_test::BinFolder() + "PyrelleRes.dll").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, res);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(res);
    std::string help = fx.dir.file("Ignita.chm");
    // MFC releases m_pszHelpFilePath with free, so the replacement has to come from the C heap,
    // which is why it is made with _strdup.
    free((void*)fx.app.m_pszHelpFilePath);
    fx.app.m_pszHelpFilePath = _strdup(help.c_str());

    fx.app.WinHelp(0, HELP_FINDER);
    AfxSetResourceHandle(previous);
    FreeLibrary(res);
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("The file " + help + " cannot be found.", ui.prompts()[0].text);
}
