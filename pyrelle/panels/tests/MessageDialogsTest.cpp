// The questions about one item: every button's answer, the texts each
// dialog fills in, and the size and time helpers they use.
#include "PanelTestSupport.h"

#include "Formatting.h"
#include "MessageDialogs.h"
#include "frame_ids.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

#include <functional>
#include <memory>

using namespace panels_test;

namespace {

// Runs a dialog, clicks the button and returns the answer with the texts
// of the listed items as the dialog showed them.
INT_PTR run(CDialog& dlg, int button, const std::vector<int>& items = {}, std::vector<std::string>* texts = nullptr,
            std::string* caption = nullptr) {
    // The handler has to be registered before DoModal, which blocks in its own message loop until
    // the handler ends the dialog.
    testkit::UiAnswers ui;
    // Id 0 serves every dialog class passed to this helper; the last part of DialogsShowTheirItem
    // names its template instead.
    ui.onDialog(0, [&](CDialog* d) {
        // The items are read before the click, because their windows are gone once DoModal has
        // returned. Texts are appended in the order of the ids, so callers count back from the end
        // of the vector.
        for (int id : items) {
            CString text;
            d->GetDlgItemText(id, text);
            if (texts) texts->push_back((LPCTSTR)text);
        }
        if (caption) {
            CString text;
            d->GetWindowText(text);
            *caption = (LPCTSTR)text;
        }
        if (button == IDCANCEL) d->SendMessage(WM_COMMAND, IDCANCEL);  // as Esc sends it
        else testkit::UiAnswers::click(d, button);
    });
    return dlg.DoModal();
}

// Only size, year and the local flag vary. The clock fields are always 14 March, 15:09, and
// whatever is not set here stays zero.
LAYOUT_ITEM_INFO_EX item(ULONGLONG size, WORD year, WORD localTime) {
    LAYOUT_ITEM_INFO_EX info = {};
    info.info.qwSize = size;
    info.info.wYear = year;
    info.info.wMonth = 3;
    info.info.wDay = 14;
    info.info.wHour = 15;
    info.info.wMinute = 9;
    info.info.wLocalTime = localTime;
    return info;
}

}  // namespace

TEST(ItemQuestions, EveryButtonGivesItsAnswer) {
    ProgramResources res;
    struct Case {
        // A factory rather than an object, so that each button gets a fresh dialog with no state
        // left from the previous answer.
        std::function<CDialog*()> make;
        // The answers are the dialogs' own numbers, not button ids: IDOK is 1 and IDCANCEL is 2,
        // and only CSourceProblemDlg returns both unchanged.
        std::vector<std::pair<int, int>> answers;  // button, answer
    } cases[] = {
        {[] { return new CFolderExistsDlg; }, {{IDOK, 0}, {IDC_MSG_ALL, 1}, {IDC_MSG_SKIP, 2}, {IDCANCEL, 3}}},
        {[] { return new CMessageDlg; }, {{IDOK, 0}, {IDC_MSG_SKIP_ALL, 1}, {IDCANCEL, 2}}},
        {[] { return new CReplaceFolderDlg; },
         {{IDOK, 0}, {IDC_MSG_FOLDER_ALL, 1}, {IDC_MSG_FOLDER_SKIP, 2}, {IDCANCEL, 3}}},
        {[] { return new CReplaceFileDlg; }, {{IDOK, 0}, {IDC_MSG_ALL, 1}, {IDC_MSG_SKIP, 2}, {IDCANCEL, 3}}},
        {[] { return new CSourceProblemDlg; }, {{IDOK, 1}, {IDCANCEL, 2}}},
    };
    for (const Case& c : cases)
        for (const auto& a : c.answers) {
            std::unique_ptr<CDialog> dlg(c.make());
            std::string caption;
            EXPECT_EQ(a.second, run(*dlg, a.first, {}, nullptr, &caption))
                << dlg->GetTemplateID() << " button " << a.first;
            EXPECT_EQ(std::string(AfxGetAppName()), caption);
        }
}

TEST(ItemQuestions, DialogsShowTheirItem) {
    ProgramResources res;
    // Shared by all the runs below and never cleared, so each check looks at the newest entries.
    std::vector<std::string> texts;

    CFolderExistsDlg exists;
    exists.SetItemName("Fotos & Film");
    // A null name must leave the earlier one in place: the expected question still contains it,
    // with its ampersand intact.
    exists.SetItemName(nullptr);
    run(exists, IDOK, {IDC_MSG_ITEM}, &texts);
    EXPECT_EQ("A folder named \"Fotos & Film\" already exists here. Merge the two folders?", texts.back());

    // An identifier wins over a plain text; a plain text alone is shown.
    CMessageDlg both;
    both.SetFormatMessage("a.wav", IDS_REPLACE_FILE);
    both.SetText("plain");
    run(both, IDOK, {IDC_MSG_TEXT}, &texts);
    EXPECT_EQ("The file \"a.wav\" already exists. Replace it?", texts.back());
    CMessageDlg plain;
    plain.SetText("plain");
    run(plain, IDOK, {IDC_MSG_TEXT}, &texts);
    EXPECT_EQ("plain", texts.back());

    // A disk file that is gone: size 0 and the zero time.
    LAYOUT_ITEM_INFO_EX existing = item(1536, 2024, 0);
    CReplaceFileDlg file;
    file.SetItemName("song.mp3");
    // The old info comes from the struct and the new info from the path. 1536 bytes are 1.5 times
    // 1024, hence "1.50 KB" below.
    file.SetItemAndFileInfo(&existing, "C:\\no such folder\\song.mp3");
    run(file, IDOK, {IDC_MSG_ITEM, IDC_MSG_OLD_INFO, IDC_MSG_NEW_INFO}, &texts);
    FILETIME zero = {}, when = {};
    // The expected times go through the same helpers as the dialog, so the check does not depend
    // on how a time is written.
    gfnItemTimeToFileTime(&existing, &when);
    char zeroText[64] = "", whenText[64] = "";
    gfnFileTimeToString(&zero, zeroText);
    gfnFileTimeToString(&when, whenText);
    // This run appended three texts: item, old info, new info. They are therefore third from last,
    // second from last and last.
    EXPECT_EQ("The file \"song.mp3\" already exists. Replace it?", texts[texts.size() - 3]);
    EXPECT_EQ(std::string("1.50 KB, modified ") + whenText, texts[texts.size() - 2]);
    EXPECT_EQ(std::string("0 bytes, modified ") + zeroText, texts.back());

    // A disk file that exists: its own size and time.
    testkit::TempDir dir;
    const std::string path = dir.writeFile("take.wav", std::string(2048, 'x'));
    CReplaceFileDlg disk;
    disk.SetItemAndFileInfo(&existing, path.c_str());
    run(disk, IDOK, {IDC_MSG_NEW_INFO}, &texts);
    // Only the beginning is compared, as the time of a file just written is not known in advance.
    // 2048 bytes give "2 KB" without decimals.
    EXPECT_EQ(0u, texts.back().find("2 KB, modified ")) << texts.back();

    CSourceProblemDlg problem;
    problem.SetMessage("C:\\music\\b%s.mp3", IDS_FOLDER_NOT_WRITABLE);
    // Starts as FALSE so that TRUE after DoModal can only come from the ticked box.
    problem.m_bAskNoMore = FALSE;
    testkit::UiAnswers ui;
    // run() only reads and clicks; here the box must also be ticked before OK closes the dialog.
    ui.onDialog(IDD_SOURCE_PROBLEM, [&](CDialog* d) {
        CString text;
        d->GetDlgItemText(IDC_MSG_PROBLEM, text);
        texts.push_back((LPCTSTR)text);
        d->CheckDlgButton(IDC_MSG_NO_MORE, BST_CHECKED);
        testkit::UiAnswers::click(d, IDOK);
    });
    EXPECT_EQ(1, problem.DoModal());
    EXPECT_TRUE(problem.m_bAskNoMore) << "OK takes the check box over";
}

TEST(ItemQuestions, SizeTexts) {
    ProgramResources res;
    struct Case {
        ULONGLONG size;
        const char* text;
    } cases[] = {
        {1023, "1023 bytes"},          {1024, "1 KB"},   {1536, "1.50 KB"}, {100ull << 20, "100 MB"},
        {(1ull << 30) - 1, "1024 MB"}, {1ull << 30, "1 GB"}, {5ull << 30, "5 GB"}, {(5ull << 32) + (1ull << 29), "20.50 GB"},
    };
    // The unit is chosen from the exact size, before rounding: one byte less than 1 GB is still
    // counted in MB and rounds up to "1024 MB". The last row exceeds 32 bits: 5 times 4 GB plus
    // half a GB is 20.50 GB. Decimals appear only when the value is not whole.
    for (const Case& c : cases) {
        char text[32];
        gfnFormatSizeText(c.size, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
    // Room for five characters and the terminator, while "1.50 KB" needs seven and a terminator.
    // The text must be cut and still end in a null.
    char tiny[6];
    gfnFormatSizeText(1536, tiny, sizeof tiny);
    EXPECT_STREQ("1.50 ", tiny) << "the caller's buffer is never overrun";
}

TEST(ItemQuestions, LocalItemTimesBecomeUtc) {
    // Both items carry the same clock fields and differ only in the local flag, so any difference
    // in the results comes from that flag.
    LAYOUT_ITEM_INFO_EX utc = item(0, 2023, 0), local = item(0, 2023, 1);
    FILETIME fromUtc = {}, fromLocal = {}, expected = {};
    gfnItemTimeToFileTime(&utc, &fromUtc);
    gfnItemTimeToFileTime(&local, &fromLocal);
    // The third field is the day of the week, which SystemTimeToFileTime ignores.
    SYSTEMTIME st = {2023, 3, 0, 14, 15, 9, 0, 0};
    ::SystemTimeToFileTime(&st, &expected);
    EXPECT_EQ(0, ::CompareFileTime(&expected, &fromUtc));
    FILETIME converted = {};
    ::LocalFileTimeToFileTime(&expected, &converted);
    // LocalFileTimeToFileTime applies the time zone and daylight saving setting in force now, not
    // those of the given date, and the helper has to agree with it.
    EXPECT_EQ(0, ::CompareFileTime(&converted, &fromLocal));
}
