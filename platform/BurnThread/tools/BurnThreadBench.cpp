// BurnThreadBench: times the authoring face's CreateDVD on a project of
// titles copied from one compliant stream, each with a chapter menu, to a
// DVD folder (tools/bench.sh runs it beside dvdauthor and a plain copy).
//
//   BurnThreadBench <stream.mpg> <titles> <chapter every n frames> <work folder> <DVD folder>
//
// Prints the seconds CreateDVD took; the exit code is its HRESULT.

#include <burnthread/BurnThread.h>

#include <AvConvert.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A still page of the menu size with a light box per button, and its
// highlight (the boxes' frames).
void WritePage(const std::string& page, const std::string& highlight, const std::vector<RECT>& buttons) {
    // Both sizes are relied on below: rows are written without padding, which works because 720 *
    // 3 = 2160 and 720 are multiples of 4. Another width may need padded rows.
    const int w = 720, h = 576;
    auto write = [&](const std::string& path, int bits, const std::vector<BYTE>& rows) {
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER bh = {};
        bh.biSize = sizeof bh;
        bh.biWidth = w;
        bh.biHeight = h;
        bh.biPlanes = 1;
        bh.biBitCount = (WORD)bits;
        bh.biClrUsed = bits == 8 ? 4 : 0;
        RGBQUAD palette[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {128, 128, 128, 0}, {64, 64, 64, 0}};
        fh.bfType = 0x4D42;
        // The palette of 4 entries moves the 8-bit pixels from offset 54 to 70, and biClrUsed has
        // to agree with that count.
        fh.bfOffBits = sizeof fh + sizeof bh + (bits == 8 ? sizeof palette : 0);
        fh.bfSize = fh.bfOffBits + (DWORD)rows.size();
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&bh, sizeof bh, 1, f);
        if (bits == 8) fwrite(palette, sizeof palette, 1, f);
        fwrite(rows.data(), 1, rows.size(), f);
        fclose(f);
    };
    std::vector<BYTE> rgb((size_t)w * 3 * h), hl((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 0 is background, 1 the inside of a box and 2 its 3-pixel frame. The loop does not
            // stop at a hit, so where boxes overlap the later one wins.
            int in = 0;
            for (const RECT& r : buttons)
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    in = (x < r.left + 3 || x >= r.right - 3 || y < r.top + 3 || y >= r.bottom - 3) ? 2 : 1;
            // Rows are stored bottom-up, so y = 0 lands in row 575.
            BYTE* p = &rgb[(size_t)(h - 1 - y) * w * 3 + 3 * x];
            p[0] = in ? 230 : 90, p[1] = in ? 230 : 40, p[2] = in ? 230 : 30;
            hl[(size_t)(h - 1 - y) * w + x] = in == 2 ? 1 : 0;
        }
    write(page, 24, rgb);
    write(highlight, 8, hl);
}

class BenchBuilder : public CuBurnThreadBase {
public:
    long GetRomData(ILdvdFileFolder*, unsigned long, unsigned long) override { return S_OK; }
    void UpdateBuildType() override { m_nBuildType = 2; }
    void fnUpdateCaptureToDiscInfo() override {}

    // Needs m_pMenuPlayList to be set already, since the finished page is hung there. Track 0
    // makes the main menu, and higher tracks make the chapter page of that title.
    void AddMenuPage(const std::string& work, int track, int buttons) {
        CMenuPlayList* page = new CMenuPlayList();
        page->fnSetMenuPage(track, 0);
        page->fnSetMainMenu(track == 0);
        std::vector<RECT> rects;
        // Boxes fill rows of four: b = 5 is column 1 of row 1, giving left 210, top 180, right 350
        // and bottom 270. Four rows fit the page height of 576, so at most 16 buttons; the calls
        // in main stay at or below 12.
        for (int b = 0; b < buttons; ++b)
            rects.push_back({(LONG)(40 + (b % 4) * 170), (LONG)(60 + (b / 4) * 120), (LONG)(180 + (b % 4) * 170),
                             (LONG)(150 + (b / 4) * 120)});
        char name[64];
        // The track number keeps the files of different pages apart: track 7 gives
        // ~Menu007-000.bmp.
        sprintf(name, "\\~Menu%03d-000.bmp", track);
        const std::string image = work + name;
        sprintf(name, "\\~MenuHL%03d-000.bmp", track);
        const std::string highlight = work + name;
        WritePage(image, highlight, rects);
        page->fnSetMenuImageFileName(image.c_str());
        page->fnSetMenuHLImageFileName(highlight.c_str());
        PLAYLIST_HLCOLOR selected = {RGB(255, 255, 0), 15}, activated = {RGB(255, 0, 0), 15};
        for (int type = 1; type <= 3; ++type) page->fnSetHLColor(type, selected, activated);
        page->fnAddToPlayList(m_pMenuPlayList);
        for (int b = 0; b < buttons; ++b) {
            CBtnPlayList* button = new CBtnPlayList();
            // On a chapter page the last button gets type 4: with 9 buttons, 0 to 7 are type 1 and
            // 8 is type 4. On the main page they are all type 1.
            button->fnSetType(track && b == buttons - 1 ? 4 : 1);
            button->fnSetRect(rects[(size_t)b]);
            button->fnAddToPlayList(page);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: BurnThreadBench <stream> <titles> <chapter frames> <work> <folder>\n");
        return 2;
    }
    CoInitialize(nullptr);
    const std::string stream = argv[1], work = argv[4], folder = argv[5];
    const int titles = atoi(argv[2]);
    const DWORD every = (DWORD)atoi(argv[3]);
    HRESULT hr;
    double seconds = 0;
    {
        // The builder lives in an inner block so that its destructor runs before CoUninitialize.
        BenchBuilder builder;
        burnthread_options::IBurnUIParamSetting* o = builder.GetBurnUIparamSetting();
        o->SetDiscFormat(DISC_DVD);
        o->SetRecordToDisc(FALSE);
        o->SetBuildImage(FALSE);
        o->SetBuildVOBFolder(TRUE);
        o->SetVOBFolderPath(folder.c_str());
        gfnOutAdvFace(o)->SetWorkingFolder(work.c_str());
        builder.m_nTVSystem = 1;
        // As the authoring library's builder sets it: compliant sources are
        // taken as they are.
        builder.m_pReuseMgr->fnSetWorkingDirectory(work.c_str());
        builder.m_pReuseMgr->fnSetProfile(2, 1, AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX, 2);
        builder.m_pFirstPlayPlayList = new CPlayListComposite();
        builder.m_pTitlePlayList = new CPlayListComposite();
        builder.m_pMenuPlayList = new CPlayListComposite();
        // Declared outside the loop because the menu pages below need the count. Every title gets
        // the same chapters, so the last title's count fits them all.
        int chapters = 0;
        for (int t = 0; t < titles; ++t) {
            CVideoPlayList* list = new CVideoPlayList(1, 0);
            list->fnAddElement(stream.c_str(), 0, 0, 0, 0, "");
            list->fnAddToPlayList(builder.m_pTitlePlayList);
            // Chapters every `every` frames of a 6-minute title.
            chapters = 0;
            // 9000 is 6 minutes at 25 frames a second. An interval of 1500 gives 6 chapters, from
            // 0 to 7500, while 500 stops at the limit of 8. That limit also ends the loop when the
            // interval is 0.
            for (DWORD at = 0; at < 9000 && chapters < 8; at += every)
                (new CChapterItem(at, at, ++chapters))->fnAddToPlayList(list);
        }
        // The main menu shows at most 12 titles, though each title still gets its chapter page,
        // with one button more than it has chapters.
        builder.AddMenuPage(work, 0, titles < 12 ? titles : 12);
        for (int t = 1; t <= titles; ++t) builder.AddMenuPage(work, t, chapters + 1);
        LARGE_INTEGER t0, t1, f;
        QueryPerformanceFrequency(&f);
        // The clock starts after the lists and menu bitmaps are made, so their cost is not in the
        // result.
        QueryPerformanceCounter(&t0);
        hr = builder.CreateDVD(nullptr, 0, 0);
        QueryPerformanceCounter(&t1);
        seconds = double(t1.QuadPart - t0.QuadPart) / f.QuadPart;
    }
    CoUninitialize();
    // Standard output carries only the number, even after a failure; the error code goes to
    // standard error, so a script can read the time directly.
    printf("%.2f\n", seconds);
    if (FAILED(hr)) fprintf(stderr, "BurnThreadBench: 0x%08lX\n", (unsigned long)hr);
    return (int)hr;
}
