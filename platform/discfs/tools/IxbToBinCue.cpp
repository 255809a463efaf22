// Turns a disc image file (".ixb", ".ixa" or ".iso") into a BIN file and
// its CUE sheet, which CD tools read (bchunk, cdrdao, most disc drives'
// burning programs): IxbToBinCue <image> [<name>.cue]
// The pair goes beside the image under its name unless a cue path is given.
#include <discfs/BinCue.h>

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: IxbToBinCue <image.ixb> [<name>.cue]\n");
        return 1;
    }
    const std::wstring image = argv[1];
    std::wstring cue = argc == 3 ? std::wstring(argv[2]) : image;
    const size_t dot = cue.find_last_of(L'.');
    const size_t slash = cue.find_last_of(L"\\/");
    std::wstring base = (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) ? cue.substr(0, dot)
                                                                                                   : cue;
    const std::wstring bin = base + L".bin";
    cue = base + L".cue";
    const HRESULT hr = discfs::WriteBinCue(image, bin, cue);
    if (FAILED(hr)) {
        std::fprintf(stderr, "%ls cannot be converted (0x%08lX)\n", image.c_str(), (unsigned long)hr);
        return 2;
    }
    std::printf("%ls\n%ls\n", bin.c_str(), cue.c_str());
    return 0;
}
