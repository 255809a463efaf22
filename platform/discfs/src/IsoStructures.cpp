// ISO 9660 / Joliet path tables, directories and volume descriptors.
#include "IsoStructures.h"

#include <windows.h>

#include <cstring>

namespace discfs {

namespace {

// ISO names take one byte a character and files get a version suffix: A.TXT becomes the 7 bytes
// A.TXT;1. Joliet names go out as big-endian 16-bit units without a suffix, so the same name takes
// 10 bytes.
std::vector<uint8_t> Ident(const std::u16string& name, bool joliet, bool file)
{
    std::vector<uint8_t> out;
    if (joliet) {
        for (char16_t c : name) { out.push_back(uint8_t(c >> 8)); out.push_back(uint8_t(c)); }
    } else {
        for (char16_t c : name) out.push_back(uint8_t(c));
        if (file) { out.push_back(';'); out.push_back('1'); }
    }
    return out;
}

SYSTEMTIME Utc(uint64_t filetime)
{
    FILETIME ft;
    ft.dwLowDateTime = DWORD(filetime);
    ft.dwHighDateTime = DWORD(filetime >> 32);
    SYSTEMTIME st = {};
    // A directory record holds the year as one byte counted from 1900, so 2155 is the last that
    // fits. Filetime 0, a date in 1601, falls outside and becomes midnight on 1 January 1980.
    if (!FileTimeToSystemTime(&ft, &st) || st.wYear < 1900 || st.wYear > 2155) {
        memset(&st, 0, sizeof st);
        st.wYear = 1980; st.wMonth = 1; st.wDay = 1;
    }
    return st;
}

void PutRecordTime(uint8_t* p, uint64_t filetime)
{
    SYSTEMTIME st = Utc(filetime);
    p[0] = uint8_t(st.wYear - 1900); p[1] = uint8_t(st.wMonth); p[2] = uint8_t(st.wDay);
    p[3] = uint8_t(st.wHour); p[4] = uint8_t(st.wMinute); p[5] = uint8_t(st.wSecond); p[6] = 0;
}

void PutLongTime(uint8_t* p, uint64_t filetime)
{
    SYSTEMTIME st = Utc(filetime);
    char text[20];
    // Sixteen digits and the closing zero; milliseconds are cut to hundredths, so 987 gives 98.
    // The byte set after the digits is the zone offset, 0 because the time is UTC.
    wsprintfA(text, "%04u%02u%02u%02u%02u%02u%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
              st.wSecond, st.wMilliseconds / 10);
    memcpy(p, text, 16);
    p[16] = 0;
}

// Appends one directory record; records never cross a block boundary.
void AddRecord(std::vector<uint8_t>& out, uint32_t lba, uint32_t size, uint8_t flags,
               const std::vector<uint8_t>& id, uint64_t time)
{
    // 33 fixed bytes, the identifier and a pad byte where needed to keep the length even: 1 byte
    // gives 34, 12 bytes give 46. The length is stored in one byte, so an identifier may have at
    // most 221 bytes; 222 would come to 256.
    size_t len = 33 + id.size() + (id.size() % 2 == 0 ? 1 : 0);
    size_t used = out.size() % kBlock;
    // The rest of the block stays zero. The reader takes a zero length byte as the sign to go on
    // at the next block.
    if (used + len > kBlock) out.resize(out.size() + (kBlock - used), 0);
    size_t at = out.size();
    out.resize(at + len, 0);
    uint8_t* r = &out[at];
    r[0] = uint8_t(len);
    PutBoth32(r + 2, lba);
    PutBoth32(r + 10, size);
    PutRecordTime(r + 18, time);
    r[25] = flags;
    PutBoth16(r + 28, 1);
    r[32] = uint8_t(id.size());
    memcpy(r + 33, id.data(), id.size());
}

void PutPadded(uint8_t* p, size_t field, const std::u16string& text, bool joliet)
{
    if (joliet) {
        // A field of odd size keeps its last byte as it was: of 37 bytes, 36 are filled. Text
        // longer than the field is cut.
        for (size_t i = 0; i + 1 < field; i += 2) {
            char16_t c = i / 2 < text.size() ? text[i / 2] : u' ';
            p[i] = uint8_t(c >> 8); p[i + 1] = uint8_t(c);
        }
    } else {
        for (size_t i = 0; i < field; ++i) p[i] = i < text.size() ? uint8_t(text[i]) : ' ';
    }
}

}  // namespace

std::vector<uint8_t> BuildPathTable(const SessionPlan& plan, bool joliet, bool bigEndian)
{
    std::vector<uint8_t> out;
    size_t count = joliet ? plan.dirs.size() : plan.isoDirs.size();
    for (size_t i = 0; i < count; ++i) {
        std::vector<uint8_t> id;
        uint32_t lba, parent;
        if (joliet) {
            const PlanDir& d = plan.dirs[i];
            // The root's identifier is a single zero byte. Parents are numbered from 1 in table
            // order, so a folder directly below the root stores 1.
            id = i ? Ident(d.jolName, true, false) : std::vector<uint8_t>(1, 0);
            lba = d.jolLba;
            parent = d.parent + 1;
        } else {
            const IsoDir& d = plan.isoDirs[i];
            id = i ? Ident(d.name, false, false) : std::vector<uint8_t>(1, 0);
            lba = d.lba;
            parent = d.parent + 1;
        }
        size_t at = out.size();
        out.resize(at + 8 + id.size() + (id.size() & 1), 0);
        uint8_t* r = &out[at];
        r[0] = uint8_t(id.size());
        if (bigEndian) { PutBE32(r + 2, lba); PutBE16(r + 6, parent); }
        else { PutLE32(r + 2, lba); PutLE16(r + 6, parent); }
        memcpy(r + 8, id.data(), id.size());
    }
    return out;
}

std::vector<uint8_t> BuildIsoDirectory(const SessionPlan& plan, int index, bool joliet)
{
    std::vector<uint8_t> out;
    const std::vector<PlanRef>* entries;
    uint32_t selfLba, selfSize, parentLba, parentSize;
    uint64_t selfTime, parentTime;
    if (joliet) {
        const PlanDir& d = plan.dirs[index];
        const PlanDir& p = plan.dirs[d.parent];
        entries = &d.joliet;
        selfLba = d.jolLba; selfSize = d.jolSize; parentLba = p.jolLba; parentSize = p.jolSize;
        selfTime = plan.timeOf(d.node); parentTime = plan.timeOf(p.node);
    } else {
        const IsoDir& d = plan.isoDirs[index];
        const IsoDir& p = plan.isoDirs[d.parent];
        entries = &d.entries;
        selfLba = d.lba; selfSize = d.size; parentLba = p.lba; parentSize = p.size;
        selfTime = plan.timeOf(d.node); parentTime = plan.timeOf(p.node);
    }
    // The first two records stand for the folder itself and its parent, with the identifiers 0 and
    // 1 that readDir skips. The root needs a valid parent index as well, since its parent is
    // looked up like that of other folders.
    AddRecord(out, selfLba, selfSize, 2, std::vector<uint8_t>(1, 0), selfTime);
    AddRecord(out, parentLba, parentSize, 2, std::vector<uint8_t>(1, 1), parentTime);
    for (const PlanRef& r : *entries) {
        std::vector<uint8_t> id = Ident(r.name, joliet, !r.folder);
        if (r.folder) {
            if (joliet) {
                const PlanDir& c = plan.dirs[r.target];
                AddRecord(out, c.jolLba, c.jolSize, 2, id, plan.timeOf(c.node));
            } else {
                const IsoDir& c = plan.isoDirs[r.target];
                AddRecord(out, c.lba, c.size, 2, id, plan.timeOf(c.node));
            }
            continue;
        }
        const PlanFile& f = plan.files[r.target];
        // A file in several extents gets a record for each, all with the same name; 0x80 on all
        // but the last tells the reader to join them, so three extents carry 0x80, 0x80 and 0. A
        // file needs at least one extent to be listed.
        for (size_t e = 0; e < f.extents.size(); ++e) {
            uint8_t flags = e + 1 < f.extents.size() ? 0x80 : 0;
            AddRecord(out, f.extents[e].lba, f.extents[e].length, flags, id, plan.timeOf(f.node));
        }
    }
    out.resize((out.size() + kBlock - 1) / kBlock * kBlock, 0);
    return out;
}

void BuildVolumeDescriptor(const SessionPlan& plan, bool joliet, uint8_t* b)
{
    memset(b, 0, kBlock);
    b[0] = joliet ? 2 : 1;
    memcpy(b + 1, "CD001", 5);
    b[6] = 1;
    std::u16string label;
    if (joliet) {
        label.assign(plan.label.begin(), plan.label.end());
        if (label.size() > 16) label.resize(16);
    } else {
        // Small letters are raised to capitals, and what is then outside A-Z, 0-9 and _ becomes _:
        // My Disc-1 is stored as MY_DISC_1.
        for (wchar_t c : plan.label) {
            if (label.size() == 32) break;
            if (c >= L'a' && c <= L'z') c = wchar_t(c - 32);
            bool d = (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
            label += d ? char16_t(c) : u'_';
        }
    }
    PutPadded(b + 8, 32, u"", joliet);
    PutPadded(b + 40, 32, label, joliet);
    // Counts from block 0, not from the session's start: a session of 500 blocks starting at 1000
    // stores 1500. FindSessions looks for the next session from this number on.
    PutBoth32(b + 80, plan.end);
    if (joliet) { b[88] = '%'; b[89] = '/'; b[90] = 'E'; }
    PutBoth16(b + 120, 1);
    PutBoth16(b + 124, 1);
    PutBoth16(b + 128, kBlock);
    PutBoth32(b + 132, joliet ? plan.jolPathSize : plan.isoPathSize);
    PutLE32(b + 140, joliet ? plan.jolPathL : plan.isoPathL);
    PutBE32(b + 148, joliet ? plan.jolPathM : plan.isoPathM);
    std::vector<uint8_t> root;
    if (joliet) AddRecord(root, plan.dirs[0].jolLba, plan.dirs[0].jolSize, 2, std::vector<uint8_t>(1, 0), plan.now);
    else AddRecord(root, plan.isoDirs[0].lba, plan.isoDirs[0].size, 2, std::vector<uint8_t>(1, 0), plan.now);
    // A record with a one-byte identifier is 33 + 1 = 34 bytes, which fills the space up to offset
    // 190.
    memcpy(b + 156, root.data(), 34);
    for (size_t field : {190, 318, 446, 574}) PutPadded(b + field, 128, u"", joliet);
    for (size_t field : {702, 739, 776}) PutPadded(b + field, 37, u"", joliet);
    PutLongTime(b + 813, plan.now);
    PutLongTime(b + 830, plan.now);
    memcpy(b + 847, "0000000000000000", 16);
    memcpy(b + 864, "0000000000000000", 16);
    b[881] = 1;
}

// ReadVolume ends its search at type 255, so this block has to come after the other volume
// descriptors.
void BuildTerminator(uint8_t* b)
{
    memset(b, 0, kBlock);
    b[0] = 255;
    memcpy(b + 1, "CD001", 5);
    b[6] = 1;
}

}  // namespace discfs
