/*
 * Builds the bytes of a DVD's IFO files, for the manager and for a title set, and the 8-byte
 * navigation commands their chains carry. Both builders start with one header sector, append each
 * table on a sector boundary and store its sector number in the header. Sizes of the whole file go
 * in last, after the final padding. TitleSetAttributes cuts from a finished title set IFO the part
 * that BuildManagerIfo copies for each title.
 */
#include "Ifo.h"

#include <algorithm>
#include <cstring>

#include "Packs.h"

namespace dvdvideo {

namespace {

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) { be16(b.data() + at, v); }
// Takes the vector and an index, not a pointer: in calls such as put32(ifo, 0xC8, appendTable(ifo,
// ptt)) the append may move the buffer first. The bytes written must already exist.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { be32(b.data() + at, v); }

// Rounds up, leaving a full sector alone: 2049 bytes become 4096, 2048 stay 2048.
void padToSector(std::vector<uint8_t>& b) { b.resize((b.size() + kSector - 1) / kSector * kSector, 0); }

// Appends table t on a sector boundary of ifo; returns its sector.
uint32_t appendTable(std::vector<uint8_t>& ifo, const std::vector<uint8_t>& t) {
    // The header fills sector 0, so the first table appended lands in sector 1.
    padToSector(ifo);
    uint32_t s = (uint32_t)(ifo.size() / kSector);
    ifo.insert(ifo.end(), t.begin(), t.end());
    return s;
}

// MPEG-2 PAL at 16:9 gives 0x40 | 0x10 | 0x0C = 0x5C in the first byte; MPEG-2 NTSC at 4:3 gives
// 0x43.
void putVideo(uint8_t* p, const VideoAttributes& v) {
    // MPEG-1 or 2; 4:3 or 16:9.  Pan-scan and letterbox are display modes
    // of a 16:9 picture only: a 4:3 one permits neither.
    p[0] = (uint8_t)((v.mpeg1 ? 0x00 : 0x40) | (v.pal ? 0x10 : 0) | (v.wide ? 0x0C : 0x03));
    p[1] = (uint8_t)((v.pictureSize & 3) << 2);
}

void putAudio(uint8_t* p, const AudioAttributes& a) {
    // The coding's numeric value fills the top three bits, the field soundCoding in DvdTables.cpp
    // gets back by shifting right by 5.
    p[0] = (uint8_t)((int)a.coding << 5);
    p[1] = (uint8_t)((std::clamp(a.channels, 1, 8) - 1) & 7);  // 48 kHz (16 bits for LPCM)
}

// A chain is a fixed part of 236 bytes, then commands, program map, cell table and cell positions.
// The offsets of these four, at 228 to 234, count from the chain's start and stay 0 for a part
// left out. A plan without cells gives a chain of commands alone.
std::vector<uint8_t> buildPgc(const ChainPlan& s, bool pal) {
    std::vector<uint8_t> b(236, 0);
    size_t cells = s.cells.size();
    // Each cell is its own program, so both counts are equal; they are single bytes, which limits
    // a chain to 255 cells.
    b[2] = (uint8_t)cells;
    b[3] = (uint8_t)cells;
    PutDvdTime(b.data() + 4, s.ticks, pal);
    // Bit 15 marks the stream as present and the bits from 8 up give its number: stream 2 is
    // stored as 0x8200.
    if (cells)
        for (int a = 0; a < s.audioStreams && a < 8; ++a) put16(b, 12 + 2 * a, 0x8000u | (uint32_t)a << 8);
    if (s.subpicture) put32(b, 28, 0x80000000);
    if (s.palette.size() == 16)
        for (int i = 0; i < 16; ++i) put32(b, 164 + 4 * i, s.palette[i] & 0xFFFFFF);
    if (!s.pre.empty() || !s.post.empty()) {
        put16(b, 228, (uint32_t)b.size());
        size_t at = b.size();
        size_t n = s.pre.size() + s.post.size();
        b.resize(at + 8 + 8 * n, 0);
        put16(b, at, (uint32_t)s.pre.size());
        put16(b, at + 2, (uint32_t)s.post.size());
        // Holds the last byte's offset, not the size: three commands take 8 + 24 bytes, so 31 is
        // stored.
        put16(b, at + 6, (uint32_t)(8 + 8 * n - 1));
        size_t c = at + 8;
        for (const Command& cmd : s.pre) { memcpy(&b[c], cmd.data(), 8); c += 8; }
        for (const Command& cmd : s.post) { memcpy(&b[c], cmd.data(), 8); c += 8; }
    }
    if (cells) {
        put16(b, 230, (uint32_t)b.size());
        for (size_t i = 0; i < cells; ++i) b.push_back((uint8_t)(i + 1));
        // Keeps the cell table on an even offset: after 236 bytes and three map entries, 239
        // becomes 240.
        if (b.size() & 1) b.push_back(0);
        put16(b, 232, (uint32_t)b.size());
        for (size_t i = 0; i < cells; ++i) {
            const CellEntry& c = s.cells[i];
            size_t at = b.size();
            b.resize(at + 24, 0);
            b[at] = i == 0 ? 0x02 : 0x08;  // first: a new time base; then seamless
            b[at + 2] = s.cellStill;
            PutDvdTime(&b[at + 4], c.ticks, pal);
            put32(b, at + 8, c.firstSector);
            put32(b, at + 12, 0);
            put32(b, at + 16, c.lastVobuStart);
            put32(b, at + 20, c.lastSector);
        }
        put16(b, 234, (uint32_t)b.size());
        for (size_t i = 0; i < cells; ++i) {
            size_t at = b.size();
            b.resize(at + 4, 0);
            // These ids must name the same cells as buildCellAddresses does, which numbers either
            // cells 1, 2, 3 in VOB 1 or one VOB per cell.
            put16(b, at, s.vobId);
            b[at + 3] = (uint8_t)(s.firstCellId + i);
        }
    }
    return b;
}

// A table of program chains: header, search pointers (entry ids given), chains.
std::vector<uint8_t> buildPgcTable(const std::vector<std::vector<uint8_t>>& pgcs, const std::vector<uint8_t>& ids) {
    // Takes one id per chain, in the same order. A chain's offset is the table's size just before
    // it is appended; with two chains the first begins at 24.
    std::vector<uint8_t> t(8 + 8 * pgcs.size(), 0);
    put16(t, 0, (uint32_t)pgcs.size());
    for (size_t i = 0; i < pgcs.size(); ++i) {
        t[8 + 8 * i] = ids[i];
        put32(t, 8 + 8 * i + 4, (uint32_t)t.size());
        t.insert(t.end(), pgcs[i].begin(), pgcs[i].end());
    }
    put32(t, 4, (uint32_t)t.size() - 1);
    return t;
}

std::vector<uint8_t> buildCellAddresses(const std::vector<CellEntry>& cells, bool vobPerCell) {
    std::vector<uint8_t> t(8 + 12 * cells.size(), 0);
    // A title's cells all lie in VOB 1 and are numbered from 1; with vobPerCell, used for menu
    // pages, cell i is cell 1 of VOB i + 1.
    put16(t, 0, vobPerCell ? (uint32_t)cells.size() : 1);
    put32(t, 4, (uint32_t)t.size() - 1);
    for (size_t i = 0; i < cells.size(); ++i) {
        size_t at = 8 + 12 * i;
        put16(t, at, vobPerCell ? (uint32_t)(i + 1) : 1);
        t[at + 2] = vobPerCell ? 1 : (uint8_t)(i + 1);
        put32(t, at + 4, cells[i].firstSector);
        put32(t, at + 8, cells[i].lastSector);
    }
    return t;
}

std::vector<uint8_t> buildVobuMap(const std::vector<VobuEntry>& vobus) {
    std::vector<uint8_t> t(4 + 4 * vobus.size(), 0);
    // The table has no count, so the entries follow from this last-byte offset: three units make
    // 16 bytes and store 15.
    put32(t, 0, (uint32_t)t.size() - 1);
    for (size_t i = 0; i < vobus.size(); ++i) put32(t, 4 + 4 * i, vobus[i].sector);
    return t;
}

Command make(std::initializer_list<uint8_t> bytes) {
    // Bytes not given stay 0; a list must not be longer than the 8 bytes of a command.
    Command c{};
    std::copy(bytes.begin(), bytes.end(), c.begin());
    return c;
}

}  // namespace

Command JumpTitle(int title) { return make({0x30, 0x02, 0, 0, 0, (uint8_t)title, 0, 0}); }
// Unlike JumpMenuPage, a call keeps the place in the title to resume from; the 1 in the fifth byte
// is the cell to resume at.
Command CallMenuPage(int pgc) { return make({0x30, 0x08, (uint8_t)(pgc >> 8), (uint8_t)pgc, 1, 0xC0, 0, 0}); }
Command JumpMenuPage(int pgc) { return make({0x30, 0x06, (uint8_t)(pgc >> 8), (uint8_t)pgc, 0, 0xC0, 0, 0}); }
Command LinkPage(int pgc) { return make({0x20, 0x04, 0, 0, 0, 0, (uint8_t)(pgc >> 8), (uint8_t)pgc}); }
Command Exit() { return make({0x30, 0x01, 0, 0, 0, 0, 0, 0}); }
// The button number sits in the top six bits of its byte: button 2 is 0x08.
Command SetButton(int button) { return make({0x56, 0, 0, 0, (uint8_t)(button << 2), 0, 0, 0}); }
Command LinkCell(int cell) { return make({0x20, 0x07, 0, 0, 0, 0, 0, (uint8_t)cell}); }
// The chapter left in GPRM0 is what the commands of ChapterEntry pick up; it is one byte, so at
// most 255.
Command SetChapterAndLink(int chapter, int pgc) {
    // GPRM0 = chapter; LinkPGCN pgc
    return make({0x71, 0x04, 0, 0, 0, (uint8_t)chapter, (uint8_t)(pgc >> 8), (uint8_t)pgc});
}
std::vector<Command> ChapterEntry(int chapters) {
    // GPRM1 = GPRM0; GPRM0 = 0 (a later plain jump starts at the first
    // chapter); then for each chapter k > 1: if GPRM1 == k LinkPGN k.
    std::vector<Command> c = {make({0x61, 0, 0, 1, 0, 0, 0, 0}), make({0x71, 0, 0, 0, 0, 0, 0, 0})};
    for (int k = 2; k <= chapters; ++k) c.push_back(make({0x20, 0xA6, 0, 1, 0, (uint8_t)k, 0, (uint8_t)k}));
    return c;
}

namespace {

// A language unit table of menus ('en') holding chains with their entry ids;
// exists: the menu types the unit holds.
std::vector<uint8_t> buildMenuUnits(const std::vector<std::vector<uint8_t>>& pgcs, const std::vector<uint8_t>& ids,
                                    uint8_t exists) {
    // The chains' offsets count from the start of this inner table, so they stay right when it is
    // placed behind the 16 bytes of unit header.
    std::vector<uint8_t> lu = buildPgcTable(pgcs, ids);
    std::vector<uint8_t> ut(16, 0);
    put16(ut, 0, 1);
    ut[8] = 'e';
    ut[9] = 'n';
    ut[11] = exists;
    put32(ut, 12, 16);
    ut.insert(ut.end(), lu.begin(), lu.end());
    put32(ut, 4, (uint32_t)ut.size() - 1);
    return ut;
}

// Time map: the unit playing at each whole time unit, at most 2048 entries.
std::vector<uint8_t> buildTimeMap(const TitleLayout& title) {
    uint64_t seconds = title.ticks / 90000;
    // Rounds up so the entries fit: 7200 seconds give (7200 + 2047) / 2048 = 4 seconds per entry,
    // hence 1799 entries.
    uint32_t unit = (uint32_t)std::max<uint64_t>(1, (seconds + 2047) / 2048);
    std::vector<uint8_t> tmap(16, 0);
    put16(tmap, 0, 1);
    put32(tmap, 8, 12);
    tmap[12] = (uint8_t)std::min<uint32_t>(unit, 255);
    size_t v = 0;
    uint32_t entries = 0;
    // The first entry is for one unit, not for time 0, and the title's end gets none. As t only
    // grows, v moves forward through the units, which must be in order of start.
    for (uint64_t t = (uint64_t)unit * 90000; t < title.ticks; t += (uint64_t)unit * 90000) {
        while (v + 1 < title.vobus.size() && title.vobus[v + 1].start <= t) ++v;
        tmap.resize(tmap.size() + 4);
        put32(tmap, tmap.size() - 4, title.vobus[v].sector);
        ++entries;
    }
    put16(tmap, 14, entries);
    put32(tmap, 4, (uint32_t)tmap.size() - 1);
    return tmap;
}

}  // namespace

std::vector<uint8_t> BuildTitleSetIfo(const TitleSetPlan& plan, uint32_t vobsSectors) {
    const TitleLayout& title = *plan.layout;
    const bool pal = plan.video.pal;
    std::vector<uint8_t> ifo(kSector, 0);
    memcpy(ifo.data(), "DVDVIDEO-VTS", 12);
    ifo[0x21] = 0x11;
    put32(ifo, 0x80, 0x3FF);
    putVideo(&ifo[0x100], plan.video);
    putVideo(&ifo[0x200], plan.video);
    ifo[0x203] = (uint8_t)std::min<size_t>(plan.audio.size(), 8);
    for (size_t a = 0; a < plan.audio.size() && a < 8; ++a) putAudio(&ifo[0x204 + 8 * a], plan.audio[a]);

    size_t chapters = title.cells.size();
    // The 12 bytes are the header and the offset of the one title; each chapter then names chain 1
    // and program i + 1, which fits buildPgc's one program per cell.
    std::vector<uint8_t> ptt(12 + 4 * chapters, 0);
    put16(ptt, 0, 1);
    put32(ptt, 4, (uint32_t)ptt.size() - 1);
    put32(ptt, 8, 12);
    for (size_t i = 0; i < chapters; ++i) {
        put16(ptt, 12 + 4 * i, 1);
        put16(ptt, 12 + 4 * i + 2, (uint32_t)(i + 1));
    }
    put32(ifo, 0xC8, appendTable(ifo, ptt));
    put32(ifo, 0xCC, appendTable(ifo, buildPgcTable({buildPgc(plan.title, pal)}, {0x81})));
    if (!plan.rootMenu.empty()) {
        // The root menu has no cells, just commands that run on entry and lead elsewhere.
        ChainPlan root;
        root.pre = plan.rootMenu;
        put32(ifo, 0xD0, appendTable(ifo, buildMenuUnits({buildPgc(root, pal)}, {0x83}, 0x80)));
    }
    put32(ifo, 0xD4, appendTable(ifo, buildTimeMap(title)));
    put32(ifo, 0xE0, appendTable(ifo, buildCellAddresses(title.cells, false)));
    put32(ifo, 0xE4, appendTable(ifo, buildVobuMap(title.vobus)));
    padToSector(ifo);
    uint32_t ifoSectors = (uint32_t)(ifo.size() / kSector);
    put32(ifo, 0x1C, ifoSectors - 1);
    put32(ifo, 0xC4, ifoSectors);
    // The set is the IFO, the VOBs and a backup as long as the IFO: with 7 and 1000 sectors, the
    // IFO's last is 6, the VOBs start at 7 and the set's last is 1013.
    put32(ifo, 0x0C, 2 * ifoSectors + vobsSectors - 1);
    return ifo;
}

std::vector<uint8_t> TitleSetAttributes(const std::vector<uint8_t>& vts) {
    // Needs at least 0x316 bytes, which the header sector of BuildTitleSetIfo provides.
    return std::vector<uint8_t>(vts.begin() + 0x100, vts.begin() + 0x316);
}

std::vector<uint8_t> BuildManagerIfo(const std::vector<TitleEntry>& titles, const std::vector<Command>& firstPlay,
                                     const MenuLayout* menu, const VideoAttributes& video) {
    std::vector<uint8_t> ifo(kSector, 0);
    memcpy(ifo.data(), "DVDVIDEO-VMG", 12);
    ifo[0x21] = 0x11;
    put16(ifo, 0x26, 1);
    put16(ifo, 0x28, 1);
    ifo[0x2A] = 1;
    put16(ifo, 0x3E, (uint32_t)titles.size());
    putVideo(&ifo[0x100], video);
    if (menu) {
        ifo[0x103] = (uint8_t)std::min<size_t>(menu->audio.size(), 1);
        if (!menu->audio.empty()) putAudio(&ifo[0x104], menu->audio[0]);
        ifo[0x155] = 1;  // one sub-picture stream: the buttons' highlight
    }
    ChainPlan fp;
    fp.pre = firstPlay;
    std::vector<uint8_t> fpPgc = buildPgc(fp, video.pal);
    // The first-play chain lies inside the header sector from 0x400, so it must fit in 1024 bytes:
    // 236 + 8 + 8 per command allows at most 97 commands.
    memcpy(&ifo[0x400], fpPgc.data(), fpPgc.size());
    put32(ifo, 0x84, 0x400);
    put32(ifo, 0x80, (uint32_t)(0x400 + fpPgc.size() - 1));

    std::vector<uint8_t> tt(8 + 12 * titles.size(), 0);
    put16(tt, 0, (uint32_t)titles.size());
    put32(tt, 4, (uint32_t)tt.size() - 1);
    for (size_t i = 0; i < titles.size(); ++i) {
        size_t at = 8 + 12 * i;
        tt[at] = titles[i].hasJumps ? 0x14 : 0x00;  // one sequential chain; jumps in its commands
        tt[at + 1] = 1;
        put16(tt, at + 2, (uint32_t)titles[i].chapters);
        // Title i is title 1 of title set i + 1, so the order of titles must be that of the title
        // sets on the disc.
        tt[at + 6] = (uint8_t)(i + 1);
        tt[at + 7] = 1;
        put32(tt, at + 8, titles[i].titleSetSector);
    }
    put32(ifo, 0xC4, appendTable(ifo, tt));

    if (menu) {
        std::vector<std::vector<uint8_t>> pgcs;
        std::vector<uint8_t> ids;
        // Position here sets the chain number that menu commands use: page i is chain i + 1, and
        // with three pages the first helper is chain 4.
        for (size_t i = 0; i < menu->pages.size(); ++i) {
            pgcs.push_back(buildPgc(menu->pages[i], video.pal));
            ids.push_back(i == 0 ? 0x82 : 0x00);  // the first page is the title menu
        }
        for (const ChainPlan& h : menu->helpers) {
            pgcs.push_back(buildPgc(h, video.pal));
            ids.push_back(0x00);
        }
        put32(ifo, 0xC8, appendTable(ifo, buildMenuUnits(pgcs, ids, 0x80)));
    }

    std::vector<uint8_t> atrt(8 + 4 * titles.size(), 0);
    put16(atrt, 0, (uint32_t)titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        const std::vector<uint8_t>& attributes = titles[i].attributes;
        // The offset is taken before the entry is added. An entry is 8 bytes and the attributes;
        // the 534 bytes from TitleSetAttributes store 541 as its last byte.
        put32(atrt, 8 + 4 * i, (uint32_t)atrt.size());
        size_t at = atrt.size();
        atrt.resize(at + 8, 0);
        put32(atrt, at, 8 + (uint32_t)attributes.size() - 1);
        atrt.insert(atrt.end(), attributes.begin(), attributes.end());
    }
    put32(atrt, 4, (uint32_t)atrt.size() - 1);
    put32(ifo, 0xD0, appendTable(ifo, atrt));

    if (menu) {
        std::vector<CellEntry> cells;
        // Takes the first cell of each page, so a page must have one; helpers play nothing and are
        // left out.
        for (const ChainPlan& p : menu->pages) cells.push_back(p.cells[0]);
        put32(ifo, 0xD8, appendTable(ifo, buildCellAddresses(cells, true)));
        put32(ifo, 0xDC, appendTable(ifo, buildVobuMap(menu->vobus)));
    }
    padToSector(ifo);
    uint32_t ifoSectors = (uint32_t)(ifo.size() / kSector);
    put32(ifo, 0x1C, ifoSectors - 1);
    // The menu's VOB follows the IFO directly; without a menu the pointer stays 0 and the file and
    // its backup alone make up the length.
    if (menu) put32(ifo, 0xC0, ifoSectors);
    put32(ifo, 0x0C, 2 * ifoSectors + (menu ? menu->vobSectors : 0) - 1);
    return ifo;
}

}  // namespace dvdvideo
