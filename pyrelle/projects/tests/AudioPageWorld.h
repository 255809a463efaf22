#pragma once
// An audio page as the view shows it: the program's resources and skin, an
// application object with the audio state, a main window that keeps what
// the page tells the meter, and the document's entry list; plus WAV files
// made on the spot.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "AudioClientDlg.h"
#include "KVSApp.h"
#include "TrackEntryList.h"
#include "audioproj_ids.h"
#include "skinctl/SkinBitmap.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"
#include "../../panels/tests/PanelTestSupport.h"

namespace audio_test {

using panels_test::BinFolder;
using panels_test::Pump;

// A main window that remembers the last size the track list reported.
class MainWindow : public CWnd {
public:
    // Made once the application object knows its instance.
    void Open() {
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        CreateEx(0, cls, "Talix Ignita", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 520),
                 nullptr, 0);
    }
    ~MainWindow() override {
        if (m_hWnd) DestroyWindow();
    }
    long m_lastKB = -1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 0x108 && wParam == 3) m_lastKB = (long)lParam;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A 16-bit stereo WAV of the given length (44.1 kHz unless told).
inline std::string WriteWav(const testkit::TempDir& dir, const std::string& name, double seconds, int rate = 44100) {
    const int frames = (int)(seconds * rate + 0.5);
    return dir.writeFile(name, testkit::wavFileBytes(1, 2, 16, rate, testkit::toneFrames(rate, 2, frames, 440, 0.3)));
}

class AudioPageWorld {
public:
    explicit AudioPageWorld(int discKind = 0) : app(m_resources.app) {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        main.Open();
        app.m_nDiscKind = discKind;
        app.m_nRecorder = 0;
        app.m_bPcmDecoding = TRUE;
        app.m_pMainWnd = &main;
        app.InitVideoLibrary();
        page = new CAudioClientDlg(&main);
        page->Create(IDD_AUDIO_PAGE, &main);
        EXPECT_TRUE(page->m_hWnd != nullptr) << "the page's template";
        page->InitProject(0);
        page->AttachTrackList(&entries);
        CRect client;
        main.GetClientRect(&client);
        page->MoveWindow(client);
        page->ShowWindow(SW_SHOW);
    }
    ~AudioPageWorld() {
        app.StopPreview();
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
        app.m_pMainWnd = nullptr;
    }
    CTrackListCtrl& list() { return page->m_trackList; }
    TRACK_ENTRY Entry(int i) const {
        TRACK_ENTRY e;
        entries.GetAt(&e, i);
        return e;
    }
    // Adds files as the open dialog hands them over.
    void Add(const std::vector<std::string>& paths) {
        CStringArray array;
        for (const std::string& p : paths) array.Add(p.c_str());
        list().AddFileList(array);
    }
    // The titles of the rows, the entries and the records, each joined with
    // "|": the three lists must agree.
    std::string Titles(int which) {
        std::string out;
        const int n = which == 0 ? list().GetItemCount() : which == 1 ? entries.GetCount() : (int)list().m_records.GetSize();
        for (int i = 0; i < n; ++i) {
            if (i) out += "|";
            if (which == 0) {
                out += (LPCTSTR)list().GetItemText(i, 1);
            } else if (which == 1) {
                char text[600] = "";
                ::WideCharToMultiByte(CP_ACP, 0, Entry(i).wszTitle, -1, text, sizeof(text), nullptr, nullptr);
                out += text;
            } else {
                out += list().m_records[i].szTitle;
            }
        }
        return out;
    }
    // One string when the three lists agree, else a note of the difference.
    std::string Order() {
        const std::string rows = Titles(0), kept = Titles(1), records = Titles(2);
        if (rows != kept || rows != records) return "rows " + rows + " / entries " + kept + " / records " + records;
        return rows;
    }
    void Select(std::initializer_list<int> rows) {
        for (int i = 0; i < list().GetItemCount(); ++i) list().SetItemState(i, 0, LVIS_SELECTED);
        for (int r : rows) list().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }

private:
    panels_test::ProgramResources m_resources;

public:
    CKVSApp& app;
    MainWindow main;
    CTrackEntryList entries;
    CAudioClientDlg* page;
    testkit::TempDir dir;
};

}  // namespace audio_test
