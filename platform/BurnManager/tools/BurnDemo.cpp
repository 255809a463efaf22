// BurnDemo: what the burn manager shows, in a small window of its own, for a
// person to look at (tools/run.sh BurnDemo.exe <what>):
//   picker  the image picker of an image source (LoadDB)
//   folder  the folder picker of a folder source
//   about   the engine's about box (ShowAbout)
//   burn    a folder of a few MB burned to the first recorder with a blank
//           disc, drawn by the notify filter into a status text, a bar and
//           the time left; the job is paced (80 ms a percent) so that it can
//           be seen while it runs.  Stop cancels it.

#include <burnmanager/BurnManager.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

const int kStopId = 100;

// The callback of a burn a person watches: each percent takes a moment.
class PacedCallback : public CBurnCallback {
public:
    long STDMETHODCALLTYPE Progress(long percent, long* cancel) override {
        Sleep(80);
        return CBurnCallback::Progress(percent, cancel);
    }
};

struct Demo {
    HWND window = NULL, recorder = NULL, status = NULL, bar = NULL, remaining = NULL, stop = NULL;
    CBurnDevUIParam options;
    PacedCallback callback;
    CBurningDeviceMgr recorders;
    CXBurnFactory factory;
    CDirectBurnSource source;
    bool running = false;
};
Demo* g_demo = NULL;

HWND Control(HWND parent, const char* kind, const char* text, DWORD style, int x, int y, int w, int h, int id = 0) {
    HWND control = CreateWindowA(kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, (HMENU)(INT_PTR)id,
                                 GetModuleHandleA(NULL), NULL);
    SendMessageA(control, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
    return control;
}

LRESULT CALLBACK DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Demo* demo = g_demo;
    switch (message) {
    case BURN_WM_PROGRESS: {
        _cbnotify_tag notify = {};
        notify.hWnd = window;
        notify.pCallback = &demo->callback;
        notify.pRecorders = &demo->recorders;
        notify.pOptions = &demo->options;
        notify.hStatusText = demo->status;
        notify.hProgressBar = demo->bar;
        notify.hRemainingTime = demo->remaining;
        notify.nCode = (UINT)wParam;
        notify.lValue = (long)lParam;
        if (!demo->factory.OnCBNotifyFilter(&notify) && wParam == BURN_CODE_THREAD) {
            demo->running = lParam == 1;
            SetWindowTextA(demo->stop, demo->running ? "Stop" : "Close");
        }
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kStopId) {
            if (demo->running)
                demo->callback.SetUserAbort(1);
            else
                DestroyWindow(window);
        }
        return 0;
    case WM_CLOSE:
        if (!demo->running) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The first recorder the manager lists whose disc can take a burn.
int CALLBACK TakeBlankRecorder(_deviceinfotag* info, void* context) {
    Demo* demo = static_cast<Demo*>(context);
    if (FAILED(demo->recorders.SetActiveDevice(info->dwValue1, info->dwValue2))) return 0;
    if (demo->recorders.IsDiscPresent() && demo->recorders.IsBlankDisc()) {
        SetWindowTextA(demo->recorder, info->szName);
        return -1;  // found: the list ends here
    }
    return 0;
}

// A folder of a few files of some MB in the temporary folder.
std::string MakeFolder() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "BurnDemo";
    CreateDirectoryA(folder.c_str(), NULL);
    CreateDirectoryA((folder + "\\Photos").c_str(), NULL);
    std::string bytes(4 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (char)(i * 2654435761u >> 13);
    for (const char* name : {"\\Holiday.avi", "\\Photos\\Beach.jpg", "\\Photos\\Harbour.jpg"}) {
        HANDLE file = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        if (file != INVALID_HANDLE_VALUE) {
            WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
            CloseHandle(file);
        }
    }
    return folder;
}

void StartBurn(Demo& demo) {
    int count = 0;
    demo.recorders.EnumDevice(TakeBlankRecorder, BURN_ENUM_CD_WRITERS, &count, &demo);
    HRESULT hr = demo.recorders.IsBlankDisc() ? S_OK : BURN_E_NO_RECORDER;
    if (SUCCEEDED(hr)) hr = demo.source.SetFilename(MakeFolder().c_str());
    if (SUCCEEDED(hr)) {
        // The time left: the estimate of the write, as the phase of the
        // "Writing the disc" status.
        CEstBETime estimate(&demo.recorders, &demo.source, &demo.options);
        _idcount_tag writing = {BURN_STATUS_WRITING_DISC, 1};
        demo.factory.GetRMTMap()->AddItem(&writing, 1, 1, estimate.GetEstRemainBuringTime(), 1.0, 1, 0, 1);
        _burndiscinfo_tag info = {};
        info.pSource = &demo.source;
        info.pOptions = &demo.options;
        info.pCallback = &demo.callback;
        info.pRecorders = &demo.recorders;
        info.pFactory = &demo.factory;
        hr = demo.factory.Burn(&info);
    }
    if (FAILED(hr)) PostMessageA(demo.window, BURN_WM_PROGRESS, BURN_CODE_RESULT, hr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command, int) {
    const std::string what = command && *command ? command : "burn";
    CoInitialize(NULL);
    InitCommonControls();
    Demo demo;
    g_demo = &demo;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "BurnDemo";
    RegisterClassA(&wc);
    demo.window = CreateWindowA("BurnDemo", "Burn manager", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 60, 60, 460,
                                200, NULL, NULL, instance, NULL);
    Control(demo.window, "STATIC", "Recorder:", 0, 16, 16, 70, 18);
    demo.recorder = Control(demo.window, "STATIC", "", SS_ENDELLIPSIS, 90, 16, 340, 18);
    demo.status = Control(demo.window, "STATIC", "", SS_ENDELLIPSIS, 16, 44, 414, 18);
    demo.bar = Control(demo.window, PROGRESS_CLASSA, "", 0, 16, 68, 414, 18);
    Control(demo.window, "STATIC", "Time left:", 0, 16, 96, 70, 18);
    demo.remaining = Control(demo.window, "STATIC", "", 0, 90, 96, 120, 18);
    demo.stop = Control(demo.window, "BUTTON", "Close", BS_PUSHBUTTON, 340, 126, 90, 26, kStopId);
    demo.callback.Init(demo.window);
    ShowWindow(demo.window, SW_SHOW);
    UpdateWindow(demo.window);

    char path[MAX_PATH] = "";
    if (what == "picker") {
        CDiscImageSource image;
        image.LoadDB(demo.window, path, NULL);
    } else if (what == "folder") {
        demo.source.LoadDB(demo.window, path, NULL);
    } else if (what == "about") {
        demo.recorders.ShowAbout(demo.window);
    } else {
        StartBurn(demo);
    }
    if (what != "burn") DestroyWindow(demo.window);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (IsDialogMessageA(demo.window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    CoUninitialize();
    return 0;
}
