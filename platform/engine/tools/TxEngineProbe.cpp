// TxEngineProbe: acts on the engine's world from a process of its own, so
// that tests can see two programs share one recorder.  The exit code is the
// answer (an HRESULT, or the disc flags for "flags").
//
//   TxEngineProbe flags <letter>
//   TxEngineProbe erase <letter>
//   TxEngineProbe eject <letter>
//   TxEngineProbe hold <letter> <event> <ms>   lock, signal <event>, wait for
//                                              <event>-release or ms, unlock

#include <engine/EngineInterfaces.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HRESULT findDevice(char letter, IEngineDevice** device) {
    *device = nullptr;
    IEngineDeviceManager* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineDeviceManager, (void**)&manager);
    if (FAILED(hr)) return hr;
    int count = 0;
    manager->GetDeviceCount(&count);
    hr = E_INVALIDARG;
    for (int i = 0; i < count; ++i) {
        char* name = nullptr;
        if (manager->GetDeviceName(i, &name) != S_OK || !name || name[0] != '<' || name[1] != letter) continue;
        IUnknown* unk = nullptr;
        hr = manager->GetDevice(i, &unk);
        if (SUCCEEDED(hr)) {
            hr = unk->QueryInterface(IID_IEngineDevice, (void**)device);
            unk->Release();
        }
        break;
    }
    manager->Release();
    return hr;
}

DWORD run(int argc, char** argv) {
    if (argc < 3) return (DWORD)E_INVALIDARG;
    std::string command = argv[1];
    char letter = (char)toupper((unsigned char)argv[2][0]);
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
