/*
 * Builds the directory side of a CD-ROM XA disc image: volume descriptors, directories and path
 * tables for an ISO 9660 tree and, if asked for, a Joliet tree over the same files. Entries sit in
 * one list and refer to each other by index, with entry 0 as the root and a sorted child list per
 * tree. Callers add folders and files first, then call place() to give directories and path tables
 * their sectors, then structures() to get the bytes. File contents are not handled here; a file is
 * only a start sector and a size. Adding entries after place() makes the layout stale, so it must
 * run again.
 */
#include "XaFileSystem.h"

#include <discfs/NameMapper.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace vcdvideo {

namespace {

const uint32_t kBlock = 2048;
// XA attributes of a directory record: readable by all, and the kind.
const uint16_t kXaFolder = 0x8D55, kXaForm1 = 0x0D55, kXaForm2 = 0x1555;

// Stores the value little endian, then big endian, as ISO 9660 wants: 2048 (0x0800) becomes 00 08
// 08 00.
void Both16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v); }
void Both32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)), p[7 - i] = uint8_t(v >> (8 * i));
}
// Pads with spaces and cuts text that is longer than the field; no terminator is written.
void Text(uint8_t* p, size_t field, const std::string& text) {
    memset(p, ' ', field);
    memcpy(p, text.data(), std::min(field, text.size()));
}

// Widens a short name so that both trees can be sorted with the same comparison.
std::u16string Ident(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

// Creates the root as entry 0, which folders(), pathTable() and descriptor() rely on. The time is
// taken once, in UTC, so that each record and descriptor carries the same stamp; the last byte is
// the zone offset, 0.
XaFileSystem::XaFileSystem(bool joliet) : m_joliet(joliet) {
    m_entries.push_back(Entry());
    m_entries[0].folder = true;
    SYSTEMTIME now;
    GetSystemTime(&now);
    const uint8_t t[7] = {uint8_t(now.wYear - 1900), uint8_t(now.wMonth), uint8_t(now.wDay), uint8_t(now.wHour),
                          uint8_t(now.wMinute), uint8_t(now.wSecond), 0};
    memcpy(m_time, t, sizeof t);
}

// Appends the entry and files it under its parent in both trees, even when Joliet is off. The
// result is an index, which stays good as the list grows, where a reference could dangle.
// Duplicate names are not rejected; the stable sort keeps them in the order they were added.
int XaFileSystem::add(int parent, Entry e) {
    if (e.longName.empty()) e.longName = Ident(e.name);
    e.parent = parent;
    m_entries.push_back(e);
    const int index = (int)m_entries.size() - 1;
    for (Tree tree : {Iso, Joliet}) {
        std::vector<int>& c = m_entries[(size_t)parent].children[tree];
        c.push_back(index);
        std::stable_sort(c.begin(), c.end(), [&](int a, int b) {
            const Entry &x = m_entries[(size_t)a], &y = m_entries[(size_t)b];
            return tree == Iso ? discfs::IsoIdentLess(Ident(x.name), Ident(y.name))
                               : discfs::IsoIdentLess(x.longName, y.longName);
        });
    }
    return index;
}

int XaFileSystem::addFolder(int parent, const std::string& name, const std::u16string& longName) {
    Entry e;
    e.name = name;
    e.longName = longName;
    e.folder = true;
    return add(parent, e);
}

int XaFileSystem::addFile(int parent, const std::string& name, uint32_t lba, uint32_t size, bool form2,
                          uint8_t fileNumber, const std::u16string& longName) {
    Entry e;
    e.name = name;
    e.longName = longName;
    // Both trees point at the same data, so a file is stored once. Folders get a separate sector
    // per tree from place().
    e.lba[Iso] = e.lba[Joliet] = lba;
    e.size = size;
    e.form2 = form2;
    e.fileNumber = fileNumber;
    return add(parent, e);
}

// Changes neither names nor record lengths, so the layout from place() stays valid; call it before
// structures() for the new values to appear there.
void XaFileSystem::setFile(int file, uint32_t lba, uint32_t size) {
    m_entries[(size_t)file].lba[Iso] = m_entries[(size_t)file].lba[Joliet] = lba;
    m_entries[(size_t)file].size = size;
}

// Compares the short name exactly, case included and without the ";1" version. Returns -1 if there
// is no match.
int XaFileSystem::child(int folder, const std::string& name) const {
    for (int c : m_entries[(size_t)folder].children[Iso])
        if (m_entries[(size_t)c].name == name) return c;
    return -1;
}

// A record's identifier: ISO 9660 bytes, a file's with its version; or the
// long name in UCS-2 big endian.
std::string XaFileSystem::identifier(const Entry& e, Tree tree) const {
    if (tree == Iso) return e.folder ? e.name : e.name + ";1";
    std::string id;
    for (char16_t c : e.longName) id += char(c >> 8), id += char(c & 0xFF);
    return id;
}

// The identifier and size are passed in because the "." and ".." records use special identifiers,
// and a folder's size is computed, not stored.
std::vector<uint8_t> XaFileSystem::record(const Entry& e, Tree tree, const std::string& id, uint32_t size) const {
    const size_t nameBytes = id.size();
    // A pad byte after an even-length name makes the XA field start at an even offset: "A.DAT;1"
    // has 7 bytes, so base is 40 and the record 54. The length must fit in one byte, which limits
    // the identifier to 207 bytes, or 103 long-name characters.
    const size_t base = 33 + nameBytes + (nameBytes % 2 == 0 ? 1 : 0);
    std::vector<uint8_t> r(base + 14, 0);
    r[0] = uint8_t(r.size());
    Both32(&r[2], e.lba[tree]);
    Both32(&r[10], size);
    memcpy(&r[18], m_time, 7);
    r[25] = e.folder ? 0x02 : 0x00;
    Both16(&r[28], 1);
    r[32] = uint8_t(nameBytes);
    memcpy(&r[33], id.data(), nameBytes);
    // The XA system use field: owner and group 0, attributes, "XA", the
    // file number.
    uint8_t* xa = &r[base];
    const uint16_t attributes = e.folder ? kXaFolder : e.form2 ? kXaForm2 : kXaForm1;
    xa[4] = uint8_t(attributes >> 8), xa[5] = uint8_t(attributes);
    xa[6] = 'X', xa[7] = 'A';
    xa[8] = e.fileNumber;
    return r;
}

// Needs the sectors set by place(), since the records hold them. "." and ".." come first, then the
// children in sorted order.
std::vector<uint8_t> XaFileSystem::folderRecords(int folder, Tree tree) const {
    const Entry& f = m_entries[(size_t)folder];
    std::vector<uint8_t> out;
    auto add = [&](const std::vector<uint8_t>& r) {
        const size_t used = out.size() % kBlock;
        // A record may not cross a sector boundary, so the rest of the sector is zeroed and the
        // record starts the next one.
        if (used + r.size() > kBlock) out.resize(out.size() + (kBlock - used), 0);
        out.insert(out.end(), r.begin(), r.end());
    };
    const Entry& up = m_entries[(size_t)f.parent];
    add(record(f, tree, std::string(1, '\0'), folderSectors(folder, tree) * kBlock));
    add(record(up, tree, std::string(1, '\1'), folderSectors(f.parent, tree) * kBlock));
    for (int c : f.children[tree]) {
        const Entry& e = m_entries[(size_t)c];
        add(record(e, tree, identifier(e, tree), e.folder ? folderSectors(c, tree) * kBlock : e.size));
    }
    out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    return out;
}

// Repeats the packing of folderRecords() by lengths alone, so it works before any sector is known.
// The two must stay in step, or directories would overrun the space place() gave them. With 2040
// bytes used, a 54-byte record skips 8 and ends at 2102, giving 2 sectors.
uint32_t XaFileSystem::folderSectors(int folder, Tree tree) const {
    const Entry& f = m_entries[(size_t)folder];
    size_t bytes = 0;
    auto add = [&](size_t len) {
        if (bytes % kBlock + len > kBlock) bytes += kBlock - bytes % kBlock;
        bytes += len;
    };
    // "." and ".." have a one-byte identifier: 33 + 1 + 14 = 48.
    add(48);
    add(48);
    for (int c : f.children[tree]) {
        const size_t id = identifier(m_entries[(size_t)c], tree).size();
        add(33 + id + (id % 2 == 0 ? 1 : 0) + 14);
    }
    return uint32_t((bytes + kBlock - 1) / kBlock);
}

// Walks breadth first, so parents precede their children and siblings keep their sorted order. The
// path table requires this order, and place() and structures() share it.
std::vector<int> XaFileSystem::folders(Tree tree) const {
    std::vector<int> order;
    std::deque<int> queue(1, 0);
    while (!queue.empty()) {
        const int f = queue.front();
        queue.pop_front();
        order.push_back(f);
        for (int c : m_entries[(size_t)f].children[tree])
            if (m_entries[(size_t)c].folder) queue.push_back(c);
    }
    return order;
}

std::vector<uint8_t> XaFileSystem::pathTable(Tree tree, bool bigEndian) const {
    const std::vector<int> order = folders(tree);
    std::vector<int> number(m_entries.size(), 0);
    // Path table numbers start at 1, with the root first.
    for (size_t i = 0; i < order.size(); ++i) number[(size_t)order[i]] = (int)i + 1;
    std::vector<uint8_t> out;
    for (int f : order) {
        const Entry& e = m_entries[(size_t)f];
        const std::string id = f == 0 ? std::string(1, '\0') : identifier(e, tree);
        const uint32_t lba = e.lba[tree];
        const uint32_t parent = (uint32_t)number[(size_t)e.parent];
        out.push_back(uint8_t(id.size()));
        out.push_back(0);
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(lba >> (bigEndian ? 24 - 8 * i : 8 * i)));
        out.push_back(uint8_t(bigEndian ? parent >> 8 : parent));
        out.push_back(uint8_t(bigEndian ? parent : parent >> 8));
        out.insert(out.end(), id.begin(), id.end());
        // Entries are padded to even length: a 3-byte name takes 8 + 3 + 1 = 12 bytes.
        if (id.size() % 2) out.push_back(0);
    }
    return out;
}

// Lays out each tree as its directories, then the little endian path table, then the big endian
// one, starting after the descriptors at sector 16 onward. A lone root without Joliet takes sector
// 18, with tables at 19 and 20, so the limit must be at least 21. On false the sectors have still
// been assigned.
bool XaFileSystem::place(uint32_t limit) {
    uint32_t at = m_joliet ? 19 : 18;
    for (Tree tree : {Iso, Joliet}) {
        if (tree == Joliet && !m_joliet) break;
        for (int f : folders(tree)) {
            m_entries[(size_t)f].lba[tree] = at;
            at += folderSectors(f, tree);
        }
        // The table's size does not depend on the sectors in it or on byte order, so one
        // measurement serves both copies.
        const uint32_t pathSectors = uint32_t((pathTable(tree, false).size() + kBlock - 1) / kBlock);
        m_pathL[tree] = at;
        m_pathM[tree] = at + pathSectors;
        at += 2 * pathSectors;
    }
    return at <= limit;
}

// Must follow place(), as it records the root's and path tables' sectors.
std::vector<uint8_t> XaFileSystem::descriptor(const Volume& v, Tree tree) const {
    std::vector<uint8_t> d(kBlock, 0);
    d[0] = tree == Iso ? 1 : 2;
    memcpy(&d[1], "CD001", 5);
    d[6] = 1;
    // Texts: a-characters, or UCS-2 big endian padded with spaces.
    auto text = [&](uint8_t* p, size_t field, const std::string& t) {
        if (tree == Iso) return Text(p, field, t);
        // An odd field such as 37 bytes holds 18 characters, and its last byte stays zero.
        for (size_t i = 0; i + 1 < field; i += 2) p[i] = 0, p[i + 1] = i / 2 < t.size() ? uint8_t(t[i / 2]) : ' ';
    };
    text(&d[8], 32, v.systemId);
    text(&d[40], 32, v.label);
    Both32(&d[80], v.sectors);
    if (tree == Joliet) memcpy(&d[88], "%/E", 3);  // UCS-2 level 3
    Both16(&d[120], 1);
    Both16(&d[124], 1);
    Both16(&d[128], kBlock);
    // The exact length in bytes, not rounded up to sectors.
    Both32(&d[132], (uint32_t)pathTable(tree, false).size());
    for (int i = 0; i < 4; ++i) d[140 + i] = uint8_t(m_pathL[tree] >> (8 * i));
    for (int i = 0; i < 4; ++i) d[148 + i] = uint8_t(m_pathM[tree] >> (24 - 8 * i));
    // The root's record, without the XA field.
    const Entry& root = m_entries[0];
    d[156] = 34;
    Both32(&d[158], root.lba[tree]);
    Both32(&d[166], folderSectors(0, tree) * kBlock);
    memcpy(&d[174], m_time, 7);
    d[181] = 0x02;
    Both16(&d[184], 1);
    d[188] = 1;
    text(&d[190], 128, "");
    text(&d[318], 128, "");
    text(&d[446], 128, v.preparerId);
    text(&d[574], 128, v.applicationId);
    text(&d[702], 37, "");
    text(&d[739], 37, "");
    text(&d[776], 37, "");
    // Sixteen digits and the terminator; only the digits are copied, leaving the zone byte 0.
    char date[17];
    wsprintfA(date, "%04u%02u%02u%02u%02u%02u00", m_time[0] + 1900u, m_time[1], m_time[2], m_time[3], m_time[4],
              m_time[5]);
    memcpy(&d[813], date, 16);
    memcpy(&d[830], date, 16);
    // Sixteen '0' digits mean that the expiration and effective dates are not specified.
    memset(&d[847], '0', 16);
    memset(&d[864], '0', 16);
    d[881] = 1;
    memcpy(&d[1024], "CD-XA001", 8);
    return d;
}

// Each run is a start sector and its bytes. Path table runs are not padded to a full sector,
// unlike the others.
std::vector<XaFileSystem::Run> XaFileSystem::structures(const Volume& volume) const {
    std::vector<Run> runs;
    runs.push_back({16, descriptor(volume, Iso)});
    if (m_joliet) runs.push_back({17, descriptor(volume, Joliet)});
    std::vector<uint8_t> end(kBlock, 0);
    end[0] = 255;
    memcpy(&end[1], "CD001", 5);
    end[6] = 1;
    runs.push_back({m_joliet ? 18u : 17u, end});
    for (Tree tree : {Iso, Joliet}) {
        if (tree == Joliet && !m_joliet) break;
        // One run can hold the tree's directories because place() put them back to back in this
        // same order, from the root on.
        std::vector<uint8_t> dirs;
        for (int f : folders(tree)) {
            std::vector<uint8_t> r = folderRecords(f, tree);
            dirs.insert(dirs.end(), r.begin(), r.end());
        }
        runs.push_back({m_entries[0].lba[tree], dirs});
        runs.push_back({m_pathL[tree], pathTable(tree, false)});
        runs.push_back({m_pathM[tree], pathTable(tree, true)});
    }
    return runs;
}

}  // namespace vcdvideo
