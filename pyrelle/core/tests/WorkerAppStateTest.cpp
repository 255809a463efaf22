// The workers read the application's state from Pyrelle's application
// object unless a test installs hooks.
#include <gtest/gtest.h>

#include "PreferenceConfig.h"
#include "TestSupport.h"
#include "UIConfig.h"
#include "WorkerAppState.h"

namespace {

int AudioFamily() { return 3; }

TEST(WorkerAppState, ReadsTheApplicationObjectAndItsSettings) {
    pyrelle_test::AppFixture fx;
    fx.app.m_nProjectFamily = 2;
    fx.app.m_bLauncherOpen = TRUE;
    fx.app.m_nDiscKind = 1;
    fx.app.m_bJobDone = FALSE;
    theUIConfig.m_bFastProgress = TRUE;
    thePreferenceConfig.m_strWorkingFolder = "C:\\work";

    EXPECT_EQ(2, gfnAppProjectFamily());
    EXPECT_TRUE(gfnAppLauncherOpen());
    EXPECT_EQ(1, gfnAppDiscKind());
    EXPECT_TRUE(gfnAppFastProgress());
    gfnAppSetJobDone(TRUE);
    EXPECT_TRUE(fx.app.m_bJobDone);
    // Four bytes hold three characters and the terminator, so C:\work comes back as C:\.
    char folder[4];
    gfnAppWorkingFolder(folder, sizeof folder);
    EXPECT_STREQ("C:\\", folder) << "cut to the buffer";

    // The hook's 3 differs from the object's 2, so the result shows which of them answered.
    WORKER_APP_HOOKS hooks = {};
    hooks.GetProjectFamily = &AudioFamily;
    gfnSetWorkerAppHooks(&hooks);
    EXPECT_EQ(3, gfnAppProjectFamily());
    EXPECT_EQ(1, gfnAppDiscKind()) << "members without a hook still come from the application";
    // The hooks are global; left in place, they would answer for later tests too.
    gfnSetWorkerAppHooks(nullptr);

    // Both settings objects outlive the fixture, so the changed values are cleared here to keep
    // later tests independent of this one.
    theUIConfig.m_bFastProgress = FALSE;
    thePreferenceConfig.m_strWorkingFolder.Empty();
}

}  // namespace
