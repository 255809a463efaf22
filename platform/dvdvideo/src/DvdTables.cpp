/*
 * Reads a DVD's IFO tables into a list of titles with their cells and chapter starts.
 * ReadDvdTables drives the work: it loads VIDEO_TS.IFO, takes the title entries from
 * ReadTitleTable, then loads each entry's title set file and hands the bytes to ReadTitleChain.
 * The parsers read through IfoBytes, so an offset from a damaged file gives zeros or a failed
 * has() instead of a read past the end. A damaged title set costs its own titles, not the whole
 * call.
 */
#include <dvdvideo/DvdTables.h>

#include <cstdio>
#include <cstring>

namespace dvdvideo {

namespace {

const size_t kSector = 2048;
const size_t kMostIfoBytes = 16u << 20;

// An IFO file's bytes with reads that stay inside them.
class IfoBytes {
public:
    explicit IfoBytes(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // Compares n with what is left after at, since at + n could wrap around for a huge offset.
    bool has(size_t at, size_t n) const { return at <= m_bytes.size() && n <= m_bytes.size() - at; }
    // Numbers are big-endian; one that does not fit reads as 0, which callers take for a missing
    // table or an empty count.
    uint32_t u8(size_t at) const { return has(at, 1) ? m_bytes[at] : 0; }
    uint32_t u16(size_t at) const { return has(at, 2) ? (uint32_t)m_bytes[at] << 8 | m_bytes[at + 1] : 0; }
    uint32_t u32(size_t at) const { return has(at, 4) ? u16(at) << 16 | u16(at + 2) : 0; }
    bool magic(const char* m) const { return has(0, 12) && !memcmp(m_bytes.data(), m, 12); }

private:
    const std::vector<uint8_t>& m_bytes;
};

// A file's bytes, at most an IFO's largest size; false when it cannot be
// opened.
bool loadIfo(const std::wstring& path, std::vector<uint8_t>* bytes) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return false;
    bytes->resize(kMostIfoBytes);
    // Shrinks to the count really read: a longer file is cut at the limit, and a failed read looks
    // like a short file.
    bytes->resize(fread(bytes->data(), 1, bytes->size(), f));
    fclose(f);
    return true;
}

uint32_t bcd(uint32_t b) { return (b >> 4) * 10 + (b & 15); }

// A playing time of four bytes: hours, minutes, seconds (BCD), frames (the
// top bits the rate: 1 25/s, 3 30/s).
uint32_t playingTime(const IfoBytes& b, size_t at) {
    uint32_t ms = (bcd(b.u8(at)) * 3600 + bcd(b.u8(at + 1)) * 60 + bcd(b.u8(at + 2))) * 1000;
    uint32_t f = b.u8(at + 3);
    // 0xD5 has top bits 3 and frames 0x15, so 15 frames at 30/s add 500 ms; a rate other than 3
    // counts as 25.
    uint32_t rate = (f >> 6) == 3 ? 30 : 25;
    return ms + bcd(f & 0x3F) * 1000 / rate;
}

std::wstring ifoName(int titleSet) {
    wchar_t name[32];
    swprintf(name, 32, L"VTS_%02d_0.IFO", titleSet);
    return name;
}

DvdSound soundCoding(uint32_t attributes) {
    switch (attributes >> 5) {
    case 0: return DvdSound::Ac3;
    case 2: return DvdSound::Mpeg1;
    case 3: return DvdSound::Mpeg2;
    case 4: return DvdSound::Lpcm;
    case 6: return DvdSound::Dts;
    default: return DvdSound::Other;
    }
}

}  // namespace

// Returns an empty string on success, otherwise the reason. Expects t->vtsTitle set and t->pgc 0,
// so that the first chapter picks the chain. Cells are appended, and what was filled before a
// failure stays in t for the caller to clear.
std::string ReadTitleChain(const std::vector<uint8_t>& bytes, DvdTitleInfo* t) {
    const IfoBytes vts(bytes);
    if (!vts.magic("DVDVIDEO-VTS")) return "its title set's IFO is not one";
    uint32_t video = vts.u16(0x200);
    t->pal = ((video >> 12) & 3) == 1;
    t->wide = ((video >> 10) & 3) == 3;
    if (vts.u16(0x202) > 0) t->sound = soundCoding(vts.u8(0x204));

    size_t ptt = (size_t)vts.u32(0xC8) * kSector;
    size_t pgcit = (size_t)vts.u32(0xCC) * kSector;
    if (!ptt || !pgcit || !vts.has(ptt, 8) || !vts.has(pgcit, 8)) return "its title set has no chapter or chain table";
    uint32_t titles = vts.u16(ptt);
    if (t->vtsTitle < 1 || (uint32_t)t->vtsTitle > titles) return "its title set does not hold it";
    size_t first = ptt + vts.u32(ptt + 4 + 4 * t->vtsTitle);
    // Entries run up to the next title's, or for the last title to the table's stored last byte,
    // hence the + 1: a lone title with three chapters starts at 12, the last byte is 23, the end
    // is 24.
    size_t end = (uint32_t)t->vtsTitle < titles ? ptt + vts.u32(ptt + 8 + 4 * t->vtsTitle) : ptt + vts.u32(ptt + 4) + 1;
    if (end <= first || !vts.has(first, end - first)) return "its chapter table is damaged";

    uint32_t chains = vts.u16(pgcit);
    std::vector<int> programs;
    size_t chainAt = 0;
    for (size_t e = first; e + 4 <= end; e += 4) {
        int pgcn = (int)vts.u16(e), pgn = (int)vts.u16(e + 2);
        if (pgcn < 1 || (uint32_t)pgcn > chains) return "a chapter names a chain that does not exist";
        if (!t->pgc) t->pgc = pgcn;
        if (pgcn != t->pgc) break;  // chapters in later chains are not played in order here
        programs.push_back(pgn);
    }
    if (!t->pgc) return "it has no chapters";
    // Search pointers are 8 bytes each after an 8-byte header, with the chain's offset in their
    // last four, so chain 2's offset is read at 20.
    chainAt = pgcit + vts.u32(pgcit + 8 + 8 * (t->pgc - 1) + 4);
    if (!vts.has(chainAt, 0xEC)) return "its program chain is damaged";
    uint32_t programCount = vts.u8(chainAt + 2), cellCount = vts.u8(chainAt + 3);
    size_t programMap = chainAt + vts.u16(chainAt + 0xE6);
    size_t cellTable = chainAt + vts.u16(chainAt + 0xE8);
    if (!cellCount || !vts.has(cellTable, 24u * cellCount) || !vts.has(programMap, programCount))
        return "its program chain has no cells";
    for (uint32_t c = 0; c < cellCount; ++c) {
        size_t at = cellTable + 24 * c;
        DvdCellInfo cell;
        cell.milliseconds = playingTime(vts, at + 4);
        cell.firstSector = vts.u32(at + 8);
        cell.lastSector = vts.u32(at + 0x14);
        if (cell.lastSector < cell.firstSector) return "a cell ends before it begins";
        t->cells.push_back(cell);
    }
    for (int pgn : programs) {
        if (pgn < 1 || (uint32_t)pgn > programCount) return "a chapter names a program that does not exist";
        // The map holds 1-based cell numbers and chapterCells 0-based indexes into t->cells, so a
        // 0 in the map becomes -1 and is refused.
        int cell = (int)vts.u8(programMap + pgn - 1) - 1;
        if (cell < 0 || cell >= (int)cellCount) return "a program begins with a cell that does not exist";
        t->chapterCells.push_back(cell);
    }
    // Empty only if t->pgc was already set on entry; the chain's first cell then stands as the
    // single chapter.
    if (t->chapterCells.empty()) t->chapterCells.push_back(0);
    return "";
}

uint32_t LongestProgramChain(const std::vector<uint8_t>& bytes) {
    const IfoBytes vts(bytes);
    const size_t pgcit = (size_t)vts.u32(0xCC) * kSector;
    if (!pgcit || !vts.has(pgcit, 8)) return 0;
    uint32_t longest = 0;
    for (uint32_t i = 0, n = vts.u16(pgcit); i < n; ++i) {
        const size_t chain = pgcit + vts.u32(pgcit + 8 + 8 * i + 4);
        // A chain outside the file is skipped, so one bad pointer does not hide the others.
        if (vts.has(chain, 8) && playingTime(vts, chain + 4) > longest) longest = playingTime(vts, chain + 4);
    }
    return longest;
}

bool ReadTitleTable(const std::vector<uint8_t>& bytes, std::vector<DvdTitleEntry>* titles, int* titleSets,
                    std::string* problem) {
    const IfoBytes vmg(bytes);
    titles->clear();
    const size_t srpt = (size_t)vmg.u32(0xC4) * kSector;
    if (!vmg.magic("DVDVIDEO-VMG") || !srpt || !vmg.has(srpt, 8)) {
        if (problem) *problem = "VIDEO_TS.IFO is damaged: it has no title table.";
        return false;
    }
    const uint32_t count = vmg.u16(srpt);
    if (!count || !vmg.has(srpt + 8, 12u * count)) {
        if (problem) *problem = "VIDEO_TS.IFO is damaged: its title table is cut short.";
        return false;
    }
    if (titleSets) *titleSets = (int)vmg.u16(0x3E);
    for (uint32_t i = 0; i < count; ++i) {
        DvdTitleEntry e;
        // Neither number is checked here: ReadDvdTables tests the title set's range and
        // ReadTitleChain the title within it.
        e.titleSet = (int)vmg.u8(srpt + 8 + 12 * i + 6);
        e.vtsTitle = (int)vmg.u8(srpt + 8 + 12 * i + 7);
        titles->push_back(e);
    }
    return true;
}

std::wstring VideoTsFolder(const std::wstring& folder) {
    std::wstring f = folder;
    while (!f.empty() && (f.back() == L'\\' || f.back() == L'/')) f.pop_back();
    std::wstring child = f + L"\\VIDEO_TS";
    // Tests for the IFO itself, so both a disc's root and its VIDEO_TS folder are accepted; if
    // neither holds it, loading fails later.
    if (GetFileAttributesW((child + L"\\VIDEO_TS.IFO").c_str()) != INVALID_FILE_ATTRIBUTES) return child;
    return f;
}

HRESULT ReadDvdTables(const std::wstring& folder, DvdTables* tables, std::string* problem,
                      std::vector<std::string>* titleProblems) {
    tables->titles.clear();
    if (titleProblems) titleProblems->clear();
    std::wstring videoTs = VideoTsFolder(folder);
    std::vector<uint8_t> vmg;
    if (!loadIfo(videoTs + L"\\VIDEO_TS.IFO", &vmg)) {
        if (problem) *problem = "There is no VIDEO_TS.IFO in the folder.";
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    std::vector<DvdTitleEntry> entries;
    if (!ReadTitleTable(vmg, &entries, nullptr, problem)) return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
    for (const DvdTitleEntry& e : entries) {
        DvdTitleInfo t;
        t.titleSet = e.titleSet;
        t.vtsTitle = e.vtsTitle;
        std::vector<uint8_t> vts;
        std::string why;
        if (t.titleSet < 1 || t.titleSet > 99 || !loadIfo(videoTs + L"\\" + ifoName(t.titleSet), &vts))
            why = "its title set's IFO cannot be read";
        else
            why = ReadTitleChain(vts, &t);
        if (!why.empty()) {
            // A failed title stays in the list without cells, so positions still match the disc's
            // title numbers and the entries of titleProblems.
            t.cells.clear();
            t.chapterCells.clear();
        }
        tables->titles.push_back(t);
        if (titleProblems) titleProblems->push_back(why);
    }
    return S_OK;
}

}  // namespace dvdvideo
