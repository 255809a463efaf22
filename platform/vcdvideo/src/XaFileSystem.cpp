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

void Both16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v); }
void Both32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)), p[7 - i] = uint8_t(v >> (8 * i));
}
void Text(uint8_t* p, size_t field, const std::string& text) {
    memset(p, ' ', field);
    memcpy(p, text.data(), std::min(field, text.size()));
}

std::u16string Ident(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

XaFileSystem::XaFileSystem() {
    m_entries.push_back(Entry());
    m_entries[0].folder = true;
    SYSTEMTIME now;
    GetSystemTime(&now);
    const uint8_t t[7] = {uint8_t(now.wYear - 1900), uint8_t(now.wMonth), uint8_t(now.wDay), uint8_t(now.wHour),
                          uint8_t(now.wMinute), uint8_t(now.wSecond), 0};
    memcpy(m_time, t, sizeof t);
}

int XaFileSystem::addFolder(int parent, const std::string& name) {
    Entry e;
    e.name = name;
    e.folder = true;
    e.parent = parent;
    m_entries.push_back(e);
    const int index = (int)m_entries.size() - 1;
    m_entries[(size_t)parent].children.push_back(index);
    sortChildren(parent);
    return index;
}

int XaFileSystem::addFile(int parent, const std::string& name, uint32_t lba, uint32_t size, bool form2,
                          uint8_t fileNumber) {
    Entry e;
    e.name = name;
    e.parent = parent;
    e.lba = lba;
    e.size = size;
    e.form2 = form2;
    e.fileNumber = fileNumber;
    m_entries.push_back(e);
    const int index = (int)m_entries.size() - 1;
    m_entries[(size_t)parent].children.push_back(index);
    sortChildren(parent);
    return index;
}

void XaFileSystem::setFile(int file, uint32_t lba, uint32_t size) {
    m_entries[(size_t)file].lba = lba;
    m_entries[(size_t)file].size = size;
}

int XaFileSystem::child(int folder, const std::string& name) const {
    for (int c : m_entries[(size_t)folder].children)
        if (m_entries[(size_t)c].name == name) return c;
    return -1;
}

void XaFileSystem::sortChildren(int folder) {
    std::vector<int>& c = m_entries[(size_t)folder].children;
    std::stable_sort(c.begin(), c.end(), [&](int a, int b) {
        const Entry &x = m_entries[(size_t)a], &y = m_entries[(size_t)b];
        return discfs::IsoIdentLess(Ident(x.name), Ident(y.name));
    });
}

std::vector<uint8_t> XaFileSystem::record(const Entry& e, const std::string& id, uint32_t lba, uint32_t size) const {
    const size_t nameBytes = id.size();
    const size_t base = 33 + nameBytes + (nameBytes % 2 == 0 ? 1 : 0);
    std::vector<uint8_t> r(base + 14, 0);
    r[0] = uint8_t(r.size());
    Both32(&r[2], lba);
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

std::vector<uint8_t> XaFileSystem::folderRecords(int folder) const {
    const Entry& f = m_entries[(size_t)folder];
    std::vector<uint8_t> out;
    auto add = [&](const std::vector<uint8_t>& r) {
        const size_t used = out.size() % kBlock;
        if (used + r.size() > kBlock) out.resize(out.size() + (kBlock - used), 0);
        out.insert(out.end(), r.begin(), r.end());
    };
    const uint32_t size = folderSectors(folder) * kBlock;
    const Entry& up = m_entries[(size_t)f.parent];
    add(record(f, std::string(1, '\0'), f.lba, size));
    add(record(up, std::string(1, '\1'), up.lba, folderSectors(f.parent) * kBlock));
    for (int c : f.children) {
        const Entry& e = m_entries[(size_t)c];
        add(record(e, e.folder ? e.name : e.name + ";1", e.lba, e.folder ? folderSectors(c) * kBlock : e.size));
    }
    out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    return out;
}

uint32_t XaFileSystem::folderSectors(int folder) const {
    const Entry& f = m_entries[(size_t)folder];
    size_t bytes = 0;
    auto add = [&](size_t len) {
        if (bytes % kBlock + len > kBlock) bytes += kBlock - bytes % kBlock;
        bytes += len;
    };
    add(48);
    add(48);
    for (int c : f.children) {
        const Entry& e = m_entries[(size_t)c];
        const size_t id = e.name.size() + (e.folder ? 0 : 2);
        add(33 + id + (id % 2 == 0 ? 1 : 0) + 14);
    }
    return uint32_t((bytes + kBlock - 1) / kBlock);
}

std::vector<int> XaFileSystem::folders() const {
    std::vector<int> order;
    std::deque<int> queue(1, 0);
    while (!queue.empty()) {
        const int f = queue.front();
        queue.pop_front();
        order.push_back(f);
        for (int c : m_entries[(size_t)f].children)
            if (m_entries[(size_t)c].folder) queue.push_back(c);
    }
    return order;
}

std::vector<uint8_t> XaFileSystem::pathTable(bool bigEndian) const {
    const std::vector<int> order = folders();
    std::vector<int> number(m_entries.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) number[(size_t)order[i]] = (int)i + 1;
    std::vector<uint8_t> out;
    for (int f : order) {
        const Entry& e = m_entries[(size_t)f];
        const std::string id = f == 0 ? std::string(1, '\0') : e.name;
        const uint32_t lba = e.lba;
        const uint32_t parent = (uint32_t)number[(size_t)e.parent];
        out.push_back(uint8_t(id.size()));
        out.push_back(0);
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(lba >> (bigEndian ? 24 - 8 * i : 8 * i)));
        out.push_back(uint8_t(bigEndian ? parent >> 8 : parent));
        out.push_back(uint8_t(bigEndian ? parent : parent >> 8));
        out.insert(out.end(), id.begin(), id.end());
        if (id.size() % 2) out.push_back(0);
    }
    return out;
}

uint32_t XaFileSystem::pathTableSectors() const {
    return uint32_t((pathTable(false).size() + kBlock - 1) / kBlock);
}

std::vector<uint8_t> XaFileSystem::primaryDescriptor(const Volume& v) const {
    std::vector<uint8_t> d(kBlock, 0);
    d[0] = 1;
    memcpy(&d[1], "CD001", 5);
    d[6] = 1;
    Text(&d[8], 32, v.systemId);
    Text(&d[40], 32, v.label);
    Both32(&d[80], v.sectors);
    Both16(&d[120], 1);
    Both16(&d[124], 1);
    Both16(&d[128], kBlock);
    Both32(&d[132], (uint32_t)pathTable(false).size());
    for (int i = 0; i < 4; ++i) d[140 + i] = uint8_t(v.pathTableL >> (8 * i));
    for (int i = 0; i < 4; ++i) d[148 + i] = uint8_t(v.pathTableM >> (24 - 8 * i));
    // The root's record, without the XA field.
    const Entry& root = m_entries[0];
    d[156] = 34;
    Both32(&d[158], root.lba);
    Both32(&d[166], folderSectors(0) * kBlock);
    memcpy(&d[174], m_time, 7);
    d[181] = 0x02;
    Both16(&d[184], 1);
    d[188] = 1;
    Text(&d[190], 128, "");
    Text(&d[318], 128, "");
    Text(&d[446], 128, v.preparerId);
    Text(&d[574], 128, v.applicationId);
    Text(&d[702], 37 * 3, "");
    char date[17];
    wsprintfA(date, "%04u%02u%02u%02u%02u%02u00", m_time[0] + 1900u, m_time[1], m_time[2], m_time[3], m_time[4],
              m_time[5]);
    memcpy(&d[813], date, 16);
    memcpy(&d[830], date, 16);
    memset(&d[847], '0', 16);
    memset(&d[864], '0', 16);
    d[881] = 1;
    memcpy(&d[1024], "CD-XA001", 8);
    return d;
}

std::vector<uint8_t> XaFileSystem::terminator() {
    std::vector<uint8_t> d(kBlock, 0);
    d[0] = 255;
    memcpy(&d[1], "CD001", 5);
    d[6] = 1;
    return d;
}

}  // namespace vcdvideo
