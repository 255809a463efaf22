#include "MenuVob.h"

#include <algorithm>

#include "Packs.h"
#include "VobFiles.h"

namespace dvdvideo {

namespace {

const uint64_t kMenuPts = 45000;

// Run-length coding of one field's lines (every second line from first).
void encodeField(const std::vector<uint8_t>& px, int width, int height, int first, std::vector<uint8_t>& out) {
    int nibbles = 0;
    uint8_t acc = 0;
    auto nib = [&](int v) {
        acc = (uint8_t)((acc << 4) | (v & 15));
        if (++nibbles % 2 == 0) out.push_back(acc);
    };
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
    be16(seq + 2, (uint32_t)dcsq);
    seq[12] = 0;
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

void putButton(uint8_t* p, const MenuButton& b, int up, int down, int left, int right, const Command& cmd) {
    uint32_t x = (1u << 22) | ((uint32_t)b.left << 12) | (uint32_t)b.right;
    uint32_t y = ((uint32_t)b.top << 12) | (uint32_t)b.bottom;
    p[0] = (uint8_t)(x >> 16); p[1] = (uint8_t)(x >> 8); p[2] = (uint8_t)x;
    p[3] = (uint8_t)(y >> 16); p[4] = (uint8_t)(y >> 8); p[5] = (uint8_t)y;
    p[6] = (uint8_t)up; p[7] = (uint8_t)down; p[8] = (uint8_t)left; p[9] = (uint8_t)right;
    std::copy(cmd.begin(), cmd.end(), p + 10);
}

}  // namespace

HRESULT WriteMenuVob(const std::wstring& path, const MenuInput& menu, const TvFormat& fmt, int titles,
                     MenuLayout* layout) {
    VobFiles files;
    HRESULT hr = files.open(path, path, false);
    if (FAILED(hr)) return hr;
    const int pages = (int)menu.pages.size();
    for (int i = 0; i < 16; ++i) layout->palette[i] = ycrcb(menu.highlight[i % 3]);
    const uint64_t F = fmt.frameTicks;
    for (int p = 0; p < pages && SUCCEEDED(hr); ++p) {
        const MenuPage& page = menu.pages[p];
        mpegcodec::YuvPicture picture = mpegcodec::PictureFromRgb(page.pixels.data(), fmt.width, fmt.height);
        std::vector<uint8_t> video = mpegcodec::StillEncoder(StillSettings(fmt), picture).firstFrame(0);
        std::vector<uint8_t> end = mpegcodec::StillEncoder::sequenceEnd();
        video.insert(video.end(), end.begin(), end.end());
        std::vector<uint8_t> spu = buildSubpicture(page, fmt.width, fmt.height);
        std::vector<uint8_t> unit(kSector, 0);
        uint64_t scr = 0;
        PutNavPack(unit.data(), scr);
        int refEnd = 0;
        for (size_t at = 0; at < video.size();) {
            size_t k = unit.size();
            unit.resize(k + kSector);
            scr += 147;
            at += PutPesPack(&unit[k], scr, 0xE0, nullptr, 0, video.data() + at, video.size() - at,
                             at == 0 ? kMenuPts : kNoTime, at == 0 ? kMenuPts - F : kNoTime);
            refEnd = (int)(k / kSector);
        }
        const uint8_t sub = 0x20;
        for (size_t at = 0; at < spu.size();) {
            size_t k = unit.size();
            unit.resize(k + kSector);
            scr += 147;
            at += PutPesPack(&unit[k], scr, 0xBD, &sub, 1, spu.data() + at, spu.size() - at,
                             at == 0 ? kMenuPts : kNoTime, kNoTime);
        }
        uint32_t count = (uint32_t)(unit.size() / kSector);
        uint32_t sector = files.sectors();
        uint8_t* pci = unit.data() + kPciAt;
        uint8_t* dsi = unit.data() + kDsiAt;
        be32(pci + 0, sector);
        be32(pci + 12, (uint32_t)kMenuPts);
        be32(pci + 16, (uint32_t)(kMenuPts + F));
        be32(pci + 20, (uint32_t)(kMenuPts + F));  // the sequence ends with the still
        PutDvdTime(pci + 24, 0, fmt.pal);
        // Highlight: the buttons, selected and activated in the same colours.
        size_t n = std::min<size_t>(page.buttons.size(), 36);
        be16(pci + 96, n ? 1 : 0);
        be32(pci + 98, (uint32_t)kMenuPts);
        be32(pci + 102, 0xFFFFFFFF);
        be32(pci + 106, 0xFFFFFFFF);
        pci[110] = 0x10;  // one group of up to 36 buttons, 4:3
        pci[113] = (uint8_t)n;
        pci[114] = (uint8_t)n;
        pci[116] = n ? 1 : 0;
        for (int c = 0; c < 3; ++c) {
            be32(pci + 118 + 8 * c, 0x02100FFF);
            be32(pci + 122 + 8 * c, 0x02100FFF);
        }
        for (size_t b = 0; b < n; ++b) {
            const MenuButton& btn = page.buttons[b];
            int i = (int)b + 1, last = (int)n;
            int up = i > 1 ? i - 1 : last, down = i < last ? i + 1 : 1;
            Command cmd = btn.title ? SetChapterAndLink(btn.chapter, pages + btn.title) : LinkPage(btn.page);
            putButton(pci + 142 + 18 * b, btn, up, down, up, down, cmd);
        }
        be32(dsi + 0, 0);
        be32(dsi + 4, sector);
        be32(dsi + 8, count - 1);
        be32(dsi + 12, (uint32_t)refEnd);
        be16(dsi + 24, (uint32_t)(p + 1));
        dsi[27] = 1;
        be32(dsi + 44, (uint32_t)kMenuPts);
        be32(dsi + 48, (uint32_t)(kMenuPts + F));
        for (int i = 234; i < 402; i += 4) be32(dsi + i, 0x3FFFFFFF);
        be32(dsi + 418, (uint32_t)(refEnd + 1));  // the sub-picture follows the picture
        hr = files.write(unit.data(), count);

        CellEntry cell;
        cell.firstSector = sector;
        cell.lastVobuStart = sector;
        cell.lastSector = sector + count - 1;
        cell.ticks = F;
        ChainPlan chain;
        chain.cells.push_back(cell);
        chain.ticks = F;
        chain.cellStill = 0xFF;
        chain.palette = layout->palette;
        chain.subpicture = true;
        chain.audio = false;
        chain.vobId = (uint16_t)(p + 1);
        layout->pages.push_back(chain);
        VobuEntry v;
        v.sector = sector;
        layout->vobus.push_back(v);
    }
    HRESULT closed = files.close();
    if (SUCCEEDED(hr)) hr = closed;
    for (int t = 1; t <= titles; ++t) {
        ChainPlan helper;
        helper.audio = false;
        helper.pre.push_back(JumpTitle(t));
        layout->helpers.push_back(helper);
    }
    layout->vobSectors = files.sectors();
    return hr;
}

}  // namespace dvdvideo
