/*
 * Checks that the structures of a DVD-Video disc agree with one another. FolderSectors presents a
 * folder as disc sectors by placing each file where the information files say it lies, and
 * InspectDvd runs an Inspector over any such sector source. The Inspector reads the manager first,
 * then the menus and the first-play chain, then each title set, because later checks compare
 * against the title and menu chain counts found at the start. Findings are gathered as text in the
 * report, and only an unreadable or unsuitable manager makes the inspection itself fail.
 */
#include <dvdvideo/DvdInspect.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

namespace dvdvideo {

namespace {

const uint32_t kSectorBytes = 2048;
// Search offsets use the low 30 bits; all of them set means that the cell has no unit there.
const uint32_t kEndOfCell = 0x3FFFFFFF;

// Numbers on the disc are big-endian: the bytes 01 02 give 258.
uint32_t rd16(const uint8_t* p) { return (uint32_t)p[0] << 8 | p[1]; }
uint32_t rd32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

// Longer text is cut to 255 characters.
std::string format(const char* f, ...) {
    char buf[256];
    va_list a;
    va_start(a, f);
    vsnprintf(buf, sizeof buf, f, a);
    va_end(a);
    return buf;
}

// Serves sectors from files laid out as regions. A file is opened on its first read and stays open
// until the object is destroyed.
class Folder : public DvdSectors {
public:
    struct Region {
        uint32_t start = 0, count = 0;
        std::wstring path;
    };
    ~Folder() override {
        for (FILE* f : m_open)
            if (f) fclose(f);
    }
    // Goes sector by sector so that one read may run across files. On failure, out may already be
    // partly filled.
    HRESULT read(uint32_t sector, uint32_t count, uint8_t* out) override {
        for (uint32_t i = 0; i < count; ++i) {
            size_t r = 0;
            while (r < m_regions.size() && !(sector + i >= m_regions[r].start &&
                                              sector + i < m_regions[r].start + m_regions[r].count))
                ++r;
            if (r == m_regions.size()) return HRESULT_FROM_WIN32(ERROR_SECTOR_NOT_FOUND);
            // A reference, so that the handle opened here is kept for later reads.
            FILE*& f = m_open[r];
            if (!f) f = _wfopen(m_regions[r].path.c_str(), L"rb");
            // The widening to 64 bits comes before the multiplication, which would otherwise wrap
            // at 4 GB.
            if (!f || _fseeki64(f, (long long)(sector + i - m_regions[r].start) * kSectorBytes, SEEK_SET) ||
                fread(out + (size_t)i * kSectorBytes, kSectorBytes, 1, f) != 1)
                return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        }
        return S_OK;
    }
    // A missing file is left out without an error, and reads of its sectors then fail. Only whole
    // sectors count: 5000 bytes make 2.
    void add(uint32_t start, const std::wstring& path) {
        WIN32_FILE_ATTRIBUTE_DATA fa;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &fa)) return;
        uint64_t size = (uint64_t)fa.nFileSizeHigh << 32 | fa.nFileSizeLow;
        Region r;
        r.start = start;
        r.count = (uint32_t)(size / kSectorBytes);
        r.path = path;
        m_regions.push_back(r);
        // Grows together with m_regions, since read() uses one index for both.
        m_open.push_back(nullptr);
    }
    // Gives 0 for a file that add() left out, so the parts after it are placed as if it had no
    // length.
    uint32_t sectors(const std::wstring& path) const {
        for (const Region& r : m_regions)
            if (r.path == path) return r.count;
        return 0;
    }

private:
    std::vector<Region> m_regions;
    std::vector<FILE*> m_open;
};

// Reads at most the given number of bytes; a shorter file shrinks the buffer to its own size.
HRESULT readFile(const std::wstring& path, std::vector<uint8_t>* bytes, size_t most) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    bytes->resize(most);
    bytes->resize(fread(bytes->data(), 1, most, f));
    fclose(f);
    return S_OK;
}

// The navigation pack of a unit, as far as the checks need it.
struct Nav {
    // lbn counts from the start of the video objects. ea and refs are offsets from lbn, and ea
    // leads to the unit's last sector.
    uint32_t lbn = 0, ea = 0, refs[3] = {};
    uint32_t sPtm = 0, ePtm = 0;
    uint16_t vob = 0;
    uint8_t cell = 0;
    // Distances from lbn in sectors, with flags in the top two bits.
    uint32_t next = 0, prev = 0, fwd[19] = {}, bwd[19] = {};
    int buttons = -1;  // -1: no highlight
    std::vector<std::array<uint8_t, 8>> commands;
    // Four entries for each button, one button after the other.
    std::vector<int> neighbours;
};

struct Pgc {
    int programs = 0;
    std::vector<uint8_t> cells;  // raw cell playback entries, 24 bytes each
    std::vector<std::array<uint8_t, 8>> commands;
};

// Program chains of a table at pgcit (bytes of the table).
std::vector<Pgc> readPgcTable(const uint8_t* t, size_t len) {
    // Reads as much as fits in len and returns the chains in table order, so chain n is at index n
    // - 1.
    std::vector<Pgc> out;
    if (len < 8) return out;
    uint32_t n = rd16(t);
    for (uint32_t i = 0; i < n && 8 + 8 * i + 8 <= len; ++i) {
        uint32_t at = rd32(t + 8 + 8 * i + 4);
        // Ends the reading instead of skipping the chain, because a gap would shift the numbers of
        // all chains after it.
        if (at + 236 > len) break;
        const uint8_t* p = t + at;
        Pgc g;
        g.programs = p[2];
        uint32_t cmd = rd16(p + 0xE4), cellAt = rd16(p + 0xE8);
        if (cmd && at + cmd + 8 <= len) {
            // The three counts belong to lists stored one behind the other, so they are read as a
            // single run.
            uint32_t k = rd16(p + cmd) + rd16(p + cmd + 2) + rd16(p + cmd + 4);
            for (uint32_t c = 0; c < k && at + cmd + 8 + 8 * c + 8 <= len; ++c) {
                std::array<uint8_t, 8> a;
                std::copy(p + cmd + 8 + 8 * c, p + cmd + 16 + 8 * c, a.begin());
                g.commands.push_back(a);
            }
        }
        // p[3] is the number of cells. Entries that do not fit completely leave the list empty.
        if (cellAt && at + cellAt + 24u * p[3] <= len) g.cells.assign(p + cellAt, p + cellAt + 24 * p[3]);
        out.push_back(g);
    }
    return out;
}

class Inspector {
public:
    Inspector(DvdSectors& disc, DvdReport* report) : m_disc(disc), m_report(report) {}

    void problem(const std::string& s) {
        // Keeps the first 200 findings and drops the rest, so that a badly damaged disc does not
        // flood the report.
        if (m_report->problems.size() < 200) m_report->problems.push_back(s);
    }

    // Reads one sector to check the name and learn the length, then the whole file. Data of
    // another kind gives S_FALSE, so callers must compare with S_OK and not just test FAILED.
    HRESULT ifo(uint32_t at, const char* magic, std::vector<uint8_t>* out) {
        out->resize(kSectorBytes);
        HRESULT hr = m_disc.read(at, 1, out->data());
        if (FAILED(hr)) return hr;
        if (memcmp(out->data(), magic, 12)) return S_FALSE;
        // The field holds the last sector's number, so 3 means 4 sectors.
        uint32_t sectors = rd32(out->data() + 0x1C) + 1;
        if (sectors > 4096) return S_FALSE;
        out->resize((size_t)sectors * kSectorBytes);
        return m_disc.read(at, sectors, out->data());
    }

    // A table of the IFO at sector pointer p (0: none): its bytes.
    static std::pair<const uint8_t*, size_t> table(const std::vector<uint8_t>& ifo, uint32_t pointer) {
        // Pointers count sectors from the start of the IFO. The length returned runs to the end of
        // the IFO, not of the table, so callers still have to heed the table's own counts.
        uint32_t s = rd32(ifo.data() + pointer);
        if (!s || (size_t)s * kSectorBytes >= ifo.size()) return {nullptr, 0};
        return {ifo.data() + (size_t)s * kSectorBytes, ifo.size() - (size_t)s * kSectorBytes};
    }

    bool readNav(uint32_t vobs, uint32_t lbn, Nav* nav) {
        uint8_t s[kSectorBytes];
        if (FAILED(m_disc.read(vobs + lbn, 1, s))) return false;
        static const uint8_t pci[] = {0, 0, 1, 0xBF, 0x03, 0xD4, 0x00};
        static const uint8_t dsi[] = {0, 0, 1, 0xBF, 0x03, 0xFA, 0x01};
        // A navigation pack has fixed places for its parts: the pack header at 0, the system
        // header at 14 and two private packets at 38 and 1024. The seventh byte compared tells
        // those two packets apart.
        if (rd32(s) != 0x1BA || rd32(s + 14) != 0x1BB || memcmp(s + 38, pci, 7) || memcmp(s + 1024, dsi, 7))
            return false;
        // The data starts after the 7 bytes compared above: 38 + 7 = 45 and 1024 + 7 = 1031.
        const uint8_t* p = s + 45;
        const uint8_t* d = s + 1031;
        nav->lbn = rd32(d + 4);
        // Both packets carry the pack's sector number, and they have to agree.
        if (rd32(p) != nav->lbn) return false;
        nav->sPtm = rd32(p + 12);
        nav->ePtm = rd32(p + 16);
        nav->ea = rd32(d + 8);
        for (int r = 0; r < 3; ++r) nav->refs[r] = rd32(d + 12 + 4 * r);
        nav->vob = (uint16_t)rd16(d + 24);
        nav->cell = d[27];
        nav->next = rd32(d + 234 + 80);
        nav->prev = rd32(d + 234 + 84);
        // The forward offsets lie before the next and previous unit fields, the backward ones
        // after them.
        for (int j = 0; j < 19; ++j) {
            nav->fwd[j] = rd32(d + 234 + 4 + 4 * j);
            nav->bwd[j] = rd32(d + 234 + 88 + 4 * j);
        }
        // With both bits clear the unit has no highlight and buttons stays -1.
        if (rd16(p + 96) & 3) {
            nav->buttons = p[113];
            // A button takes 18 bytes, with its neighbours at 6 to 9 and its command at 10 to 17.
            // At most 36 are read, whatever the count says.
            for (int b = 0; b < nav->buttons && b < 36; ++b) {
                const uint8_t* btn = p + 142 + 18 * b;
                for (int k = 6; k < 10; ++k) nav->neighbours.push_back(btn[k] & 0x3F);
                std::array<uint8_t, 8> c;
                std::copy(btn + 10, btn + 18, c.begin());
                nav->commands.push_back(c);
            }
        }
        return true;
    }

    // A command's targets exist: titles, the manager's menu chains, chains,
    // programs and cells of its own domain.
    void checkCommand(const std::array<uint8_t, 8>& c, const std::string& where, int pgcs, const Pgc* in) {
        // Commands of kinds not tested here pass without a finding. Without a chain in "in", links
        // to programs and cells are not checked either.
        uint32_t pgcn = rd16(&c[6]);
        // Relies on run() having set the title count already; the menu chain count in the next
        // test is needed in the same way.
        if (c[0] == 0x30 && c[1] == 0x02 && (c[5] < 1 || c[5] > m_report->titles))
            problem(where + format(": jump to title %d of %d", c[5], m_report->titles));
        if (c[0] == 0x30 && (c[1] == 0x06 || c[1] == 0x08) && (c[5] & 0xC0) == 0xC0) {
            uint32_t n = rd16(&c[2]);
            if (n < 1 || (int)n > m_vmgmPgcs) problem(where + format(": menu chain %u of %d", n, m_vmgmPgcs));
        }
        if (((c[0] == 0x20 && c[1] == 0x04) || (c[0] == 0x71 && c[1] == 0x04)) && (pgcn < 1 || (int)pgcn > pgcs))
            problem(where + format(": link to chain %u of %d", pgcn, pgcs));
        if (in && c[0] == 0x20 && (c[1] & 0x0F) == 0x06 && (c[7] < 1 || c[7] > in->programs))
            problem(where + format(": link to program %d of %d", c[7], in->programs));
        if (in && c[0] == 0x20 && (c[1] & 0x0F) == 0x07 && (c[7] < 1 || c[7] > (int)in->cells.size() / 24))
            problem(where + format(": link to cell %d", c[7]));
    }

    // The units of a set of video objects at vobs: the unit map, every
    // navigation pack, the cell address table and the chains' cells.
    void checkVobs(const std::string& domain, uint32_t vobs, std::pair<const uint8_t*, size_t> map,
                   std::pair<const uint8_t*, size_t> cellTable, const std::vector<Pgc>& pgcs, bool menu,
                   std::vector<Nav>* navs) {
        if (!map.first || !cellTable.first) {
            problem(domain + ": no unit map or cell table");
            return;
        }
        // The map begins with the offset of its last byte: 43 gives (44 - 4) / 4 = 10 units.
        uint32_t n = (rd32(map.first) + 1 - 4) / 4;
        std::set<uint32_t> starts;
        for (uint32_t i = 0; i < n && 4 + 4 * i + 4 <= map.second; ++i) {
            uint32_t lbn = rd32(map.first + 4 + 4 * i);
            Nav nav;
            if (!readNav(vobs, lbn, &nav)) {
                problem(domain + format(": no navigation pack at unit %u (sector %u)", i + 1, lbn));
                // The unit stays out of starts and navs, so whatever points to it is reported as
                // well.
                continue;
            }
            // A unit at 100 with ea 20 ends at 120, so the next must begin at 121.
            if (!navs->empty() && navs->back().lbn + navs->back().ea + 1 != lbn)
                problem(domain + format(": unit at %u does not end where the next begins (%u)", navs->back().lbn, lbn));
            for (uint32_t r : nav.refs)
                if (r > nav.ea) problem(domain + format(": unit at %u: a reference picture ends past the unit", lbn));
            starts.insert(lbn);
            navs->push_back(nav);
        }
        // The first sector after the last unit, which is where the last cell may end without
        // another unit following.
        uint32_t end = navs->empty() ? 0 : navs->back().lbn + navs->back().ea + 1;
        // Cells by their address table.
        uint32_t cells = (rd32(cellTable.first + 4) + 1 - 8) / 12;
        struct Cell {
            uint16_t vob;
            uint8_t id;
            uint32_t first, last;
        };
        std::vector<Cell> table;
        // A last byte of 31 gives (32 - 8) / 12 = 2 cells.
        for (uint32_t i = 0; i < cells && 8 + 12 * i + 12 <= cellTable.second; ++i) {
            const uint8_t* e = cellTable.first + 8 + 12 * i;
            Cell c{(uint16_t)rd16(e), e[2], rd32(e + 4), rd32(e + 8)};
            if (!starts.count(c.first)) problem(domain + format(": cell %u/%u starts at %u, not a unit", c.vob, c.id, c.first));
            if (c.last + 1 != end && !starts.count(c.last + 1))
                problem(domain + format(": cell %u/%u ends at %u, not before a unit", c.vob, c.id, c.last));
            table.push_back(c);
        }
        // Each unit knows its cell, and its search information stays within it.
        for (size_t i = 0; i < navs->size(); ++i) {
            const Nav& v = (*navs)[i];
            // The cell is found by sector range, independently of the cell the unit itself names;
            // the two are compared next.
            auto c = std::find_if(table.begin(), table.end(), [&](const Cell& c) { return v.lbn >= c.first && v.lbn <= c.last; });
            if (c == table.end()) {
                problem(domain + format(": unit at %u is in no cell", v.lbn));
                continue;
            }
            if (c->vob != v.vob || c->id != v.cell)
                problem(domain + format(": unit at %u names cell %u/%u, lies in %u/%u", v.lbn, v.vob, v.cell, c->vob, c->id));
            bool lastInCell = v.lbn + v.ea == c->last;
            // Checks one search offset: from a unit at 120, a backward offset of 20 must meet a
            // unit at 100 that lies in the same cell.
            auto lands = [&](uint32_t offset, bool forward, const char* what) {
                if (offset == kEndOfCell || offset == 0x3FFFFFFF) return;
                uint32_t o = offset & 0x3FFFFFFF;
                uint32_t at = forward ? v.lbn + o : v.lbn - o;
                if (!starts.count(at) || at < c->first || at > c->last)
                    problem(domain + format(": unit at %u: %s leads to %u, not a unit of its cell", v.lbn, what, at));
            };
            // Tested both ways: the last unit must carry the end mark and no other may.
            if (lastInCell != ((v.next & 0x3FFFFFFF) == kEndOfCell))
                problem(domain + format(": unit at %u: next unit %08x at the cell's %s", v.lbn, v.next,
                                        lastInCell ? "end" : "middle"));
            lands(v.next, true, "next unit");
            lands(v.prev, false, "previous unit");
            for (int j = 0; j < 19; ++j) {
                lands(v.fwd[j], true, "forward search");
                lands(v.bwd[j], false, "backward search");
            }
            // Times have to rise only within one video object, as a new one may start its clock
            // again.
            if (i > 0 && (*navs)[i - 1].vob == v.vob && (*navs)[i - 1].sPtm >= v.sPtm)
                problem(domain + format(": unit at %u does not start after the one before", v.lbn));
        }
        // The chains' cells.
        for (size_t g = 0; g < pgcs.size(); ++g)
            for (size_t k = 0; k + 24 <= pgcs[g].cells.size(); k += 24) {
                const uint8_t* e = pgcs[g].cells.data() + k;
                uint32_t first = rd32(e + 8), lastVobu = rd32(e + 16), last = rd32(e + 20);
                std::string at = domain + format(" chain %zu cell %zu", g + 1, k / 24 + 1);
                if (!starts.count(first)) problem(at + format(": starts at %u, not a unit", first));
                if (!starts.count(lastVobu)) problem(at + format(": last unit %u is not a unit", lastVobu));
                // A last unit that was not found has been reported above, so its end is not
                // compared again.
                auto v = std::find_if(navs->begin(), navs->end(), [&](const Nav& n) { return n.lbn == lastVobu; });
                // A last unit at 121 with ea 20 requires the cell to end at 141.
                if (v != navs->end() && v->lbn + v->ea != last) problem(at + format(": ends at %u, its last unit at %u", last, v->lbn + v->ea));
                if (first > lastVobu || lastVobu > last) problem(at + ": addresses out of order");
            }
        if (menu) {
            // Buttons: neighbours among the page's buttons, commands that land.
            for (const Nav& v : *navs) {
                if (v.buttons < 0) continue;
                // Neighbours count from 1, so 0 is reported too.
                for (int b : v.neighbours)
                    if (b < 1 || b > v.buttons) problem(domain + format(": unit at %u: a button's neighbour %d", v.lbn, b));
                for (const auto& c : v.commands) checkCommand(c, domain + format(" button at %u", v.lbn), (int)pgcs.size(), nullptr);
            }
        }
    }

    HRESULT run() {
        std::vector<uint8_t> vmg;
        HRESULT hr = ifo(0, "DVDVIDEO-VMG", &vmg);
        // S_FALSE would look like success to the caller, hence E_FAIL.
        if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
        auto tt = table(vmg, 0xC4);
        if (!tt.first) return E_FAIL;
        struct Title {
            int chapters, set, ttn;
            uint32_t sector;
        };
        std::vector<Title> titles;
        for (uint32_t i = 0; i < rd16(tt.first) && 8 + 12 * i + 12 <= tt.second; ++i) {
            const uint8_t* e = tt.first + 8 + 12 * i;
            titles.push_back({(int)rd16(e + 2), e[6], e[7], rd32(e + 8)});
        }
        // Set before any command is checked, because jumps are measured against it. It counts the
        // entries actually read, not the number the table claims.
        m_report->titles = (int)titles.size();
        m_report->titleSets = (int)rd16(vmg.data() + 0x3E);

        // The manager's menus.
        std::vector<Pgc> menus;
        auto ut = table(vmg, 0xC8);
        if (ut.first && ut.second >= 16) {
            // Offset 12 is the chain table position in the first language entry; further languages
            // are not read.
            uint32_t lu = rd32(ut.first + 12);
            if (lu < ut.second) menus = readPgcTable(ut.first + lu, ut.second - lu);
        }
        m_vmgmPgcs = (int)menus.size();
        // Zero means no menu video. The chains' commands are still checked further down.
        if (rd32(vmg.data() + 0xC0)) {
            std::vector<Nav> navs;
            checkVobs("menu", rd32(vmg.data() + 0xC0), table(vmg, 0xDC), table(vmg, 0xD8), menus, true, &navs);
            m_report->menuVobus = (int)navs.size();
            for (const Pgc& p : menus) {
                // A chain without cells shows no picture and holds only commands, like a title's
                // helper chain, so it is not a page.
                if (p.cells.empty()) continue;
                ++m_report->menuPages;
                uint32_t first = rd32(p.cells.data() + 8);
                auto v = std::find_if(navs.begin(), navs.end(), [&](const Nav& n) { return n.lbn == first; });
                // -1 says that the page's first unit was not found, 0 that it has no highlight.
                m_report->buttons.push_back(v == navs.end() ? -1 : std::max(v->buttons, 0));
            }
        }
        for (size_t g = 0; g < menus.size(); ++g)
            for (const auto& c : menus[g].commands) checkCommand(c, format("menu chain %zu", g + 1), m_vmgmPgcs, &menus[g]);
        // A byte offset into the IFO, unlike the sector pointers that table() follows.
        uint32_t fp = rd32(vmg.data() + 0x84);
        if (fp && fp + 236 <= vmg.size()) {
            uint32_t cmd = rd16(vmg.data() + fp + 0xE4);
            if (cmd) {
                const uint8_t* c = vmg.data() + fp + cmd;
                for (uint32_t k = 0; k < rd16(c) && fp + cmd + 16 + 8 * k <= vmg.size(); ++k) {
                    std::array<uint8_t, 8> a;
                    std::copy(c + 8 + 8 * k, c + 16 + 8 * k, a.begin());
                    // With 0 chains given, a link to a chain is always reported here.
                    checkCommand(a, "first play", 0, nullptr);
                }
            }
        } else {
            problem("no first play chain");
        }

        // Every title set, where the titles that use it say it starts.
        for (int s = 1; s <= m_report->titleSets; ++s) {
            // A set's place is known only from the titles that use it, so one without a title
            // cannot be examined.
            auto t = std::find_if(titles.begin(), titles.end(), [&](const Title& x) { return x.set == s; });
            if (t == titles.end()) {
                problem(format("title set %d: no title plays it", s));
                continue;
            }
            std::string domain = format("title set %d", s);
            std::vector<uint8_t> vts;
            hr = ifo(t->sector, "DVDVIDEO-VTS", &vts);
            if (hr != S_OK) {
                problem(domain + format(": no title set information at sector %u", t->sector));
                continue;
            }
            auto pgcit = table(vts, 0xCC);
            std::vector<Pgc> pgcs = pgcit.first ? readPgcTable(pgcit.first, pgcit.second) : std::vector<Pgc>();
            std::vector<Nav> navs;
            checkVobs(domain, t->sector + rd32(vts.data() + 0xC4), table(vts, 0xE4), table(vts, 0xE0), pgcs, false, &navs);
            m_report->vobus += (int)navs.size();
            for (size_t g = 0; g < pgcs.size(); ++g) {
                m_report->cells += (int)pgcs[g].cells.size() / 24;
                for (const auto& c : pgcs[g].commands) checkCommand(c, domain + format(" chain %zu", g + 1), (int)pgcs.size(), &pgcs[g]);
            }
            // Chapters: each names a chain and a program that exist.
            auto ptt = table(vts, 0xC8);
            if (ptt.first) {
                // Runs from the first title's entries to the end of the table, and so covers every
                // title of the set.
                uint32_t at = rd32(ptt.first + 8);
                uint32_t endAt = rd32(ptt.first + 4) + 1;
                for (uint32_t k = at; k + 4 <= endAt && k + 4 <= ptt.second; k += 4) {
                    uint32_t pgcn = rd16(ptt.first + k), pgn = rd16(ptt.first + k + 2);
                    ++m_report->chapters;
                    // The chain number is tested first because it then serves as an index.
                    if (pgcn < 1 || pgcn > pgcs.size() || (int)pgn > pgcs[pgcn - 1].programs)
                        problem(domain + format(": chapter names chain %u program %u", pgcn, pgn));
                }
            }
            // The time map's entries are units.
            auto tmap = table(vts, 0xD4);
            if (tmap.first && tmap.second >= 16) {
                // Only the first map is read. Its entry count is at byte 2 and its entries follow
                // from byte 4.
                uint32_t at = rd32(tmap.first + 8);
                uint32_t entries = at + 4 <= tmap.second ? rd16(tmap.first + at + 2) : 0;
                for (uint32_t k = 0; k < entries && at + 4 + 4 * k + 4 <= tmap.second; ++k) {
                    // The top bit is a flag and not part of the sector.
                    uint32_t lbn = rd32(tmap.first + at + 4 + 4 * k) & 0x7FFFFFFF;
                    if (!std::any_of(navs.begin(), navs.end(), [&](const Nav& n) { return n.lbn == lbn; }))
                        problem(domain + format(": time map entry %u (sector %u) is not a unit", k + 1, lbn));
                }
            } else {
                problem(domain + ": no time map");
            }
            // The title set's menu chains.
            auto vtsm = table(vts, 0xD0);
            if (vtsm.first && vtsm.second >= 16) {
                uint32_t lu = rd32(vtsm.first + 12);
                std::vector<Pgc> m = lu < vtsm.second ? readPgcTable(vtsm.first + lu, vtsm.second - lu) : std::vector<Pgc>();
                // These chains have no video here, so only their commands are checked, against the
                // set's own menu chains.
                for (size_t g = 0; g < m.size(); ++g)
                    for (const auto& c : m[g].commands) checkCommand(c, domain + format(" menu %zu", g + 1), (int)m.size(), &m[g]);
            }
        }
        return S_OK;
    }

private:
    DvdSectors& m_disc;
    DvdReport* m_report;
    int m_vmgmPgcs = 0;
};

}  // namespace

HRESULT FolderSectors(const std::wstring& dir, std::unique_ptr<DvdSectors>* out) {
    std::unique_ptr<Folder> folder(new Folder());
    std::vector<uint8_t> vmg;
    // 64 sectors are the most that is read, so title entries beyond them are not found.
    HRESULT hr = readFile(dir + L"\\VIDEO_TS.IFO", &vmg, 64 * kSectorBytes);
    if (FAILED(hr)) return hr;
    if (vmg.size() < kSectorBytes || memcmp(vmg.data(), "DVDVIDEO-VMG", 12)) return E_FAIL;
    folder->add(0, dir + L"\\VIDEO_TS.IFO");
    if (rd32(vmg.data() + 0xC0)) folder->add(rd32(vmg.data() + 0xC0), dir + L"\\VIDEO_TS.VOB");
    uint32_t bup = folder->sectors(dir + L"\\VIDEO_TS.IFO");
    // The backup ends on the last sector of the manager's area: with last sector 209 and 5 sectors
    // it starts at 205.
    folder->add(rd32(vmg.data() + 0x0C) + 1 - bup, dir + L"\\VIDEO_TS.BUP");
    // Each title set where the title table puts it.
    uint32_t tt = rd32(vmg.data() + 0xC4) * kSectorBytes;
    for (int s = 1; s <= (int)rd16(vmg.data() + 0x3E); ++s) {
        // Stands for a set that no title names; it is skipped, as its place is unknown.
        uint32_t at = ~0u;
        // The bounds test comes first, so the count is read only when the table lies within the
        // buffer.
        for (uint32_t i = 0; tt + 8 + 12 * i + 12 <= vmg.size() && i < rd16(vmg.data() + tt); ++i)
            if (vmg[tt + 8 + 12 * i + 6] == s) {
                at = rd32(vmg.data() + tt + 8 + 12 * i + 8);
                break;
            }
        if (at == ~0u) continue;
        wchar_t name[32];
        swprintf(name, 32, L"\\VTS_%02d_0.IFO", s);
        std::vector<uint8_t> vts;
        // One sector is enough here, since the pointers used below all lie in it.
        if (FAILED(readFile(dir + name, &vts, kSectorBytes)) || vts.size() < kSectorBytes) continue;
        folder->add(at, dir + name);
        swprintf(name, 32, L"\\VTS_%02d_0.VOB", s);
        if (rd32(vts.data() + 0xC0)) folder->add(at + rd32(vts.data() + 0xC0), dir + name);
        uint32_t vob = at + rd32(vts.data() + 0xC4);
        // The parts follow each other without gaps, so each starts where the one before ended.
        for (int k = 1; k <= 9; ++k) {
            swprintf(name, 32, L"\\VTS_%02d_%d.VOB", s, k);
            folder->add(vob, dir + name);
            vob += folder->sectors(dir + name);
        }
        swprintf(name, 32, L"\\VTS_%02d_0.BUP", s);
        uint32_t ifoSectors = rd32(vts.data() + 0x1C) + 1;
        // The backup is placed from the end of the set, with the length the IFO gives for itself.
        folder->add(at + rd32(vts.data() + 0x0C) + 1 - ifoSectors, dir + name);
    }
    *out = std::move(folder);
    return S_OK;
}

HRESULT InspectDvd(DvdSectors& disc, DvdReport* report) {
    *report = DvdReport();
    // Success means only that the inspection ran; the findings are in the report.
    return Inspector(disc, report).run();
}

}  // namespace dvdvideo
