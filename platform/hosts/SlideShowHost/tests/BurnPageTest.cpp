// The burn page in the slide-show host: the export, the ten slots the host
// drives, the seventeen it answers (a log of its calls), the records they
// exchange and the meter the page draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "CHostFrame.h"
#include "resource.h"
#include "testkit/DialogLook.h"
#include "testkit/ProgramRun.h"
#include "testkit/TempDir.h"

namespace {

// Page controls (BurnPanelRes).
const int kMakeImage = 10020, kImagePath = 10022, kOutputName = 10027, kFolderPath = 10021, kMeterDrive0 = 18027,
          kMeterRequired0 = 18031, kMeterAvailable0 = 18036, kMeterCaption0 = 18023;

PFN_GET_BURN_PAGE_INSTANCE PageExport() {
    static HMODULE module =
        ::LoadLibraryExA((testkit::BinFolder() + "\\BurnPanel.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module ? (PFN_GET_BURN_PAGE_INSTANCE)::GetProcAddress(module, BURNPAGE_EXPORT_NAME) : nullptr;
}

// The page's window: the child of parent that holds the output name edit.
HWND PageWindow(HWND parent) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgItem(child, kOutputName)) return child;
    return nullptr;
}

std::string Text(HWND page, int id) {
    char text[300] = "";
    ::GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

std::vector<std::string> Matching(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
}

bool Logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

class BurnPage : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(PageExport(), nullptr);
        m_frame = new CHostFrame;
        ASSERT_TRUE(m_frame->CreateHost());
        m_frame->GetProject()->SetWorkFolder(m_dir.file("work"));
        m_frame->ShowWindow(SW_SHOW);
        m_host.reset(new CBurnPageHost(m_frame->GetProject(), m_frame->GetProjectObject()));
        m_host->getSizes = [this](JOB_PROJECT_SIZES* sizes) {
            *sizes = m_sizes;
            return m_bSizes;
        };
        m_parent = m_frame->GetBurnView();
        m_place = CRect(10, 20, 610, 330);
    }
    void TearDown() override {
        if (m_page) m_page->Shutdown();
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
    }
    IBurnPageInstance* Open(IBurnPageHost* host, IBurnPageEventReceiver* receiver) {
        return PageExport()(m_parent, host, receiver, &m_place, SW_SHOW);
    }
    IBurnPageInstance* Open() { return m_page = Open(m_host.get(), m_host.get()); }
    HWND Page() { return PageWindow(m_parent->GetSafeHwnd()); }

    testkit::TempDir m_dir;
    CHostFrame* m_frame = nullptr;
    std::unique_ptr<CBurnPageHost> m_host;
    CWnd* m_parent = nullptr;
    CRect m_place;
    IBurnPageInstance* m_page = nullptr;
    JOB_PROJECT_SIZES m_sizes = {4700000000ULL, 1000000000ULL, 2000000000ULL, 3000000000ULL};
    BOOL m_bSizes = TRUE;
};

TEST_F(BurnPage, OnePageForTwoCallsAndANewOneAfterShutdown) {
    CWnd noWindow;
    EXPECT_EQ(PageExport()(nullptr, m_host.get(), m_host.get(), &m_place, SW_SHOW), nullptr);
    EXPECT_EQ(PageExport()(&noWindow, m_host.get(), m_host.get(), &m_place, SW_SHOW), nullptr);
    EXPECT_TRUE(m_host->log.empty());

    IBurnPageInstance* first = Open();
    ASSERT_NE(first, nullptr);
    HWND page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(::GetWindowLongA(page, GWL_STYLE) & WS_VISIBLE);  // (in the hidden burn view)
    CRect r;
    ::GetWindowRect(page, &r);
    m_parent->ScreenToClient(&r);
    EXPECT_EQ(r, m_place);
    // The records 0 to 4 were read at creation.
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_TRUE(Logged(m_host->log, "ExchangeRecord " + std::to_string(kind) + " 1")) << kind;

    // A second call moves and shows the same page; its host is not asked.
    CBurnPageHost other(m_frame->GetProject(), m_frame->GetProjectObject());
    m_place = CRect(0, 0, 400, 250);
    EXPECT_EQ(PageExport()(m_parent, &other, &other, &m_place, SW_HIDE), first);
    EXPECT_TRUE(other.log.empty());
    EXPECT_EQ(Page(), page);
    EXPECT_FALSE(::GetWindowLongA(page, GWL_STYLE) & WS_VISIBLE);
    ::GetWindowRect(page, &r);
    m_parent->ScreenToClient(&r);
    EXPECT_EQ(r, m_place);
    // An empty rectangle changes nothing.
    CRect empty(5, 5, 5, 5);
    first->SetLayout(&empty);
    ::GetWindowRect(page, &r);
    m_parent->ScreenToClient(&r);
    EXPECT_EQ(r, m_place);

    EXPECT_TRUE(first->CanLeave());
    EXPECT_TRUE(first->IsIdle());
    EXPECT_NE(first->Shutdown(), 0);
    m_page = nullptr;
    EXPECT_EQ(Page(), nullptr);
    m_host->log.clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Logged(m_host->log, "ExchangeRecord 0 1"));  // a fresh page read its records
    EXPECT_NE(Page(), nullptr);
}

TEST_F(BurnPage, AHostRefusingARecordGetsNoPageAndTheNextCallAWorkingOne) {
    for (int kind = 0; kind <= 4; ++kind) {
        m_host->refusedRecords = 1u << kind;
        EXPECT_EQ(Open(), nullptr) << kind;
        EXPECT_EQ(Page(), nullptr) << kind;
    }
    m_host->refusedRecords = 0;
    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(Page(), nullptr);
    EXPECT_TRUE(m_page->Refresh());
}

TEST_F(BurnPage, SavesRecordsTwoThreeOneAndTheProjectKeepsThem) {
    ASSERT_NE(Open(), nullptr);
    HWND page = Page();
    ::CheckDlgButton(page, kMakeImage, BST_CHECKED);  // disabled without shows: checked directly
    ::SetDlgItemTextA(page, kImagePath, "Z:\\out\\DVD.iso");
    ::SetDlgItemTextA(page, kOutputName, "SUMMER");
    m_host->log.clear();
    EXPECT_TRUE(m_page->SaveToProject());
    EXPECT_EQ(Matching(m_host->log, "ExchangeRecord"),
              (std::vector<std::string>{"ExchangeRecord 2 0", "ExchangeRecord 3 0", "ExchangeRecord 1 0"}));
    const SlideBurnSettings& b = m_frame->GetProject()->BurnSettings();
    EXPECT_EQ(b.output[3], 1u);
    EXPECT_EQ(b.image, "Z:\\out\\DVD.iso");
    EXPECT_EQ(b.discName, "SUMMER");
    EXPECT_TRUE(m_frame->GetProject()->IsModified());

    // Through the project file and back into a new page.
    const std::string path = m_dir.file("p.ssp");
    ASSERT_TRUE(m_frame->GetProject()->Save(path, nullptr));
    m_page->Shutdown();
    m_page = nullptr;
    SlideProject reopened;
    ASSERT_TRUE(reopened.Load(path, nullptr));
    EXPECT_TRUE(reopened.BurnSettings() == b);
    m_frame->GetProject()->New();
    ASSERT_TRUE(m_frame->GetProject()->Load(path, nullptr));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(::IsDlgButtonChecked(Page(), kMakeImage), BST_CHECKED);
    EXPECT_EQ(Text(Page(), kImagePath), "Z:\\out\\DVD.iso");
    EXPECT_TRUE(m_page->SaveIfIdle());
}

TEST_F(BurnPage, RefreshTakesTheHostsNameOrMakesOneAndReadsSizesOnce) {
    ASSERT_NE(Open(), nullptr);
    m_host->log.clear();
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_TRUE(std::regex_match(Text(Page(), kOutputName), std::regex("PDVD_\\d{6}_\\d{4}")))
        << Text(Page(), kOutputName);
    EXPECT_TRUE(Logged(m_host->log, "GetSizes"));
    m_host->log.clear();
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_FALSE(Logged(m_host->log, "GetSizes"));  // the first time only
    m_host->rebuildRule = 1;
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_TRUE(Logged(m_host->log, "GetSizes"));  // unless the host says so

    // The host's own name, and the Video CD prefix once it has none again.
    ASSERT_TRUE(m_frame->GetProject()->SetName("HOLIDAY"));
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_EQ(Text(Page(), kOutputName), "HOLIDAY");
    ASSERT_TRUE(m_frame->GetProject()->SetName(""));
    ASSERT_TRUE(m_frame->GetProject()->SetKind(SlideProject::kVcd));
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_EQ(Text(Page(), kOutputName).substr(0, 5), "PVCD_");

    // Without shows nothing may be changed; with one the outputs may.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Page(), kMakeImage)));
    ASSERT_TRUE(m_frame->GetProject()->AddShow("One"));
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Page(), kMakeImage)));
    m_host->failItemCount = TRUE;
    EXPECT_FALSE(m_page->Refresh());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Page(), kMakeImage)));  // controls keep their enabling
}

TEST_F(BurnPage, PageTypeLoadAndReload) {
    ASSERT_TRUE(m_frame->GetProject()->AddShow("One"));
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(m_page->Refresh());
    ::SetDlgItemTextA(Page(), kImagePath, "Z:\\keep\\Disc.iso");
    ASSERT_TRUE(m_page->SaveToProject());
    const std::string name = Text(Page(), kOutputName);

    // Another what: no control changes, the sizes are read again.
    m_host->log.clear();
    m_sizes.work = 5000000000ULL;
    m_page->SetPageType(2, 0);
    EXPECT_TRUE(Logged(m_host->log, "GetSizes"));
    EXPECT_EQ(Text(Page(), kImagePath), "Z:\\keep\\Disc.iso");
    EXPECT_EQ(Text(Page(), kOutputName), name);
    // The disc kind: the image takes the kind's file name.
    m_page->SetPageType(1, SlideProject::kVcd);
    EXPECT_EQ(Text(Page(), kImagePath), "Z:\\keep\\VideoCD.ixb");

    // The project's record 4 and its work folder, whose drive the meter
    // shows at once when the detail view is on.
    m_host->log.clear();
    ASSERT_TRUE(m_frame->GetProject()->SetWorkFolder("Z:\\tmp\\work"));
    m_page->LoadFromProject();
    EXPECT_TRUE(Logged(m_host->log, "ExchangeRecord 4 1"));
    EXPECT_TRUE(Logged(m_host->log, "GetWorkPath"));
    EXPECT_TRUE(Logged(m_host->log, "GetSizes"));
    EXPECT_EQ(Text(Page(), kMeterDrive0), "(Z:)");
    // The work space plus the DVD folder (which is off) on Z:.
    EXPECT_EQ(Text(Page(), kMeterRequired0), "7.45 GB");

    // Record 1 again and the image name of the project's kind (SVCD now).
    ASSERT_TRUE(m_frame->GetProject()->SetKind(SlideProject::kSvcd));
    m_host->log.clear();
    m_page->ReloadSettings();
    EXPECT_EQ(Matching(m_host->log, "ExchangeRecord"), (std::vector<std::string>{"ExchangeRecord 1 1"}));
    EXPECT_EQ(Text(Page(), kImagePath), "Z:\\keep\\SuperVideoCD.ixb");
    m_host->log.clear();
    ASSERT_TRUE(m_page->Refresh());
    EXPECT_TRUE(Logged(m_host->log, "GetSizes"));  // read again after a reload

    // The hard-disk total of an SVCD: the work space and the image unless
    // the image is an output of its own.
    EXPECT_EQ(Text(Page(), kMeterRequired0), "6.52 GB");
    ::SendMessage(::GetDlgItem(Page(), kMakeImage), BM_CLICK, 0, 0);
    ASSERT_EQ(::IsDlgButtonChecked(Page(), kMakeImage), BST_CHECKED);
    m_page->SetPageType(2, 0);
    EXPECT_EQ(Text(Page(), kMeterRequired0), "4.66 GB");
    EXPECT_EQ(Text(Page(), kMeterCaption0), "Required/Available hard disk space:");
    EXPECT_FALSE(Text(Page(), kMeterAvailable0).empty());
    for (const std::string& fault : testkit::DialogLayoutFaults(Page())) ADD_FAILURE() << fault;
}

TEST_F(BurnPage, EngineEventsGoToTheReceiverWithTheRecordingSettings) {
    ASSERT_NE(Open(), nullptr);
    IBurnEngineSink* sink = dynamic_cast<IBurnEngineSink*>(m_page);
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->Ready());
    m_host->log.clear();
    EXPECT_TRUE(sink->OnEngineEvent(7, 8, 9));
    EXPECT_EQ(m_host->log, (std::vector<std::string>{"OnBurnEvent 7 8 9"}));
    // The program's own receiver feeds the burn view's status line.
    m_frame->GetPageHost()->OnBurnEvent(3, 40, 0, nullptr, 0, 0);
    char status[200] = "";
    ::GetDlgItemTextA(m_frame->GetBurnView()->GetSafeHwnd(), IDC_BURN_STATUS, status, sizeof status);
    EXPECT_STREQ(status, "Disc engine: event 3 (40, 0)");
    m_page->Shutdown();

    // Without a receiver nothing is forwarded.
    m_page = Open(m_host.get(), nullptr);
    ASSERT_NE(m_page, nullptr);
    sink = dynamic_cast<IBurnEngineSink*>(m_page);
    m_host->log.clear();
    EXPECT_TRUE(sink->OnEngineEvent(1, 2, 3));
    EXPECT_TRUE(m_host->log.empty());
}

TEST(BurnPageRecords, ByteByByte) {
    SlideProject project;
    SlideBurnSettings b;
    for (int i = 0; i < 11; ++i) b.engine[i] = 0x10 + i;
    for (int i = 0; i < 6; ++i) b.recording[i] = 0x20 + i;
    for (int i = 0; i < 4; ++i) b.output[i] = 0x30 + i;
    for (int i = 0; i < 10; ++i) b.project[i] = 0x40 + i;
    b.recorder = 0x1234;
    b.speed = 0x5678;
    b.copies = 99;
    b.text1 = "one";
    b.text2 = "two";
    b.folder = "Z:\\f";
    b.image = "Z:\\i.iso";
    b.discName = "NAME";
    b.projectText = "text";
    ASSERT_TRUE(project.SetBurnSettings(b));
    CBurnPageHost host(&project, nullptr);

    auto dword = [](const void* record, int offset) { return *(const DWORD*)((const BYTE*)record + offset); };
    auto string = [](const void* record, int offset) {
        return std::string((LPCTSTR) * (const CString*)((const BYTE*)record + offset));
    };
    CEngineOptionSet engine;
    ASSERT_TRUE(host.ExchangeRecord(0, &engine, TRUE, 0));
    CEngineOptionSet fresh;
    EXPECT_EQ(*(void**)&engine, *(void**)&fresh);  // the table pointer stays
    for (int i = 0; i < 11; ++i) EXPECT_EQ(dword(&engine, 4 + 4 * i), 0x10u + i) << i;
    EXPECT_EQ(engine.dwEject, 0x11u);        // option 18 second
    EXPECT_EQ(engine.dwLeaveOpenSupported, 0x18u);  // support of 17 ninth

    CRecordSettings recording;
    ASSERT_TRUE(host.ExchangeRecord(1, &recording, TRUE, 0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dword(&recording, 4 + 4 * i), 0x20u + i) << i;
    EXPECT_EQ(string(&recording, 28), "one");
    EXPECT_EQ(string(&recording, 32), "two");

    COutputSettings output;
    EXPECT_EQ(std::string(output.strFolder), "C:\\");  // as new
    ASSERT_TRUE(host.ExchangeRecord(2, &output, TRUE, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dword(&output, 4 + 4 * i), 0x30u + i) << i;
    EXPECT_EQ(string(&output, 20), "Z:\\f");
    EXPECT_EQ(string(&output, 24), "Z:\\i.iso");

    CDiscSettings disc;
    EXPECT_EQ(disc.dwCopies, 1u);
    ASSERT_TRUE(host.ExchangeRecord(3, &disc, TRUE, 0));
    const BYTE* bytes = (const BYTE*)&disc;
    EXPECT_EQ(std::vector<BYTE>(bytes + 4, bytes + 12), (std::vector<BYTE>{0x34, 0x12, 0x78, 0x56, 99, 0, 0, 0}));
    EXPECT_EQ(string(&disc, 12), "NAME");

    CProjectSettings settings;
    ASSERT_TRUE(host.ExchangeRecord(4, &settings, TRUE, 0));
    EXPECT_EQ(string(&settings, 4), "text");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dword(&settings, 8 + 4 * i), 0x40u + i) << i;
    EXPECT_EQ(settings.dwValues[CProjectSettings::kContentMode], 0x43u);

    // Written back whole, through the records the page would hand over.
    disc.dwCopies = 3;
    disc.strName = "OTHER";
    ASSERT_TRUE(host.ExchangeRecord(3, &disc, FALSE, 0));
    EXPECT_EQ(project.BurnSettings().copies, 3u);
    EXPECT_EQ(project.BurnSettings().discName, "OTHER");
    EXPECT_FALSE(host.ExchangeRecord(5, &disc, TRUE, 0));
    EXPECT_FALSE(host.ExchangeRecord(3, nullptr, TRUE, 0));
}

TEST(BurnPageHostSlots, AnswerFromTheProject) {
    SlideProject project;
    ASSERT_TRUE(project.AddShow("A"));
    ASSERT_TRUE(project.AddShow("B"));
    ASSERT_TRUE(project.SetTv(1));
    CBurnPageHost host(&project, nullptr);
    int value = -1;
    EXPECT_TRUE(host.GetItemCount(&value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(host.GetDiscKind(&value, 0));
    EXPECT_EQ(value, BURNPAGE_DVD);
    EXPECT_TRUE(host.GetChangeMark(&value, 0));
    EXPECT_EQ(value, project.ChangeMark());
    JOB_ENGINE_RECORD record;
    EXPECT_EQ(host.GetEngineRecord(&record), &record);
    EXPECT_EQ(record.dwTvSystem, 1u);
    // The drive veto by a setting, "E:" packed into 32 bits.
    host.refusedDrives = "e";
    EXPECT_TRUE(host.IsDriveRefused('E' | (':' << 8)));
    EXPECT_FALSE(host.IsDriveRefused('F' | (':' << 8)));
    // Saving first, when told to: refused with reason 4 while unsaved.
    int stop = 1, reason = 0;
    EXPECT_TRUE(host.PrepareOutput(&stop, FALSE, &reason));
    EXPECT_EQ(stop, 0);
    host.refuseUnsaved = TRUE;
    EXPECT_FALSE(host.PrepareOutput(&stop, TRUE, &reason));
    EXPECT_EQ(reason, BURNPAGE_REFUSED_SAVE);
    // Busy locks edits (the frame listens).
    BOOL busy = FALSE;
    host.onBusy = [&](BOOL b) { busy = b; };
    host.SetBusy(1, 0);
    EXPECT_TRUE(busy && host.IsBusy());
    host.SetBusy(0, 0);
    EXPECT_FALSE(busy);
    // Sizes only when the estimate has them.
    ULONGLONG size = 0;
    CString text;
    EXPECT_FALSE(host.GetSizeValue(3, &size, &text, 0));
    host.getSizes = [](JOB_PROJECT_SIZES* s) {
        *s = {1048576, 2, 3, 4};
        return TRUE;
    };
    EXPECT_TRUE(host.GetSizeValue(3, &size, &text, 0));
    EXPECT_EQ(size, 1048576u);
    EXPECT_EQ(std::string(text), "1.0 MB");
    EXPECT_TRUE(host.GetSizeValue(4, &value, nullptr, 0));
    EXPECT_EQ(value, 2);
}

}  // namespace
