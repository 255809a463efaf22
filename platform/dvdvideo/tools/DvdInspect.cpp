// DvdInspect: reads a DVD-Video back the way a player does and says what
// does not land where its tables say.  The exit code is the number of
// problems found (or a failure HRESULT).
//
//   DvdInspect folder <VIDEO_TS folder>
//   DvdInspect image <image file or disc content file>
//
// An image is followed from the sector where its file system puts
// VIDEO_TS.IFO: every address the tables give counts from there.

#include <discfs/ImageReader.h>
#include <dvdvideo/DvdInspect.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring wide(const char* s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
    return w;
}

// The image's sectors from VIDEO_TS.IFO on.
class ImageSectors : public dvdvideo::DvdSectors {
public:
    HRESULT open(const std::wstring& path) {
        HRESULT hr = m_source.open(path);
        discfs::Layout layout;
        uint32_t next = 0;
        if (SUCCEEDED(hr)) hr = discfs::ImportSession(m_source, 0, &layout, &next);
        if (FAILED(hr)) return hr;
        discfs::Node* dir = layout.root->findChild(L"VIDEO_TS");
        discfs::Node* ifo = dir ? dir->findChild(L"VIDEO_TS.IFO") : nullptr;
        if (!ifo || ifo->prior.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        m_start = ifo->prior[0].lba;
        return S_OK;
    }
    HRESULT read(uint32_t sector, uint32_t count, uint8_t* out) override {
        return m_source.read(m_start + sector, count, out);
    }
    uint32_t start() const { return m_start; }

private:
    discfs::FileBlockSource m_source;
    uint32_t m_start = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: DvdInspect folder <VIDEO_TS folder> | image <file>\n");
        return 2;
    }
    std::unique_ptr<dvdvideo::DvdSectors> disc;
    HRESULT hr;
    if (!strcmp(argv[1], "folder")) {
        hr = dvdvideo::FolderSectors(wide(argv[2]), &disc);
    } else {
        std::unique_ptr<ImageSectors> image(new ImageSectors());
        hr = image->open(wide(argv[2]));
        if (SUCCEEDED(hr)) printf("VIDEO_TS.IFO at sector %u\n", image->start());
        disc = std::move(image);
    }
    dvdvideo::DvdReport r;
    if (SUCCEEDED(hr)) hr = dvdvideo::InspectDvd(*disc, &r);
    if (FAILED(hr)) {
        fprintf(stderr, "DvdInspect: cannot read %s: 0x%08lX\n", argv[2], (unsigned long)hr);
        return (int)hr;
    }
    printf("titles %d, title sets %d, chapters %d, cells %d, units %d\n", r.titles, r.titleSets, r.chapters, r.cells,
           r.vobus);
    printf("menu pages %d, menu units %d, buttons", r.menuPages, r.menuVobus);
    for (int b : r.buttons) printf(" %d", b);
    printf("\n");
    for (const std::string& p : r.problems) printf("problem: %s\n", p.c_str());
    return (int)r.problems.size();
}
