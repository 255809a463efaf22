// Times a burn of one image file to the blank disc of a recorder of the
// world TXENGINE_WORLD names: through the burn manager (CXBurnFactory::
// BurnEx with an image source) or through the engine's own image burner.
// Usage: BurnBench image.iso drive manager|engine
// One side per run, so that a script keeps one disc's content at a time.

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
    const bool manager = argc == 4 && strcmp(argv[3], "manager") == 0;
    if (argc != 4 || (!manager && strcmp(argv[3], "engine") != 0)) {
        fprintf(stderr, "usage: BurnBench image.iso drive manager|engine\n");
        return 2;
    }
    CoInitialize(NULL);
    double seconds = 0;
    const HRESULT hr = manager ? ThroughBurnManager(argv[1], argv[2][0], &seconds)
                               : ThroughEngine(argv[1], argv[2][0], &seconds);
    printf("%s %.2f s (0x%08lX)\n", argv[3], seconds, (unsigned long)hr);
    CoUninitialize();
    return FAILED(hr) ? 1 : 0;
}
