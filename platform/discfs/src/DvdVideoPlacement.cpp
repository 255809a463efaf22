// DVD-Video placement from the tables of VIDEO_TS.IFO and the title sets'
// IFO files (all numbers big-endian, sectors of 2048 bytes):
//   0x0C  last sector of the set (IFO, VOBs and backup IFO)
//   0x1C  last sector of the IFO
//   0xC0  first sector of the menu VOB (0: none)
//   0xC4  VIDEO_TS.IFO: sector of the title search table; a title set's
//         IFO: first sector of its title VOBs
// The title search table (8-byte head, then 12 bytes a title) gives each
// title's title set number (byte 6) and the set's first sector (bytes 8-11)
// counted from VIDEO_TS.IFO.
#include "DvdVideoPlacement.h"

#include <windows.h>

#include <cstring>
#include <map>

namespace discfs {

namespace {

const uint32_t kBlock = 2048;

uint64_t Blocks(uint64_t bytes) { return (bytes + kBlock - 1) / kBlock; }

bool ReadNode(const Node& node, uint64_t offset, void* buffer, uint32_t len)
{
    if (offset + len > node.size) return false;
    if (node.content) return node.content(offset, buffer, len);
    if (node.sourcePath.empty()) return false;
    HANDLE h = CreateFileW(node.sourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at;
    at.QuadPart = int64_t(offset);
    DWORD read = 0;
    bool ok = SetFilePointerEx(h, at, NULL, FILE_BEGIN) && ReadFile(h, buffer, len, &read, NULL) && read == len;
    CloseHandle(h);
    return ok;
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// The fields of an IFO's first sector that place its set.
struct IfoHead {
    uint32_t lastSector = 0, ifoLastSector = 0, menuVobs = 0, c4 = 0;
};

bool ReadHead(const Node& ifo, const char* magic, IfoHead* head)
{
    uint8_t b[0xC8];
    if (!ReadNode(ifo, 0, b, sizeof b) || memcmp(b, magic, 12) != 0) return false;
    head->lastSector = Be32(b + 0x0C);
    head->ifoLastSector = Be32(b + 0x1C);
    head->menuVobs = Be32(b + 0xC0);
    head->c4 = Be32(b + 0xC4);
    return head->ifoLastSector <= head->lastSector;
}

const Node* File(const Node& folder, const wchar_t* name)
{
    const Node* n = folder.findChild(name);
    return n && !n->isFolder() ? n : nullptr;
}

std::wstring SetName(int set, int part, const wchar_t* ext)
{
    wchar_t name[16];
    swprintf(name, 16, L"VTS_%02d_%d.%ls", set, part, ext);
    return name;
}

const uint64_t kNext = ~0ull;  // right after what comes before

// One set (the video manager or a title set): where it starts, counted
// from VIDEO_TS.IFO, and its files in disc order, each at the offset its
// table gives from the set's start.
struct Set {
    uint64_t start = kNext;
    std::vector<std::pair<const Node*, uint64_t>> files;
};

Set MakeSet(uint64_t start, const Node* ifo, const Node* menu, const std::vector<const Node*>& titles,
            const Node* bup, const IfoHead* head)
{
    Set set;
    set.start = start;
    set.files.push_back({ifo, 0});
    if (menu) set.files.push_back({menu, head && head->menuVobs ? head->menuVobs : kNext});
    for (size_t i = 0; i < titles.size(); ++i)
        set.files.push_back({titles[i], head && i == 0 && head->c4 ? head->c4 : kNext});
    if (bup) set.files.push_back({bup, head ? head->lastSector - head->ifoLastSector : kNext});
    return set;
}

}  // namespace

std::vector<DvdVideoFile> PlaceDvdVideo(const Node& root)
{
    std::vector<DvdVideoFile> placed;
    const Node* folder = root.findChild(L"VIDEO_TS");
    if (!folder || !folder->isFolder()) return placed;
    const Node* vmgIfo = File(*folder, L"VIDEO_TS.IFO");
    if (!vmgIfo) return placed;
    for (size_t i = 0; i < folder->childCount(); ++i)
        if (folder->child(i)->onDisc || !folder->child(i)->prior.empty()) return placed;

    IfoHead vmg;
    bool tables = ReadHead(*vmgIfo, "DVDVIDEO-VMG", &vmg);
    // Each title set's first sector from the title search table.
    std::map<int, uint32_t> setStart;
    if (tables) {
        uint8_t head[8];
        const uint64_t at = uint64_t(vmg.c4) * kBlock;
        tables = vmg.c4 != 0 && ReadNode(*vmgIfo, at, head, sizeof head);
        const int count = tables ? Be16(head) : 0;
        for (int t = 0; t < count && tables; ++t) {
            uint8_t e[12];
            tables = ReadNode(*vmgIfo, at + 8 + 12 * t, e, sizeof e);
            if (tables && e[6] >= 1 && e[6] <= 99) setStart.emplace(e[6], Be32(e + 8));
        }
    }

    std::vector<Set> sets;
    sets.push_back(MakeSet(0, vmgIfo, File(*folder, L"VIDEO_TS.VOB"), {}, File(*folder, L"VIDEO_TS.BUP"),
                           tables ? &vmg : nullptr));
    for (int n = 1; n <= 99; ++n) {
        const Node* ifo = File(*folder, SetName(n, 0, L"IFO").c_str());
        if (!ifo) continue;
        std::vector<const Node*> titles;
        for (int part = 1; part <= 9; ++part)
            if (const Node* vob = File(*folder, SetName(n, part, L"VOB").c_str())) titles.push_back(vob);
        IfoHead vts;
        const bool known = tables && ReadHead(*ifo, "DVDVIDEO-VTS", &vts);
        // A title set no title names is placed after the one before.
        auto start = setStart.find(n);
        sets.push_back(MakeSet(start != setStart.end() ? start->second : kNext, ifo,
                               File(*folder, SetName(n, 0, L"VOB").c_str()), titles,
                               File(*folder, SetName(n, 0, L"BUP").c_str()), known ? &vts : nullptr));
    }

    // Every file must start at or after the end of the one before it where
    // its table places it; otherwise the tables are not this folder's, and
    // the files only keep their order, one after the other.
    for (bool follow : {!tables, true}) {
        placed.clear();
        uint64_t end = 0;
        bool fits = true;
        for (const Set& set : sets) {
            const uint64_t base = follow || set.start == kNext ? end : set.start;
            for (const auto& file : set.files) {
                const uint64_t offset = follow || file.second == kNext ? end : base + file.second;
                if (offset < end || offset > 0xFFFFFFF0ull) fits = false;
                placed.push_back({file.first, uint32_t(offset)});
                end = offset + Blocks(file.first->size);
            }
        }
        if (fits) return placed;
    }
    placed.clear();
    return placed;
}

}  // namespace discfs
