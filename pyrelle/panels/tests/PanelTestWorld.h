#pragma once
// The panels' tests over virtual recorders: a fresh world, the program's
// device list built over it, an application object for the current
// recorder, and the texts and templates of PyrelleRes.dll as the program
// has them.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <testkit/EngineWorld.h>
#include <testkit/UiAnswers.h>

#include "DeviceList.h"
#include "KVSApp.h"

class PanelTestWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char path[MAX_PATH];
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        strcpy(strrchr(path, '\\') + 1, "PyrelleRes.dll");
        static HMODULE resources = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        AfxSetResourceHandle(resources);
    }
    void SetUp() override { m_app.m_hInstance = GetModuleHandleA(nullptr); }
    void TearDown() override {
        theDeviceList.Release();
        m_world.reset();
    }

    static testkit::RecorderSetup Drive(testkit::RecorderSetup r, const char* medium, const char* state = "blank") {
        r.medium = medium;
        r.state = state;
        if (std::string(state) != "blank" && std::string(medium) != "none") {
            r.used = 50000;
            r.sessions = 1;
            r.tracks = 1;
            r.fileSystem = "iso9660";
        }
        return r;
    }

    // Writes a new world of these recorders and builds the device list.
    void World(const std::vector<testkit::RecorderSetup>& recorders, int current = 0) {
        theDeviceList.Release();
        m_world.reset();
        m_world.reset(new testkit::EngineWorld());
        for (const auto& r : recorders) m_world->add(r);
        m_world->write();
        ASSERT_EQ(S_OK, theDeviceList.Rebuild());
        m_app.m_nRecorder = current;
    }
    testkit::EngineWorld& CurrentWorld() { return *m_world; }

public:
    static std::string Text(CWnd* dlg, int id) {
        char text[256] = "";
        ::GetDlgItemTextA(dlg->GetSafeHwnd(), id, text, sizeof text);
        return text;
    }
    static bool Enabled(CWnd* dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg->GetSafeHwnd(), id)) != 0; }
    static bool Visible(CWnd* dlg, int id) { return ::IsWindowVisible(::GetDlgItem(dlg->GetSafeHwnd(), id)) != 0; }
    static bool Checked(CWnd* dlg, int id) { return ::IsDlgButtonChecked(dlg->GetSafeHwnd(), id) == BST_CHECKED; }

protected:
    CKVSApp m_app;
    testkit::UiAnswers m_ui;

private:
    std::unique_ptr<testkit::EngineWorld> m_world;
};
