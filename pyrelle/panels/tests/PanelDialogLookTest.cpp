// The prompts and item questions as a user sees them, filled with long
// names: nothing overlaps, nothing is cut.  With PYRELLE_SCREENSHOT_DIR set
// each is saved as a picture.
#include "PanelTestSupport.h"

#include "MessageDialogs.h"
#include "TaskDoneDlg.h"
#include "frame_ids.h"
#include "testkit/DialogLook.h"
#include "testkit/UiAnswers.h"

#include <functional>
#include <memory>

using namespace panels_test;

namespace {

const char kLongName[] = "Rock & Roll Medley - Live at the Hammersmith Odeon, London (Remastered 2004).wav";

void lookAt(CDialog& dlg, const char* picture) {
    testkit::UiAnswers ui;
    bool seen = false;
    ui.onDialog(0, [&](CDialog* d) {
        seen = true;
        for (const std::string& fault : testkit::DialogLayoutFaults(d->m_hWnd)) ADD_FAILURE() << picture << ": " << fault;
        testkit::SaveDialogScreenshot(d->m_hWnd, picture);
        testkit::UiAnswers::click(d, IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(seen) << picture;
}

}  // namespace

TEST(PanelDialogLook, PromptsAndQuestionsFitTheirTexts) {
    ProgramResources res;
    LAYOUT_ITEM_INFO_EX older = {}, newer = {};
    older.info.qwSize = 734003200;
    older.info.wYear = 2004;
    older.info.wMonth = older.info.wDay = 12;
    newer = older;
    newer.info.wYear = 2025;

    CTaskDoneDlg done(nullptr);
    lookAt(done, "task_done");
    CFolderExistsDlg exists;
    exists.SetItemName(kLongName);
    lookAt(exists, "folder_exists");
    CMessageDlg message;
    message.SetFormatMessage(kLongName, IDS_REPLACE_FILE);
    lookAt(message, "message");
    CReplaceFolderDlg folder;
    folder.SetItemName(kLongName);
    folder.SetTimes(&older, &newer);
    lookAt(folder, "replace_folder");
    CReplaceFileDlg file;
    file.SetItemName(kLongName);
    file.SetItemInfo(&older, &newer);
    lookAt(file, "replace_file");
    CSourceProblemDlg problem;
    problem.SetMessage(kLongName, IDS_REPLACE_FILE);
    lookAt(problem, "source_problem");
}
