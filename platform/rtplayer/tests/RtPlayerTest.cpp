// The runtime player on DVD folders made by the suite's DVD-Video core and
// by the distribution's authoring tool: titles in order, chapter and title
// keys, pause, the picture it shows, and the titles it cannot play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dvdvideo/DvdProject.h>
#include <dvdvideo/DvdTables.h>
#include <testkit/EnvPath.h>
#include <testkit/TempDir.h>

#include "PlayerRun.h"

namespace {

std::wstring wide(const std::string& s) {
    wchar_t w[MAX_PATH * 2];
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w, MAX_PATH * 2);
    return w;
}

std::string dvds() { return testkit::windowsPathFromEnv("RTPLAYER_DVDS"); }

// A binary PPM (P6, 8 bits) as 0xRRGGBB, rows from the top.
bool readPpm(const std::string& path, int* w, int* h, std::vector<uint32_t>* pixels) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    int most = 0;
    bool ok = fscanf(f, "P6 %d %d %d", w, h, &most) == 3 && most == 255 && fgetc(f) != EOF;
    std::vector<unsigned char> rgb(ok ? (size_t)*w * *h * 3 : 0);
    ok = ok && fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    fclose(f);
    pixels->resize(rgb.size() / 3);
    for (size_t i = 0; i < pixels->size(); ++i)
        (*pixels)[i] = (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return ok;
}

// PSNR of a shown picture against a reference scaled (bilinear) to its size.
double psnrScaled(const std::vector<uint32_t>& shown, int w, int h, const std::vector<uint32_t>& ref, int rw, int rh) {
    double se = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = (x + 0.5) * rw / w - 0.5, fy = (y + 0.5) * rh / h - 0.5;
            int x0 = fx < 0 ? 0 : (int)fx, y0 = fy < 0 ? 0 : (int)fy;
            int x1 = x0 + 1 < rw ? x0 + 1 : x0, y1 = y0 + 1 < rh ? y0 + 1 : y0;
            double ax = fx - x0 < 0 ? 0 : fx - x0, ay = fy - y0 < 0 ? 0 : fy - y0;
            for (int c = 0; c < 3; ++c) {
                auto v = [&](int xx, int yy) { return (double)(ref[(size_t)yy * rw + xx] >> (16 - 8 * c) & 255); };
                double r = (v(x0, y0) * (1 - ax) + v(x1, y0) * ax) * (1 - ay) + (v(x0, y1) * (1 - ax) + v(x1, y1) * ax) * ay;
                double d = (double)(shown[(size_t)y * w + x] >> (16 - 8 * c) & 255) - r;
                se += d * d;
            }
        }
    double mse = se / ((double)w * h * 3);
    return mse == 0 ? 99 : 10 * log10(255.0 * 255.0 / mse);
}

// Frames of the DVD-Video core's titles: a smooth pattern that moves.
class Moving : public dvdvideo::PictureSource {
public:
    explicit Moving(int shade) : m_shade(shade) {}
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        pixels->resize(720 * 576);
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 720; ++x) {
                uint32_t r = (uint32_t)(128 + 100 * sin((x + index * 8) / 60.0));
                uint32_t g = (uint32_t)(128 + 90 * cos((y + m_shade) / 45.0));
                (*pixels)[(size_t)y * 720 + x] = r << 16 | g << 8 | (uint32_t)m_shade;
            }
        return S_OK;
    }

private:
    int m_shade;
};

class Tone : public dvdvideo::PcmSource {
public:
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        int16_t* s = (int16_t*)buffer;
        for (uint32_t i = 0; i < len / 4; ++i, ++m_n) s[2 * i] = s[2 * i + 1] = (int16_t)(8000 * sin(m_n * 0.0576));
        *got = len / 4 * 4;
        return S_OK;
    }

private:
    uint64_t m_n = 0;
};

// Sector `n` of a title set's VOBs (its first file) into s.
bool readSector(const std::string& vob, uint32_t n, unsigned char* s) {
    FILE* f = fopen(vob.c_str(), "rb");
    if (!f) return false;
    bool ok = _fseeki64(f, (long long)n * 2048, SEEK_SET) == 0 && fread(s, 2048, 1, f) == 1;
    fclose(f);
    return ok;
}

// The player's picture on the screen is ffmpeg's picture of frame n of the
// title set, at the stream's 4:3.  Read until the player's window lies above
// the other test programs' windows there (name: the last read saved, when
// it is not).
void ExpectOnScreen(const PlayerRun& player, int n, const char* name) {
    char file[64];
    snprintf(file, sizeof file, "\\frame_%04d.ppm", n);
    int rw = 0, rh = 0;
    std::vector<uint32_t> ref;
    ASSERT_TRUE(readPpm(dvds() + file, &rw, &rh, &ref)) << file;
    double psnr = 0;
    PlayerRun::Picture shown;
    std::string why;
    bool seen = player.pictureOnScreen(
        [&](const PlayerRun::Picture& p) {
            psnr = psnrScaled(p.pixels, p.width, p.height, ref, rw, rh);
            return psnr >= 30.0;
        },
        20000, name, &shown, &why);
    ASSERT_GT(shown.width, 100);
    EXPECT_NEAR((double)shown.width / shown.height, 4.0 / 3.0, 0.02) << "shown at the stream's 4:3";
    EXPECT_TRUE(seen) << file << " against the screen: " << psnr << " dB\n" << why;
}

// A white window of this program over another's, shown after it.
class WhiteCover {
public:
    explicit WhiteCover(HWND under) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "RtPlayerTestCover";
        RegisterClassA(&wc);
        RECT r;
        GetWindowRect(under, &r);
        m_hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
        ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(m_hwnd);
        testkit::Pump(300);
    }
    ~WhiteCover() { DestroyWindow(m_hwnd); }

private:
    HWND m_hwnd;
};

uint32_t rd32(const unsigned char* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

}  // namespace

class RtPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        if (dvds().empty()) GTEST_SKIP() << "RTPLAYER_DVDS is not set";
    }
};

TEST_F(RtPlayer, TablesGiveTitlesChaptersAndCellsThatBeginAtNavigationPacks) {
    dvdvideo::DvdTables tables;
    std::string problem;
    std::vector<std::string> problems;
    ASSERT_EQ(S_OK, dvdvideo::ReadDvdTables(wide(dvds() + "\\two"), &tables, &problem, &problems)) << problem;
    ASSERT_EQ(2u, tables.titles.size());
    std::string vob = dvds() + "\\two\\VIDEO_TS\\VTS_01_1.VOB";
    uint32_t next = 0;
    const uint32_t lengths[] = {4000, 3000};
    for (int t = 0; t < 2; ++t) {
        const dvdvideo::DvdTitleInfo& title = tables.titles[t];
        EXPECT_EQ("", problems[t]);
        EXPECT_EQ(1, title.titleSet);
        EXPECT_EQ(t + 1, title.vtsTitle);
        EXPECT_TRUE(title.pal);
        EXPECT_FALSE(title.wide);
        EXPECT_EQ(dvdvideo::DvdSound::Mpeg1, title.sound);
        ASSERT_EQ(2u, title.chapterCells.size());
        EXPECT_EQ(0, title.chapterCells[0]);
        uint32_t ms = 0;
        for (const dvdvideo::DvdCellInfo& cell : title.cells) {
            // Cells follow each other, and each begins with a navigation
            // pack that gives its own sector.
            EXPECT_EQ(next, cell.firstSector);
            unsigned char s[2048];
            ASSERT_TRUE(readSector(vob, cell.firstSector, s));
            EXPECT_EQ(0x1BBu, rd32(s + 14));
            EXPECT_EQ(cell.firstSector, rd32(s + 1031 + 4));
            next = cell.lastSector + 1;
            ms += cell.milliseconds;
        }
        EXPECT_NEAR(lengths[t], ms, 120);
    }
    FILE* f = fopen(vob.c_str(), "rb");
    ASSERT_TRUE(f);
    _fseeki64(f, 0, SEEK_END);
    EXPECT_EQ((long long)next * 2048, _ftelli64(f));
    fclose(f);
}

TEST_F(RtPlayer, DamagedTablesAreNamedNotFollowed) {
    testkit::TempDir dir;
    std::string src = dvds() + "\\two\\VIDEO_TS\\";
    std::string ts = dir.makeDir("VIDEO_TS") + "\\";
    for (const char* name : {"VIDEO_TS.IFO", "VTS_01_0.IFO"}) ASSERT_TRUE(CopyFileA((src + name).c_str(), (ts + name).c_str(), FALSE));
    // The title set's IFO cut to its first sector: its tables are gone.
    std::string vts = testkit::readFile(ts + "VTS_01_0.IFO");
    dir.writeFile("VIDEO_TS\\VTS_01_0.IFO", vts.substr(0, 2048));
    dvdvideo::DvdTables tables;
    std::string problem;
    std::vector<std::string> problems;
    ASSERT_EQ(S_OK, dvdvideo::ReadDvdTables(wide(dir.path()), &tables, &problem, &problems));
    ASSERT_EQ(2u, tables.titles.size());
    for (int t = 0; t < 2; ++t) {
        EXPECT_NE("", problems[t]);
        EXPECT_TRUE(tables.titles[t].cells.empty());
    }
    // The manager's IFO cut short, or missing.
    std::string vmg = testkit::readFile(ts + "VIDEO_TS.IFO");
    dir.writeFile("VIDEO_TS\\VIDEO_TS.IFO", vmg.substr(0, 2048));
    EXPECT_TRUE(FAILED(dvdvideo::ReadDvdTables(wide(dir.path()), &tables, &problem)));
    EXPECT_NE("", problem);
    DeleteFileA((ts + "VIDEO_TS.IFO").c_str());
    EXPECT_TRUE(FAILED(dvdvideo::ReadDvdTables(wide(dir.path()), &tables, &problem)));
}

TEST_F(RtPlayer, PlaysTheTitlesOfAnAuthoredFolderInOrder) {
    PlayerRun player;
    ASSERT_TRUE(player.start(dvds() + "\\two"));
    EXPECT_EQ(2, player.state(RTPLAYER_TITLES));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FRAME, 1, 10000, true));
    EXPECT_EQ(1, player.state(RTPLAYER_TITLE));
    EXPECT_EQ(RTPLAYER_NOTICE_NONE, player.state(RTPLAYER_NOTICE));
    player.screenshot("rtplayer-playing");
    ASSERT_TRUE(player.waitFor(RTPLAYER_CHAPTER, 2, 10000));
    ASSERT_TRUE(player.waitFor(RTPLAYER_TITLE, 2, 10000));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FINISHED, 1, 10000));
    // Frames were shown all along the 7 s: most of the 175 on an idle
    // machine, fewer on one loaded by a parallel test run (30 seen), where
    // the player passes over more of them to keep time.
    EXPECT_GT(player.state(RTPLAYER_SHOWN), 20) << player.state(RTPLAYER_DROPPED) << " passed over";
    player.screenshot("rtplayer-finished");
    EXPECT_EQ(0, player.close());
}

TEST_F(RtPlayer, KeysMoveByChapterAndTitleAndPausedPictureIsTheChaptersFirstFrame) {
    PlayerRun player;
    ASSERT_TRUE(player.start(dvds() + "\\two"));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FRAME, 0, 10000, true));
    player.press(VK_SPACE);
    ASSERT_TRUE(player.waitFor(RTPLAYER_PAUSED, 1, 5000));
    // Back to the first title's start, paused: on a loaded machine the
    // player may be in the second chapter, or title, by the time it pauses.
    player.press(VK_PRIOR);
    ASSERT_TRUE(testkit::PumpUntil(
        [&] { return player.state(RTPLAYER_TITLE) == 1 && player.state(RTPLAYER_FRAME) == 0; }, 5000));
    EXPECT_EQ(1, player.state(RTPLAYER_PAUSED));
    player.press(VK_RIGHT);
    ASSERT_TRUE(player.waitFor(RTPLAYER_CHAPTER, 2, 5000));
    LRESULT frame = player.state(RTPLAYER_FRAME);
    testkit::Pump(600);
    EXPECT_EQ(frame, player.state(RTPLAYER_FRAME)) << "paused, the picture stays";
    EXPECT_EQ(1, player.state(RTPLAYER_PAUSED));
    EXPECT_GE(frame, 40) << "the second chapter begins about 2 s in";
    player.screenshot("rtplayer-paused");

    // The first title begins the title set's VOBs: its frame is ffmpeg's
    // (there is one for each group start, where a chapter begins).
    ExpectOnScreen(player, (int)frame, "rtplayer-chapter-2-read");
    EXPECT_EQ(frame, player.state(RTPLAYER_FRAME));

    player.press(VK_LEFT);
    ASSERT_TRUE(player.waitFor(RTPLAYER_FRAME, 0, 5000));
    EXPECT_EQ(1, player.state(RTPLAYER_CHAPTER));
    {
        // A window shown later by another program lies over the player's.
        WhiteCover cover(player.hwnd());
        ExpectOnScreen(player, 0, "rtplayer-chapter-1-read");
    }
    player.press(VK_NEXT);
    ASSERT_TRUE(player.waitFor(RTPLAYER_TITLE, 2, 5000));
    EXPECT_EQ(1, player.state(RTPLAYER_CHAPTER));
    player.press(VK_PRIOR);
    ASSERT_TRUE(player.waitFor(RTPLAYER_TITLE, 1, 5000));
    // Played again, the position runs on.
    player.press(VK_SPACE);
    ASSERT_TRUE(player.waitFor(RTPLAYER_PAUSED, 0, 5000));
    ASSERT_TRUE(player.waitFor(RTPLAYER_POSITION, 500, 5000, true));
    EXPECT_EQ(0, player.close());
}

TEST_F(RtPlayer, PlaysAFolderOfTheSuitesDvdVideoCore) {
    testkit::TempDir dir;
    Moving first(40), second(200);
    Tone tone1, tone2;
    dvdvideo::DvdProject project;
    for (Moving* pictures : {&first, &second}) {
        dvdvideo::DiscTitle t;
        t.kind = dvdvideo::DiscTitle::Kind::Frames;
        t.pictures = pictures;
        t.frameCount = 60;
        t.chapterFrames = {0, 30};
        t.pcm = pictures == &first ? (dvdvideo::PcmSource*)&tone1 : &tone2;
        t.samples = 60 * 48000 / 25;
        t.afterPlay = dvdvideo::AfterPlay::NextTitle;
        project.titles.push_back(t);
    }
    std::string problem;
    ASSERT_EQ(S_OK, dvdvideo::WriteDvd(wide(dir.path()), project, [](uint64_t, uint64_t) { return true; }, &problem))
        << problem;
    dvdvideo::DvdTables tables;
    ASSERT_EQ(S_OK, dvdvideo::ReadDvdTables(wide(dir.path()), &tables, &problem));
    ASSERT_EQ(2u, tables.titles.size());
    EXPECT_EQ(dvdvideo::DvdSound::Lpcm, tables.titles[0].sound);
    EXPECT_EQ(2u, tables.titles[1].chapterCells.size());

    PlayerRun player;
    ASSERT_TRUE(player.start(dir.path()));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FRAME, 0, 10000, true));
    EXPECT_EQ(1, player.state(RTPLAYER_TITLE));
    EXPECT_EQ(RTPLAYER_NOTICE_NONE, player.state(RTPLAYER_NOTICE)) << player.notice();
    player.press(VK_RIGHT);
    ASSERT_TRUE(player.waitFor(RTPLAYER_CHAPTER, 2, 5000));
    ASSERT_TRUE(player.waitFor(RTPLAYER_TITLE, 2, 10000));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FINISHED, 1, 10000));
    EXPECT_EQ(0, player.close());
}

TEST_F(RtPlayer, NamesATitleWithAc3SoundAndPassesOverADamagedOne) {
    PlayerRun player;
    ASSERT_TRUE(player.start(dvds() + "\\odd"));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FRAME, 0, 10000, true));
    EXPECT_EQ(1, player.state(RTPLAYER_TITLE));
    EXPECT_EQ(RTPLAYER_NOTICE_NO_SOUND, player.state(RTPLAYER_NOTICE));
    EXPECT_NE(std::string::npos, player.notice().find("AC3")) << player.notice();
    player.screenshot("rtplayer-ac3");
    ASSERT_TRUE(player.waitFor(RTPLAYER_NOTICE, RTPLAYER_NOTICE_UNPLAYABLE, 10000));
    EXPECT_EQ(2, player.state(RTPLAYER_TITLE));
    EXPECT_EQ(0, player.notice().find("Title 2 cannot be played")) << player.notice();
    EXPECT_EQ(-1, player.state(RTPLAYER_FRAME)) << "nothing is shown of it";
    player.screenshot("rtplayer-unplayable");
    ASSERT_TRUE(player.waitFor(RTPLAYER_TITLE, 3, 10000));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FRAME, 0, 10000, true));
    EXPECT_EQ(RTPLAYER_NOTICE_NONE, player.state(RTPLAYER_NOTICE));
    ASSERT_TRUE(player.waitFor(RTPLAYER_FINISHED, 1, 10000));
    EXPECT_EQ(0, player.close());
}
