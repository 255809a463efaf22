/*
 * Writes the DVD menu pages one after another into a single VOB file and collects in the
 * MenuLayout what the information file needs about them. For each page WriteMenuVob pairs a video
 * source, one still picture or motion frames fetched on demand, with a run-length coded overlay
 * and, where needed, music, and hands them to MuxTitle together with the button table. The overlay
 * itself is transparent; the highlight colours in the button table make a button visible. Palette,
 * overlay values and highlight words share one numbering, so they have to change together.
 */
#include "MenuVob.h"

#include <algorithm>
#include <memory>

#include "FrameGops.h"
#include "PackStreams.h"
#include "Packs.h"
#include "VobFiles.h"

namespace dvdvideo {

namespace {

// Run-length coding of one field's lines (every second line from first).
void encodeField(const std::vector<uint8_t>& px, int width, int height, int first, std::vector<uint8_t>& out) {
    int nibbles = 0;
    uint8_t acc = 0;
    auto nib = [&](int v) {
        acc = (uint8_t)((acc << 4) | (v & 15));
        if (++nibbles % 2 == 0) out.push_back(acc);
    };
    // Packs a run as count times four plus the value; the leading zero nibbles tell the decoder
    // how long the code is. A run of 20 pixels of value 1 gives 81, written as the three nibbles 0
    // 5 1.
    auto code = [&](int count, int value, bool toEnd) {
        int bits;
        uint32_t c;
        if (toEnd) { c = (uint32_t)value; bits = 16; }
        else if (count < 4) { c = (uint32_t)(count << 2 | value); bits = 4; }
        else if (count < 16) { c = (uint32_t)(count << 2 | value); bits = 8; }
        else if (count < 64) { c = (uint32_t)(count << 2 | value); bits = 12; }
        else { c = (uint32_t)(count << 2 | value); bits = 16; }
        for (int b = bits - 4; b >= 0; b -= 4) nib((int)(c >> b));
    };
    for (int y = first; y < height; y += 2) {
        const uint8_t* row = &px[(size_t)y * width];
        int x = 0;
        while (x < width) {
            int v = row[x] & 3, n = 1;
            while (x + n < width && (row[x + n] & 3) == v && n < 255) ++n;
            if (x + n == width) code(0, v, true);
            else code(n, v, false);
            x += n;
        }
        if (nibbles % 2) nib(0);  // each line ends on a byte
    }
}

// The sub-picture unit of a page: the overlay, shown at once and never
// removed, all of it transparent until a button is selected.
std::vector<uint8_t> buildSubpicture(const MenuPage& page, int width, int height) {
    // Four bytes are reserved for the unit's size and the offset of its control sequence, both
    // known only later. They make the first field start at offset 4, the value stored below.
    std::vector<uint8_t> spu(4, 0);
    encodeField(page.overlay, width, height, 0, spu);
    size_t bottom = spu.size();
    encodeField(page.overlay, width, height, 1, spu);
    if (spu.size() & 1) spu.push_back(0);
    size_t dcsq = spu.size();
    be16(&spu[2], (uint32_t)dcsq);
    uint8_t seq[] = {0, 0, 0, 0,                          // delay, next sequence (patched)
                     0x00,                                // forced start of display
                     0x03, 0x32, 0x10,                    // colours of values 3 2 1 0
                     0x04, 0x00, 0x00,                    // contrast: all transparent
                     0x05, 0, 0, 0, 0, 0, 0,              // display area (patched)
                     0x06, 0, 0, 0, 0,                    // field offsets (patched)
                     0xFF};
    // The sequence names itself as the next one, which marks it as the last.
    be16(seq + 2, (uint32_t)dcsq);
    seq[12] = 0;
    // Start and end are 12-bit values packed into three bytes. For a width of 720 the end is 719,
    // 0x2CF, so the bytes are 00 02 CF.
    seq[13] = (uint8_t)((width - 1) >> 8);
    seq[14] = (uint8_t)(width - 1);
    seq[15] = 0;
    seq[16] = (uint8_t)((height - 1) >> 8);
    seq[17] = (uint8_t)(height - 1);
    be16(seq + 19, 4);
    be16(seq + 21, (uint32_t)bottom);
    spu.insert(spu.end(), seq, seq + sizeof seq);
    be16(&spu[0], (uint32_t)spu.size());
    return spu;
}

// 0x00YYCrCb of a colour.
uint32_t ycrcb(uint32_t rgb) {
    double r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    auto c = [](double v) { return (uint32_t)std::clamp((int)(v + 0.5), 0, 255); };
    return c(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255) << 16 |
           c(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255) << 8 |
           c(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
}

// Packs one 18-byte entry: colour group and horizontal edges, vertical edges, four neighbours and
// the command. Edges have ten bits each. Left 100 and right 299 give 46 41 2B, where the top two
// bits choose colour group 1.
void putButton(uint8_t* p, const MenuButton& b, int up, int down, int left, int right, const Command& cmd) {
    uint32_t x = (1u << 22) | ((uint32_t)b.left << 12) | (uint32_t)b.right;
    uint32_t y = ((uint32_t)b.top << 12) | (uint32_t)b.bottom;
    p[0] = (uint8_t)(x >> 16); p[1] = (uint8_t)(x >> 8); p[2] = (uint8_t)x;
    p[3] = (uint8_t)(y >> 16); p[4] = (uint8_t)(y >> 8); p[5] = (uint8_t)y;
    p[6] = (uint8_t)up; p[7] = (uint8_t)down; p[8] = (uint8_t)left; p[9] = (uint8_t)right;
    std::copy(cmd.begin(), cmd.end(), p + 10);
}

// The highlight information of a page (navigation pack bytes 96 on): one
// group of buttons, selected and activated in the same colours.
std::vector<uint8_t> highlightOf(const MenuPagePlan& plan, bool still) {
    std::vector<uint8_t> h(142 - 96 + 36 * 18, 0);
    // Shifted back so that offsets can be written as positions in the navigation data; only 96 and
    // up lie inside the buffer. Bytes 96 to 101 stay zero here, and MuxTitle fills them in.
    uint8_t* pci = h.data() - 96;
    const std::vector<MenuButton>& buttons = plan.page->buttons;
    const int n = (int)std::min<size_t>(buttons.size(), 36);
    be32(pci + 102, 0xFFFFFFFF);
    be32(pci + 106, 0xFFFFFFFF);
    pci[110] = 0x10;  // one group of up to 36 buttons, 4:3
    pci[113] = (uint8_t)n;
    pci[114] = (uint8_t)n;
    // A still page selects its first button; a motion page keeps the
    // selection while it loops (its chain selects the first on entry).
    pci[116] = still && n ? 1 : 0;
    // Overlay values 3 to 0 in palette entries 3 to 0 when selected, 7 to 4
    // when activated, each with its contrast.
    const MenuInput& m = *plan.menu;
    auto contrasts = [](const uint8_t* k) {
        return (uint32_t)(k[3] & 15) << 12 | (uint32_t)(k[2] & 15) << 8 | (uint32_t)(k[1] & 15) << 4 | (k[0] & 15);
    };
    for (int c = 0; c < 3; ++c) {
        be32(pci + 118 + 8 * c, 0x32100000u | contrasts(m.contrast));
        be32(pci + 122 + 8 * c, 0x76540000u | contrasts(m.activatedSet ? m.activatedContrast : m.contrast));
    }
    for (int b = 0; b < n; ++b) {
        const MenuButton& btn = buttons[b];
        int i = b + 1;
        // Without given neighbours the buttons form a ring: of four, button 1 leads back to 4 and
        // 4 on to 1. A given -1 keeps the selection in place, and other numbers outside 1 to n
        // fall back to the ring.
        int prev = i > 1 ? i - 1 : n, next = i < n ? i + 1 : 1;
        auto to = [&](int given, int otherwise) { return given == -1 ? i : given >= 1 && given <= n ? given : otherwise; };
        putButton(pci + 142 + 18 * b, btn, to(btn.up, prev), to(btn.down, next), to(btn.toLeft, prev),
                  to(btn.toRight, next), b < (int)plan.commands.size() ? plan.commands[b] : Command{});
    }
    return h;
}

// A still page: its picture once, ending the sequence.
class StillPage : public GopSource {
public:
    StillPage(const TvFormat& fmt, const MenuPage& page) : m_format(fmt), m_page(page) {}
    HRESULT next(Gop* gop, bool* more) override {
        *more = !m_done;
        if (m_done) return S_OK;
        // MuxTitle asks for a second group right after the first; from here on the answer is that
        // there is none.
        m_done = true;
        if (m_page.pixels.size() != (size_t)m_format.width * m_format.height) return E_INVALIDARG;
        Gop g;
        mpegcodec::YuvPicture picture = mpegcodec::PictureFromRgb(m_page.pixels.data(), m_format.width, m_format.height);
        g.bytes = mpegcodec::StillEncoder(StillSettings(m_format), picture).firstFrame(0);
        std::vector<uint8_t> end = mpegcodec::StillEncoder::sequenceEnd();
        g.bytes.insert(g.bytes.end(), end.begin(), end.end());
        CodedPicture p;
        p.size = g.bytes.size();
        p.pts = 0;
        // Decoded one frame before it is shown; the time is negative until MuxTitle adds its base.
        p.dts = -(int64_t)m_format.frameTicks;
        g.pictures.push_back(p);
        g.end = m_format.frameTicks;
        g.cellStart = true;
        g.sequenceEnd = true;
        *gop = std::move(g);
        return S_OK;
    }

private:
    TvFormat m_format;
    const MenuPage& m_page;
    bool m_done = false;
};

// A motion page's frames, asked for one by one.
class MotionPictures : public PictureSource {
public:
    MotionPictures(MotionFrames* motion, int menu, int page) : m_motion(motion), m_menu(menu), m_page(page) {}
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        HRESULT hr = m_motion->frame(m_menu, m_page, (uint32_t)index, pixels);
        if (SUCCEEDED(hr)) hr = m_motion->frameDone(m_menu, m_page, (uint32_t)index);
        return hr;
    }

private:
    MotionFrames* m_motion;
    int m_menu, m_page;
};

}  // namespace

HRESULT WriteMenuVob(const std::wstring& path, const std::vector<MenuPagePlan>& pages, const MenuSettings& settings,
                     MenuLayout* layout) {
    VobFiles files;
    HRESULT hr = files.open(path, path, false);
    if (FAILED(hr)) return hr;
    const TvFormat& fmt = settings.format;
    const bool still = settings.motionFrames == 0;
    bool music = false;
    // One page with music gives all of them an audio stream, since they share one set of audio
    // attributes; still pages have none.
    for (const MenuPagePlan& p : pages) music = music || (!still && p.page->music && p.page->musicSamples);
    if (music) layout->audio.push_back(AudioAttributes());
    for (size_t i = 0; i < pages.size() && SUCCEEDED(hr); ++i) {
        const MenuPagePlan& plan = pages[i];
        const MenuPage& page = *plan.page;
        std::vector<uint32_t> palette(16);
        const MenuInput& m = *plan.menu;
        // Entries 4 to 7 hold the activated colours if the menu sets them; the others repeat the
        // four selected ones.
        for (int c = 0; c < 16; ++c)
            palette[c] = ycrcb(c >= 4 && c < 8 && m.activatedSet ? m.activated[c - 4] : m.highlight[c % 4]);
        std::unique_ptr<GopSource> video;
        std::unique_ptr<MotionPictures> frames;
        if (still) {
            video.reset(new StillPage(fmt, page));
        } else {
            frames.reset(new MotionPictures(settings.motion, plan.menuNumber, plan.pageNumber));
            video = FrameGops(frames.get(), settings.motionFrames, {}, fmt, music ? 7900000 : 9000000);
        }
        std::vector<std::unique_ptr<PackStream>> owned;
        owned.push_back(SubpictureStream(buildSubpicture(page, fmt.width, fmt.height), 0));
        std::unique_ptr<PcmSource> padded;
        if (music) {
            // Ticks run at 90000 and samples at 48000 a second, hence 8/15. For 250 frames of 3600
            // ticks this gives 480000 samples, ten seconds.
            uint64_t samples = (uint64_t)settings.motionFrames * fmt.frameTicks * 8 / 15;
            padded = PaddedPcm(page.music, page.music ? page.musicSamples : 0, samples);
            owned.push_back(LpcmStream(padded.get(), samples, 0));
        }
        std::vector<PackStream*> streams;
        for (auto& s : owned) streams.push_back(s.get());
        MuxSettings mux;
        mux.format = fmt;
        mux.vobId = (uint16_t)(i + 1);
        mux.highlight = highlightOf(plan, still);
        TitleLayout cell;
        if (!still) hr = settings.motion->pageStart(plan.menuNumber, plan.pageNumber);
        if (SUCCEEDED(hr)) hr = MuxTitle(files, *video, streams, mux, &cell);
        if (!still) {
            // pageEnd follows even when pageStart or the muxing failed, and the earlier error is
            // the one returned.
            HRESULT ended = settings.motion->pageEnd(plan.menuNumber, plan.pageNumber);
            if (SUCCEEDED(hr)) hr = ended;
        }
        if (FAILED(hr)) break;
        ChainPlan chain;
        chain.cells = cell.cells;
        chain.ticks = cell.ticks;
        chain.palette = palette;
        chain.subpicture = true;
        chain.audioStreams = music ? 1 : 0;
        chain.vobId = (uint16_t)(i + 1);
        if (still) {
            chain.cellStill = 0xFF;
        } else {
            // Button 1 is selected when the chain is entered. The loop links to the cell and not
            // to the chain, so this command doesn't run again and the viewer's selection stays.
            chain.pre.push_back(SetButton(1));
            chain.post.push_back(LinkCell(1));
        }
        layout->pages.push_back(chain);
        // Sector numbers count from the start of the shared file, so the units of later pages are
        // appended unchanged.
        layout->vobus.insert(layout->vobus.end(), cell.vobus.begin(), cell.vobus.end());
        if (settings.progress && !settings.progress(still ? 1 : settings.motionFrames)) hr = E_ABORT;
    }
    // Closes after a failure as well and keeps the first error.
    HRESULT closed = files.close();
    if (SUCCEEDED(hr)) hr = closed;
    layout->vobSectors = files.sectors();
    return hr;
}

}  // namespace dvdvideo
