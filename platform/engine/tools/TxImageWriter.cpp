// TxImageWriter: builds a disc layout from a folder of the hard disk through
// the engine's COM objects and writes it, so that a script can read the
// result back with other tools.  The exit code is the HRESULT.
//
//   TxImageWriter image <folder> <image file> <file-system code> [label]
//   TxImageWriter disc <letter> <folder> <file-system code> open|close
//   TxImageWriter bench <folder> <image file>
//
// Every file and folder below <folder> goes to the layout's root.  "disc"
// binds the recorder (keeping the files of a disc that holds data) and
// writes the next session, leaving the disc appendable ("open") or closed.
// "bench" writes an ISO 9660 + Joliet image and prints the seconds taken to
// build the layout and to write it, and the process's peak memory.

#include <engine/EngineInterfaces.h>
#include <psapi.h>

#include "FindDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Adds what a disk folder holds to a layout folder.
HRESULT addContents(ILayoutFolder* folder, const std::string& path) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT hr = S_OK;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        std::string full = path + "\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            hr = folder->AddDiskFolder(full.c_str(), 0, 0, 0, 0, 0, 0);
        else
            hr = folder->AddFile(full.c_str(), nullptr, nullptr, nullptr, nullptr);
    } while (SUCCEEDED(hr) && FindNextFileA(h, &fd));
    FindClose(h);
    return hr;
}

HRESULT fill(IEngineDiscImageBase* image, const char* folder, const char* code, const char* label) {
    ILayoutFolder* root = nullptr;
    HRESULT hr = image->SetFlags((DWORD)strtoul(code, nullptr, 0));
    if (SUCCEEDED(hr) && label) hr = image->SetVolumeLabel(label);
    if (SUCCEEDED(hr)) hr = image->GetRoot(&root);
    if (SUCCEEDED(hr)) hr = addContents(root, folder);
    if (root) root->Release();
    return hr;
}

double seconds(const LARGE_INTEGER& from) {
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    return double(now.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

HRESULT bench(const char* folder, const char* imagePath) {
    IFileDiscImage* image = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                  (void**)&image);
    if (FAILED(hr)) return hr;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    hr = image->Bind(nullptr);
    if (SUCCEEDED(hr)) hr = fill(image, folder, "1", "BENCH");
    double build = seconds(start);
    PROCESS_MEMORY_COUNTERS mem = {};
    mem.cb = sizeof mem;
    GetProcessMemoryInfo(GetCurrentProcess(), &mem, sizeof mem);
    SIZE_T layoutPeak = mem.PeakWorkingSetSize;
    QueryPerformanceCounter(&start);
    if (SUCCEEDED(hr)) hr = image->Write(0x20000000, 0, imagePath, nullptr, nullptr, nullptr);
    double write = seconds(start);
    GetProcessMemoryInfo(GetCurrentProcess(), &mem, sizeof mem);
    image->Release();
    std::printf("layout %.2f s, write %.2f s, peak memory after layout %lu MB, at the end %lu MB\n", build, write,
                (unsigned long)(layoutPeak >> 20), (unsigned long)(mem.PeakWorkingSetSize >> 20));
    return hr;
}

HRESULT run(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "bench") return bench(argv[2], argv[3]);
    if (argc < 5) return E_INVALIDARG;
    std::string command = argv[1];
    HRESULT hr;
    if (command == "image") {
        IFileDiscImage* image = nullptr;
        hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                              (void**)&image);
        if (FAILED(hr)) return hr;
        hr = image->Bind(nullptr);
        if (SUCCEEDED(hr)) hr = fill(image, argv[2], argv[4], argc > 5 ? argv[5] : nullptr);
        if (SUCCEEDED(hr)) hr = image->Write(0x20000000, 0, argv[3], nullptr, nullptr, nullptr);
        image->Release();
        return hr;
    }
    if (command == "disc" && argc > 5) {
        IEngineDevice* device = nullptr;
        hr = findDevice((char)toupper((unsigned char)argv[2][0]), &device);
        if (FAILED(hr)) return hr;
        IDeviceDiscImage* image = nullptr;
        hr = CoCreateInstance(CLSID_EngineDeviceDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IDeviceDiscImage,
                              (void**)&image);
        if (SUCCEEDED(hr)) hr = image->Bind(device);
        if (SUCCEEDED(hr)) hr = fill(image, argv[3], argv[4], nullptr);
        DWORD flags = ENGINE_WRITE_ALWAYS | (std::string(argv[5]) == "open" ? ENGINE_WRITE_KEEP_OPEN : 0);
        if (SUCCEEDED(hr)) hr = image->Write("", 0x20000001, 0, flags, nullptr, nullptr);
        if (image) image->Release();
        device->Release();
        return hr;
    }
    return E_INVALIDARG;
}

}  // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT hr = run(argc, argv);
    CoUninitialize();
    if (FAILED(hr)) std::fprintf(stderr, "TxImageWriter: 0x%08lX\n", (unsigned long)hr);
    return (int)hr;
}
