// Times a burn of one image file through the burn manager (CXBurnFactory::
// BurnEx with an image source) beside the engine's own image burner, each to
// a blank disc of its own recorder of the world TXENGINE_WORLD names.
// Usage: BurnBench image.iso burnManagerDrive engineDrive order
// (order "ab": the burn manager first).

#include <burnmanager/BurnManager.h>

#include <cstdio>
#include <cstring>

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

HRESULT ThroughBurnManager(const char* image, char drive, double* seconds) {
    CBurnDevUIParam options;
    CBurnCallback callback;  // no window: nothing is posted
    CBurningDeviceMgr recorders;
    CXBurnFactory factory;
    HRESULT hr = recorders.SetActiveDevice(0, (DWORD)drive);
    CDiscImageSource source;
    if (SUCCEEDED(hr)) hr = source.SetFilename(image);
    if (FAILED(hr)) return hr;
    _burndiscinfo_tag info = {};
    info.pSource = &source;
    info.pOptions = &options;
    info.pCallback = &callback;
    info.pRecorders = &recorders;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    hr = factory.BurnEx(&info);
    QueryPerformanceCounter(&end);
    *seconds = Seconds(start, end);
    return hr;
}

HRESULT ThroughEngine(const char* image, char drive, double* seconds) {
    IEngineDeviceManager* manager = NULL;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, NULL, CLSCTX_INPROC_SERVER, IID_IEngineDeviceManager,
                                  (void**)&manager);
    if (FAILED(hr)) return hr;
    int count = 0;
    manager->GetDeviceCount(&count);
    IUnknown* device = NULL;
    for (int i = 0; i < count && !device; ++i) {
        char* name = NULL;
        if (SUCCEEDED(manager->GetDeviceName(i, &name)) && name && name[1] == drive) manager->GetDevice(i, &device);
    }
    manager->Release();
    if (!device) return E_INVALIDARG;
    IEngineDeviceControl* control = NULL;
    IEngineImageBurner* burner = NULL;
    device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    hr = CoCreateInstance(CLSID_EngineDeviceClient, NULL, CLSCTX_INPROC_SERVER, IID_IEngineImageBurner,
                          (void**)&burner);
    if (SUCCEEDED(hr) && control) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        hr = burner->Burn(image, control, NULL, 0, 0);
        QueryPerformanceCounter(&end);
        *seconds = Seconds(start, end);
    }
    if (burner) burner->Release();
    if (control) control->Release();
    device->Release();
    return hr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: BurnBench image.iso burnManagerDrive engineDrive ab|ba\n");
        return 2;
    }
    CoInitialize(NULL);
    double manager = 0, engine = 0;
    HRESULT a, b;
    if (strcmp(argv[4], "ba") == 0) {
        b = ThroughEngine(argv[1], argv[3][0], &engine);
        a = ThroughBurnManager(argv[1], argv[2][0], &manager);
    } else {
        a = ThroughBurnManager(argv[1], argv[2][0], &manager);
        b = ThroughEngine(argv[1], argv[3][0], &engine);
    }
    printf("burn manager %.2f s (0x%08lX)   engine %.2f s (0x%08lX)   ratio %.3f\n", manager, (unsigned long)a,
           engine, (unsigned long)b, engine > 0 ? manager / engine : 0.0);
    CoUninitialize();
    return FAILED(a) || FAILED(b) ? 1 : 0;
}
