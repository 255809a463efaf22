/*
 * Finds engine objects by drive letter, starts helper programs and records progress for the
 * engine's tests. A recorder client is reached by way of its device: the device is looked up among
 * the manager's names, its control interface is bound, and the client is queried from the result.
 * Lookups that fail give an empty pointer, which callers must expect.
 */
#include "EngineTestSupport.h"

namespace enginetest {

Ptr<IEngineDevice> deviceFor(char letter) {
    Ptr<IEngineDevice> device;
    auto manager = create<IEngineDeviceManager>(CLSID_EngineDeviceManager, IID_IEngineDeviceManager);
    if (!manager) return device;
    int count = 0;
    manager->GetDeviceCount(&count);
    for (int i = 0; i < count; ++i) {
        char* name = nullptr;
        // A usable name starts with '<' and the drive letter, so "<E" matches 'E'.
        if (manager->GetDeviceName(i, &name) != S_OK || name[0] != '<' || name[1] != letter) continue;
        Ptr<IUnknown> unk;
        if (SUCCEEDED(manager->GetDevice(i, unk.out()))) device = query<IEngineDevice>(unk.get(), IID_IEngineDevice);
    }
    return device;
}

Ptr<IEngineRecorderClient> clientFor(char letter) {
    Ptr<IEngineRecorderClient> client;
    auto device = deviceFor(letter);
    auto binder = create<IEngineDeviceClient>(CLSID_EngineDeviceClient, IID_IEngineDeviceClient);
    auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
    Ptr<IUnknown> bound;
    if (binder && control && SUCCEEDED(binder->Bind(control.get(), bound.out())))
        client = query<IEngineRecorderClient>(bound.get(), IID_IEngineRecorderClient);
    return client;
}

// Runs the engine's probe program beside this test with arguments; its exit
// code is its answer.
DWORD runProbe(const std::string& args, HANDLE* process) { return runBeside("TxEngineProbe.exe", args, process); }

DWORD runBeside(const char* program, const std::string& args, HANDLE* process) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    dir = dir.substr(0, dir.find_last_of('\\'));
    std::string cmd = "\"" + dir + "\\" + program + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // 0xFFFFFFFF stands for a program that could not be started. The command line is passed as a
    // writable buffer, as CreateProcess asks for.
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 0xFFFFFFFF;
    CloseHandle(pi.hThread);
    // The caller now owns the process handle and must close it; the 0 returned is not an exit
    // code.
    if (process) {
        *process = pi.hProcess;
        return 0;
    }
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return code;
}

HRESULT STDMETHODCALLTYPE ProgressSink::QueryInterface(REFIID riid, void** ppv) {
    // Hands out the pointer without counting it: AddRef and Release are fixed, so the sink lives
    // as long as the test's own variable.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngineProgressEvents2)) {
        *ppv = this;
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The percent is recorded before the cancel decision, so the one that triggers it is in the list
// too. With m_cancelAt at 30, 29 goes on and 30 cancels; 0 never cancels.
HRESULT STDMETHODCALLTYPE ProgressSink::OnProgress(int percent, BOOL* cancel) {
    percents.push_back(percent);
    *cancel = (m_cancelAt > 0 && percent >= m_cancelAt) ? TRUE : FALSE;
    return S_OK;
}

}  // namespace enginetest
