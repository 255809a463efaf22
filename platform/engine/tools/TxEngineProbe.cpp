// TxEngineProbe: acts on the engine's world from a process of its own, so
// that tests can see two programs share one recorder.  The exit code is the
// answer (an HRESULT, or the disc flags for "flags").
//
//   TxEngineProbe flags <letter>
//   TxEngineProbe erase <letter>
//   TxEngineProbe eject <letter>
//   TxEngineProbe hold <letter> <event> <ms>   lock, signal <event>, wait for
//                                              <event>-release or ms, unlock
//   TxEngineProbe busy <letter>                the device controller's
//                                              TestAndSetBusy (the job ends
//                                              with the process)

#include <engine/BurnEngineInterfaces.h>

#include "FindDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

BOOL CALLBACK findLetter(const _deviceinfotag* record, long, long context) {
    auto* wanted = reinterpret_cast<_deviceinfotag*>(context);
    if (record->nAddress1 != wanted->nAddress1) return TRUE;
    *wanted = *record;
    return FALSE;
}

// Takes the recorder for a job of this process.
DWORD takeBusy(char letter) {
    IBurnDeviceCtrl* ctrl = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_BurnDeviceCtrl, nullptr, CLSCTX_INPROC_SERVER, IID_IBurnDeviceCtrl,
                                  (void**)&ctrl);
    if (FAILED(hr)) return (DWORD)hr;
    _deviceinfotag wanted = {};
    wanted.nAddress1 = letter;
    int count = 0;
    hr = ctrl->EnumDevice(findLetter, BURN_RECORDERS_DVD, &count, (long)&wanted);
    if (SUCCEEDED(hr)) hr = ctrl->SetActiveDevice(wanted.nAddress1, wanted.nAddress2);
    IBurnDeviceBusy* busy = nullptr;
    if (SUCCEEDED(hr)) hr = ctrl->QueryInterface(IID_IBurnDeviceBusy, (void**)&busy);
    if (SUCCEEDED(hr)) {
        hr = busy->TestAndSetBusy();
        busy->Release();
    }
    ctrl->Release();
    return (DWORD)hr;
}

DWORD run(int argc, char** argv) {
    if (argc < 3) return (DWORD)E_INVALIDARG;
    std::string command = argv[1];
    char letter = (char)toupper((unsigned char)argv[2][0]);
    if (command == "busy") return takeBusy(letter);
    IEngineDevice* device = nullptr;
    HRESULT hr = findDevice(letter, &device);
    if (FAILED(hr)) return (DWORD)hr;
    DWORD result = (DWORD)E_INVALIDARG;
    if (command == "flags") {
        DWORD flags = 0;
        device->GetDiscFlags(&flags, nullptr);
        result = flags;
    } else if (command == "erase") {
        result = (DWORD)device->Erase(0, nullptr);
    } else if (command == "eject") {
        IEngineDeviceControl* control = nullptr;
        if (SUCCEEDED(device->QueryInterface(IID_IEngineDeviceControl, (void**)&control))) {
            result = (DWORD)control->SetTray(1);
            control->Release();
        }
    } else if (command == "hold" && argc >= 5) {
        IEngineDeviceLock* lock = nullptr;
        if (SUCCEEDED(device->QueryInterface(IID_IEngineDeviceLock, (void**)&lock))) {
            result = (DWORD)lock->Lock();
            HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
            if (ready) {
                SetEvent(ready);
                CloseHandle(ready);
            }
            std::string releaseName = std::string(argv[3]) + "-release";
            HANDLE release = CreateEventA(nullptr, TRUE, FALSE, releaseName.c_str());
            WaitForSingleObject(release, (DWORD)std::atoi(argv[4]));
            CloseHandle(release);
            lock->Unlock();
            lock->Release();
        }
    }
    device->Release();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    DWORD result = run(argc, argv);
    std::printf("0x%08lX\n", (unsigned long)result);
    CoUninitialize();
    return (int)result;
}
