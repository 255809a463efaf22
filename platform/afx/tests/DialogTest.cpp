/*
 * Drives modal and modeless dialogs, message boxes and file dialogs to their end without a user. A
 * UiAnswers object is created first and given a script per dialog template or an answer per
 * prompt; DoModal then runs the script on the open dialog, and the script edits controls and
 * clicks a button. CDataDlg is the main subject: its members go to the controls when it opens and
 * come back on OK, with range and length checks on the way. What a script sees is kept in local
 * variables captured by reference and checked after DoModal, when the window no longer exists.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>

#include "AfxTestRes.h"
#include "testkit/UiAnswers.h"

namespace {
class CDataDlg : public CDialog {
public:
    CDataDlg() : CDialog(IDD_TEST_DATA) {}
    CString m_strName;
    // The initial 0 is below the allowed minimum of 1, so a test that wants OK to succeed needs a
    // valid count, set beforehand or typed by its script.
    int m_nCount = 0;
    UINT m_nSize = 0;
    double m_dRatio = 0;
    int m_nCheck = 0;
    // For the radio group, the combo box and the list box, -1 means that nothing is selected.
    // Otherwise the value is an index from 0.
    int m_nRadio = -1;
    int m_nCombo = -1;
    int m_nList = -1;
    int m_nMaxCount = 99;
    // Attached to the list box by DDX_Control while the dialog is open, and empty again
    // afterwards.
    CWnd m_wndList;
    BOOL m_bInitSeen = FALSE;

    BOOL OnInitDialog() override {
        m_bInitSeen = TRUE;
        static const char* const items[] = {"CD", "DVD", "BD"};
        // Fill both lists before the base class call, which copies the members into the controls.
        // An index such as 2 can only be selected once the third entry exists.
        for (const char* item : items) {
            SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, (LPARAM)item);
            SendDlgItemMessage(IDC_LIST, LB_ADDSTRING, 0, (LPARAM)item);
        }
        return CDialog::OnInitDialog();
    }
    // The same sequence serves both directions, and pDX tells which one is running. A check has to
    // follow the exchange of its own control directly, as a failure puts the focus on the control
    // exchanged last. The first failure ends the pass, so the order also decides which message the
    // user gets.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_LIST, m_wndList);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 8);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, m_nMaxCount);
        DDX_Text(pDX, IDC_BYTES, m_nSize);
        DDX_Text(pDX, IDC_RATIO, m_dRatio);
        DDX_Check(pDX, IDC_CHECK, m_nCheck);
        // IDC_RADIO1 is the first button of the group and the member is the offset from it, so 2
        // stands for IDC_RADIO3.
        DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
        DDX_CBIndex(pDX, IDC_COMBO, m_nCombo);
        DDX_LBIndex(pDX, IDC_LIST, m_nList);
    }
};

CString ItemText(CWnd* pDlg, int id) {
    CString s;
    pDlg->GetDlgItemText(id, s);
    return s;
}
}  // namespace

TEST(Dialog, ModalDialogIsDrivenThroughTheSeamAndExchangesData) {
    testkit::UiAnswers ui;
    CDataDlg dlg;
    dlg.m_strName = "disc";
    dlg.m_nCount = 3;
    // Larger than 2147483647, the highest int, so the value survives only if it is exchanged as
    // unsigned.
    dlg.m_nSize = 4000000000u;
    dlg.m_dRatio = 0.25;
    dlg.m_nCheck = 1;
    dlg.m_nRadio = 2;
    dlg.m_nCombo = 1;
    dlg.m_nList = 2;
    bool bSawInitialValues = false;
    ui.onDialog(IDD_TEST_DATA, [&](CDialog* p) {
        // The controls show the members when the dialog opens.
        bSawInitialValues = ItemText(p, IDC_NAME) == "disc" && ItemText(p, IDC_COUNT) == "3" &&
                            ItemText(p, IDC_BYTES) == "4000000000" && ItemText(p, IDC_RATIO) == "0.25" &&
                            p->IsDlgButtonChecked(IDC_CHECK) == 1 && p->IsDlgButtonChecked(IDC_RADIO3) == 1 &&
                            p->SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL) == 1 &&
                            p->SendDlgItemMessage(IDC_LIST, LB_GETCURSEL) == 2 && p->IsWindowVisible();
        p->SetDlgItemText(IDC_NAME, "label");
        // Spaces around a number are accepted, and " 42 " is read as 42.
        p->SetDlgItemText(IDC_COUNT, " 42 ");
        p->SetDlgItemText(IDC_RATIO, "-1.5");
        p->CheckDlgButton(IDC_CHECK, 0);
        p->CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
        p->SendDlgItemMessage(IDC_COMBO, CB_SETCURSEL, 2);
        testkit::UiAnswers::click(p, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bInitSeen);
    EXPECT_TRUE(bSawInitialValues);
    EXPECT_STREQ(dlg.m_strName, "label");
    EXPECT_EQ(dlg.m_nCount, 42);
    // The script leaves this field alone, so the value has gone to the control as text and come
    // back unchanged.
    EXPECT_EQ(dlg.m_nSize, 4000000000u);
    EXPECT_EQ(dlg.m_dRatio, -1.5);
    EXPECT_EQ(dlg.m_nCheck, 0);
    EXPECT_EQ(dlg.m_nRadio, 0);
    EXPECT_EQ(dlg.m_nCombo, 2);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_wndList.m_hWnd, nullptr);  // the subclassed control went with the dialog
    EXPECT_TRUE(ui.prompts().empty());
}

TEST(Dialog, FailedValidationKeepsTheDialogOpenAndTellsTheUser) {
    testkit::UiAnswers ui;
    CDataDlg dlg;
    dlg.m_nCount = 1;
    int nOkResult = 0;
    ui.onDialog(IDD_TEST_DATA, [&](CDialog* p) {
        p->SetDlgItemText(IDC_COUNT, "100");
        testkit::UiAnswers::click(p, IDOK);  // refused: out of range
        // This has to be noted inside the script, since the window is gone in any case once
        // DoModal has returned.
        nOkResult = p->m_hWnd != nullptr && ::IsWindow(p->m_hWnd);
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(p->m_hWnd, IDC_COUNT));
        p->SetDlgItemText(IDC_COUNT, "12x");
        testkit::UiAnswers::click(p, IDOK);  // refused: not a number
        // The name has 13 characters where 8 are allowed. It is exchanged before the count, so its
        // message comes although the count has become valid in the same step.
        p->SetDlgItemText(IDC_NAME, "much too long");
        p->SetDlgItemText(IDC_COUNT, "99");
        testkit::UiAnswers::click(p, IDOK);  // refused: text too long
        p->SetDlgItemText(IDC_NAME, "ok");
        testkit::UiAnswers::click(p, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(nOkResult);
    EXPECT_EQ(dlg.m_nCount, 99);
    auto prompts = ui.prompts();
    // Three refused clicks give one prompt apiece, in order. The fourth click passes and adds
    // none.
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].text, "Enter a whole number from 1 to 99.");
    EXPECT_EQ(prompts[1].text, "Enter a whole number.");
    EXPECT_EQ(prompts[2].text, "Enter no more than 8 characters.");
}

TEST(Dialog, UnscriptedModalDialogIsCancelledAndMissingTemplateFails) {
    testkit::UiAnswers ui;
    CDataDlg dlg;
    // With no script the dialog is cancelled instead of waiting for input, and it is still
    // recorded as shown.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ui.dialogsShown(), std::vector<UINT>{IDD_TEST_DATA});
    CDialog missing(9999);
    // A template that does not exist gives -1, which differs from any button's result.
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(Dialog, ModelessChildDialogAndMessageBoxes) {
    testkit::UiAnswers ui;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CDialog page;
    ASSERT_TRUE(page.Create(IDD_TEST_PAGE, &parent));
    EXPECT_EQ(::GetParent(page.m_hWnd), parent.m_hWnd);
    // The permanent map leads from the handle to the C++ object itself, not to a temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(page.m_hWnd), &page);
    page.SetDlgItemText(IDC_NAME, "page");
    EXPECT_EQ(ItemText(&page, IDC_NAME), "page");

    // The answer serves one prompt only, so the second message box falls back to the default.
    ui.answerNext(IDNO);
    EXPECT_EQ(AfxMessageBox(IDS_QUESTION, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(page.MessageBox("direct", "caption", MB_OKCANCEL), IDOK);  // the default answer
    auto prompts = ui.prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "Continue the job?");
    // A prompt given by string id is recorded with that id as well as its text, so a test can
    // identify it without relying on the wording.
    EXPECT_EQ(prompts[0].promptId, (UINT)IDS_QUESTION);
    EXPECT_EQ(prompts[0].type, (UINT)(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(prompts[1].caption, "caption");
    parent.DestroyWindow();
    // Destroying the parent takes its child windows along. The page object lives on the stack and
    // outlasts its window, so its handle has to be cleared.
    EXPECT_EQ(page.m_hWnd, nullptr);
}

namespace {
// A dialog that may place itself while it initialises.
class CPlacedDlg : public CDialog {
public:
    explicit CPlacedDlg(CWnd* pOwner, bool bPlace) : CDialog(IDD_TEST_DATA, pOwner), m_bPlace(bPlace) {}
    BOOL OnInitDialog() override {
        // The two zeros and the null window are ignored because of SWP_NOSIZE and SWP_NOZORDER;
        // only the position changes.
        if (m_bPlace) SetWindowPos(nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return CDialog::OnInitDialog();
    }
    bool m_bPlace;
};
}  // namespace

TEST(Dialog, AModalDialogOpensCentredOnItsOwnerUnlessItPlacesItself) {
    testkit::UiAnswers ui;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 600, 400, nullptr,
                               nullptr));
    CRect ownerRect;
    owner.GetWindowRect(&ownerRect);
    for (bool place : {false, true}) {
        SCOPED_TRACE(place ? "placed by itself" : "template's place");
        CRect shown;
        // The script is registered again for each pass because it captures that pass's own
        // rectangle. The position is read before the click, while the window still exists.
        ui.onDialog(IDD_TEST_DATA, [&](CDialog* p) {
            p->GetWindowRect(&shown);
            testkit::UiAnswers::click(p, IDCANCEL);
        });
        CPlacedDlg dlg(&owner, place);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        if (place) {
            EXPECT_EQ(CPoint(10, 20), shown.TopLeft());
        } else {
            // One pixel is allowed for rounding: a dialog 301 wide in an owner 600 wide would have
            // to start at 149.5.
            EXPECT_NEAR(ownerRect.CenterPoint().x, shown.CenterPoint().x, 1);
            EXPECT_NEAR(ownerRect.CenterPoint().y, shown.CenterPoint().y, 1);
        }
    }
    owner.DestroyWindow();
}

namespace {
// Carries the worker's results back. The test reads them only after the thread has ended, so no
// lock is needed.
struct ModalJob {
    INT_PTR nResult = 0;
    CString strName;
    DWORD dwThreadId = 0;
};

UINT AFX_CDECL ModalWorker(LPVOID pParam) {
    ModalJob* pJob = static_cast<ModalJob*>(pParam);
    pJob->dwThreadId = ::GetCurrentThreadId();
    CDataDlg dlg;
    // The count must lie between 1 and 99, or the click on OK would be refused.
    dlg.m_nCount = 5;
    pJob->nResult = dlg.DoModal();
    pJob->strName = dlg.m_strName;
    return 0;
}
}  // namespace

TEST(Dialog, ModalDialogOnAWorkerThreadIsAnsweredThere) {
    testkit::UiAnswers ui;
    DWORD dwScriptThread = 0;
    ui.onDialog(IDD_TEST_DATA, [&](CDialog* p) {
        dwScriptThread = ::GetCurrentThreadId();
        p->SetDlgItemText(IDC_NAME, "worker");
        testkit::UiAnswers::click(p, IDOK);
    });
    ModalJob job;
    // The thread starts suspended so that m_bAutoDelete can be cleared before it runs. Otherwise
    // the thread object could delete itself at its end, and the wait and the delete below would
    // use a dead pointer.
    CWinThread* pThread = AfxBeginThread(ModalWorker, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, 10000), WAIT_OBJECT_0);
    delete pThread;
    EXPECT_EQ(job.nResult, IDOK);
    EXPECT_STREQ(job.strName, "worker");
    // The script must run on the thread that called DoModal, not on the one that registered it.
    EXPECT_EQ(dwScriptThread, job.dwThreadId);
}

TEST(FileDialog, ChosenFilesAreReadBackOneByOne) {
    testkit::UiAnswers ui;
    CFileDialog single(TRUE, "iso", nullptr, OFN_FILEMUSTEXIST, "Images (*.iso)|*.iso|All (*.*)|*.*||");
    // The bars become zero bytes, so memcmp is used where a string comparison would stop at the
    // first one. The four parts take 15, 6, 10 and 4 bytes with their zeros, and the final zero
    // makes 36.
    EXPECT_EQ(memcmp(single.m_ofn.lpstrFilter, "Images (*.iso)\0*.iso\0All (*.*)\0*.*\0\0", 36), 0);
    ui.answerFileDialog({"C:\\images\\disc.iso"});
    ASSERT_EQ(single.DoModal(), IDOK);
    EXPECT_STREQ(single.GetPathName(), "C:\\images\\disc.iso");
    EXPECT_STREQ(single.GetFileName(), "disc.iso");
    EXPECT_STREQ(single.GetFileExt(), "iso");
    EXPECT_STREQ(single.GetFileTitle(), "disc");

    CFileDialog multi(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    char buffer[1024] = "";
    // Several names need more room than one path, so the caller supplies the buffer. It must live
    // as long as the paths are being read from it.
    multi.m_ofn.lpstrFile = buffer;
    multi.m_ofn.nMaxFile = sizeof buffer;
    // The first entry is the folder and the rest are bare file names. GetNextPathName joins them
    // into full paths.
    ui.answerFileDialog({"C:\\music", "a.mp3", "b.mp3"});
    ASSERT_EQ(multi.DoModal(), IDOK);
    std::vector<std::string> paths;
    for (POSITION pos = multi.GetStartPosition(); pos != nullptr;)
        paths.push_back((LPCTSTR)multi.GetNextPathName(pos));
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\music\\a.mp3", "C:\\music\\b.mp3"}));

    EXPECT_EQ(multi.DoModal(), IDCANCEL);  // nothing scripted
}
