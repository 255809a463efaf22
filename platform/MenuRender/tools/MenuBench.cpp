// Times the menu renderer and the conversion manager's check (bench.sh runs
// it): a still page drawn with its thumbnails and texts, beside the
// engine's audio-DVD menu page; a motion page drawn over a new background
// frame with new thumbnails each frame, in frames per second; and the
// conversion check of a file.
//   MenuBench <templates folder> [file to check]

#include <AvConvert.h>
#include <MenuRender.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "../../engine/src/AudioDvdMenu.h"

namespace {

// Milliseconds from the performance counter. Only differences between two calls mean anything; the
// multiplication is done in double so that fractions are kept.
double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart * 1000.0 / f.QuadPart;
}

// A 24-bit packed DIB of a colour ramp, w x h, changing with `phase`.
std::vector<uint8_t> Ramp(int w, int h, int phase) {
    // Rows are rounded up to four bytes, as a DIB requires. Widths 320 and 720 give 960 and 2160,
    // which need no padding.
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * h);
    BITMAPINFOHEADER* bi = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    bi->biSize = sizeof *bi;
    bi->biWidth = w;
    bi->biHeight = h;
    bi->biPlanes = 1;
    bi->biBitCount = 24;
    uint8_t* bits = dib.data() + sizeof *bi;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = bits + stride * y + 3 * x;
            // Bytes are in the order blue, green, red. Adding the phase may pass 255, and the cast
            // then wraps it round, which shifts the ramp and gives every frame different pixels.
            p[0] = (uint8_t)(x * 255 / w + phase);
            p[1] = (uint8_t)(y * 255 / h);
            p[2] = (uint8_t)(phase * 3);
        }
    return dib;
}

// Answers the renderer's requests with made-up content. The types are those of the eight
// numbering, where 1 is the thumbnail and 3 the text, so it has to be used with a manager created
// that way.
struct Answers {
    int phase = 0;
    // Owns the picture handed out last. The next thumbnail request replaces it, so a pointer given
    // out earlier is valid only until then.
    std::vector<uint8_t> thumbnail;
    // The out argument carries an address as a number, and its meaning depends on the type: a
    // place for a DIB pointer for type 1, a CString for type 3. The context is the object given to
    // SetCallback.
    static int Call(int type, unsigned long index, unsigned long out, void* context) {
        Answers* a = static_cast<Answers*>(context);
        if (type == 1) {
            // Each item is shifted by 20 so the thumbnails on one page differ. Making the ramp is
            // part of the time measured.
            a->thumbnail = Ramp(320, 240, a->phase + (int)index * 20);
            *reinterpret_cast<BITMAPINFOHEADER**>(out) = reinterpret_cast<BITMAPINFOHEADER*>(a->thumbnail.data());
            return 1;
        }
        if (type == 3) {
            char text[32];
            snprintf(text, sizeof text, "Title %lu", index + 1);
            *reinterpret_cast<CString*>(out) = text;
            return 1;
        }
        // Zero leaves the request to the template's default.
        return 0;
    }
};

}  // namespace

// Each measurement has its own block, so its manager and buffers are gone before the next one
// starts. The exit code is 2 for wrong usage and 1 when a template or the engine's menu fails.
int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: MenuBench <templates folder> [file to check]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int rounds = 20;

    // A still main menu page of six titles with thumbnails, NTSC DVD.
    {
        Answers answers;
        CMenuMgr mgr(MENUMGR_CALLBACKS_EIGHT);
        mgr.SetCallback(&Answers::Call, &answers);
        // The clock starts before the template is loaded, so the first figure includes reading it,
        // while the later ones cover only drawing.
        double t0 = Now();
        if (!mgr.SetTemplate(0, (folder + "\\Midnight.qfo").c_str(), MENU_KIND_DVD_NTSC, 6, "Holiday by the Sea", 1)) {
            fprintf(stderr, "%s\n", (LPCSTR)mgr.GetLastError());
            return 1;
        }
        CMenuRender* r = mgr.GetMenuRenderPtr(0);
        BITMAPINFOHEADER* image = nullptr;
        r->fnSetMenuPage(0, 1, 0);
        r->fnGetMenuImage(&image, 1);
        BITMAPINFOHEADER* hl = nullptr;
        r->fnGetHighlightImage(&hl);
        const double first = Now() - t0;
        t0 = Now();
        for (int i = 0; i < rounds; ++i) {
            // A new phase changes the thumbnails, so every round has new pictures to scale.
            answers.phase = i;
            r->fnSetMenuPage(0, 1, 0);
            r->fnGetMenuImage(&image, 1);
            r->fnGetHighlightImage(&hl);
        }
        printf("still page, MenuRender (720x480, 6 thumbnails, highlight): first %.1f ms, then %.1f ms a page\n", first,
               (Now() - t0) / rounds);
    }

    // The engine's audio-DVD menu of six titles, NTSC.
    {
        // The titles keep pointers to elements of this vector, so it is created at full size and
        // must not grow afterwards.
        std::vector<AUDIO_DVD_TRACK> tracks(6);
        std::memset(tracks.data(), 0, tracks.size() * sizeof(AUDIO_DVD_TRACK));
        std::vector<AUDIO_DVD_TITLE> titles(6);
        std::memset(titles.data(), 0, titles.size() * sizeof(AUDIO_DVD_TITLE));
        for (int i = 0; i < 6; ++i) {
            snprintf(tracks[i].szTitle, sizeof tracks[i].szTitle, "Track 1 of title %d", i + 1);
            tracks[i].dwSeconds = 180;
            titles[i].nTracks = 1;
            titles[i].pTracks = &tracks[i];
        }
        AUDIO_DVD_MENU menu;
        // Fields that are not set below stay zero.
        std::memset(&menu, 0, sizeof menu);
        menu.nTitles = 6;
        menu.pTitles = titles.data();
        strcpy(menu.szFontName, "Arial");
        menu.nFontSize = 28;
        menu.crTextForeNormal = 0xFFFFFF;
        menu.crTextBackNormal = 0x402010;
        menu.crTextForeHighlight = 0x00FFFF;
        menu.crTextBackHighlight = 0x800000;
        menu.crBackground = 0x402010;
        menu.nSafeAreaPercentage = 90;
        menu.nTextAlignment = 1;
        const dvdvideo::TvFormat fmt = dvdvideo::FormatOf(dvdvideo::TvSystem::Ntsc);
        double t0 = Now();
        for (int i = 0; i < rounds; ++i) {
            // Created anew in each round, so building and releasing the result is counted in the
            // time.
            dvdvideo::MenuInput pages;
            if (FAILED(txengine::RenderMenu(menu, fmt, &pages))) {
                fprintf(stderr, "the engine's menu cannot be drawn\n");
                return 1;
            }
        }
        printf("still page, the engine's audio-DVD menu (720x480, 6 titles): %.1f ms a page\n", (Now() - t0) / rounds);
    }

    // A motion page: every frame a new background frame and new thumbnails.
    {
        Answers answers;
        CMenuMgr mgr(MENUMGR_CALLBACKS_EIGHT);
        mgr.SetCallback(&Answers::Call, &answers);
        if (!mgr.SetTemplate(0, (folder + "\\Filmstrip.qfo").c_str(), MENU_KIND_DVD_NTSC, 4, "Moving", 1)) {
            fprintf(stderr, "%s\n", (LPCSTR)mgr.GetLastError());
            return 1;
        }
        CMenuRender* r = mgr.GetMenuRenderPtr(0);
        const DWORD frames = AvcMotionMenuFrames(5, 29970);
        double t0 = Now();
        // The background goes in first and its output pointer is null, so the page is fetched
        // once, by GetMenuImage. The local buffer has to outlive that call, which it does because
        // both are in the same turn.
        for (DWORD f = 0; f < frames; ++f) {
            answers.phase = (int)f;
            // Filling this 720x480 ramp happens inside the timed loop, so the frame rate includes
            // the cost of making the test pictures.
            std::vector<uint8_t> background = Ramp(720, 480, (int)f);
            BITMAPINFOHEADER* image = nullptr;
            mgr.SetMenuPage(0, 0, 0, 0);
            r->fnSetBackgroundImageBuffer(0, reinterpret_cast<BITMAPINFOHEADER*>(background.data()), nullptr);
            mgr.GetMenuImage(0, &image, 1);
        }
        // For example, 300 frames in 5000 ms give 60 frames a second, about 2.00 times real time.
        const double ms = Now() - t0;
        printf("motion page, MenuRender (720x480, 4 thumbnails): %lu frames in %.0f ms, %.1f frames/s "
               "(%.2f x real time at 29.97)\n",
               (unsigned long)frames, ms, frames * 1000.0 / ms, frames * 1000.0 / ms / 29.97);
    }

    // The conversion check of a file.
    if (argc > 2) {
        // The profile is set before the check is asked for.
        CReuseMgr mgr;
        mgr.fnSetProfile(2, 1, AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX, 0);
        DWORD flags = 0;
        double t0 = Now();
        // The sign of the answer selects the text printed next: above zero the reason for
        // converting, below zero the last error, and zero means the file is taken as it is. The
        // answer is printed only and does not change the exit code.
        long r = mgr.fnIsVideoNeedConvert(argv[2], 0, 0, nullptr, &flags, AVC_MODE_KEEP_COMPLIANT, 0);
        printf("conversion check of %s: %.0f ms, answer %ld (%s)\n", argv[2], Now() - t0, r,
               r > 0 ? (LPCSTR)mgr.fnGetLastCheckReason() : r < 0 ? (LPCSTR)mgr.fnGetLastError() : "taken as it is");
    }
    return 0;
}
