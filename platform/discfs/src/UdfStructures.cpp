// UDF descriptors: tags, volume structures, file set and file entries.
#include "UdfStructures.h"

#include "IsoStructures.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace discfs {

namespace {

// Turns the UDF side of a finished SessionPlan into on-disc bytes, placing nothing itself, since
// each address and size comes from the plan. A builder fills in the body of a descriptor through
// the Put helpers and calls FinishTag last, because the tag's CRC covers that body. The helpers
// write only the bytes they need and leave padding alone, so the buffer must be zero beforehand;
// BuildUdfBlock clears it itself, while the two file entry builders rely on the caller. Addresses
// inside the partition are relative to partStart, those of the volume structures are absolute.
enum : uint16_t {
    kTagPvd = 1, kTagAnchor = 2, kTagIuvd = 4, kTagPd = 5, kTagLvd = 6, kTagUsd = 7, kTagTd = 8,
    kTagLvid = 9, kTagFsd = 256, kTagFid = 257, kTagFe = 261,
};

// The tag version follows the NSR version: 0x0150 gives 2 with NSR02, 0x0200 and later give 3 with
// NSR03.
uint16_t DescVersion(const SessionPlan& plan) { return plan.kind.udfRevision >= 0x0200 ? 3 : 2; }

// Fills the 16-byte descriptor tag: CRC over the body, then the checksum.
void FinishTag(uint8_t* d, uint16_t id, uint16_t version, uint32_t location, size_t len)
{
    // len counts the 16 tag bytes too, so it must be at least 16. Any change to the body after
    // this call makes the CRC wrong.
    PutLE16(d, id);
    PutLE16(d + 2, version);
    PutLE16(d + 6, 1);  // serial number
    PutLE16(d + 8, UdfCrc(d + 16, len - 16));
    PutLE16(d + 10, uint32_t(len - 16));
    PutLE32(d + 12, location);
    // Byte 4 holds the checksum itself and is left out of the sum, which wraps modulo 256. The CRC
    // and location must already be in place, as they are summed too.
    uint8_t sum = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 4) sum = uint8_t(sum + d[i]);
    d[4] = sum;
}

// Compressed Unicode (OSTA CS0): 8-bit form when every character fits.
std::vector<uint8_t> Compressed(const std::u16string& s)
{
    bool wide = false;
    for (char16_t c : s)
        if (c > 0xFF) wide = true;
    // The first byte names the width, so even an empty string yields one byte. "AB" becomes 08 41
    // 42, while a single character above 0xFF turns the whole string into big-endian pairs, as in
    // 10 65 E5.
    std::vector<uint8_t> out(1, wide ? 16 : 8);
    for (char16_t c : s) {
        if (wide) out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
    return out;
}

void PutDString(uint8_t* p, size_t field, const std::wstring& text)
{
    std::u16string s(text.begin(), text.end());
    std::vector<uint8_t> c = Compressed(s);
    // The field's last byte is kept for the length, and cutting by whole units never leaves half
    // of a 16-bit unit. A 32-byte field thus holds the width byte and 30 narrow or 15 wide units.
    size_t unit = c[0] == 16 ? 2 : 1;
    while (c.size() > field - 1) c.resize(c.size() - unit);
    if (c.size() <= 1) return;  // empty: all zeros
    memcpy(p, c.data(), c.size());
    // The stored length includes the width byte.
    p[field - 1] = uint8_t(c.size());
}

void PutCharSpec(uint8_t* p)
{
    p[0] = 0;
    memcpy(p + 1, "OSTA Compressed Unicode", 23);
}

void PutRegId(uint8_t* p, const char* id, const uint8_t* suffix, size_t suffixLen)
{
    // The identifier has room for 23 bytes between the flags and the suffix at 24; it is stored
    // without a terminator and padded by the zeros already there.
    p[0] = 0;
    memcpy(p + 1, id, strlen(id));
    memcpy(p + 24, suffix, suffixLen);
}

void PutDomainId(const SessionPlan& plan, uint8_t* p)
{
    uint8_t suffix[3] = {uint8_t(plan.kind.udfRevision), uint8_t(plan.kind.udfRevision >> 8), 0};
    PutRegId(p, "*OSTA UDF Compliant", suffix, 3);
}

void PutUdfId(const SessionPlan& plan, uint8_t* p, const char* id)
{
    uint8_t suffix[4] = {uint8_t(plan.kind.udfRevision), uint8_t(plan.kind.udfRevision >> 8), 0, 0};
    PutRegId(p, id, suffix, 4);
}

void PutImplId(uint8_t* p)
{
    uint8_t suffix[2] = {0, 0};
    PutRegId(p, "*discfs", suffix, 2);
}

void PutTime(uint8_t* p, uint64_t filetime)
{
    FILETIME ft;
    ft.dwLowDateTime = DWORD(filetime);
    ft.dwHighDateTime = DWORD(filetime >> 32);
    SYSTEMTIME st = {};
    // A value the system can't convert becomes midnight on 1 January 1980, so the entry still
    // carries a valid date.
    if (!FileTimeToSystemTime(&ft, &st)) { st.wYear = 1980; st.wMonth = 1; st.wDay = 1; }
    PutLE16(p, 0x1000);  // local time, offset 0 (UTC)
    PutLE16(p + 2, st.wYear);
    p[4] = uint8_t(st.wMonth); p[5] = uint8_t(st.wDay); p[6] = uint8_t(st.wHour);
    // Hundredths of a second are the finest part kept: 987 ms is stored as 98.
    p[7] = uint8_t(st.wMinute); p[8] = uint8_t(st.wSecond); p[9] = uint8_t(st.wMilliseconds / 10);
}

void PutLongAd(uint8_t* p, uint32_t length, uint32_t lbn, uint64_t uniqueId)
{
    PutLE32(p, length);
    PutLE32(p + 4, lbn);
    PutLE16(p + 8, 0);
    // Only the low 32 bits of the unique ID fit here; the file entry holds all 64.
    PutLE32(p + 12, uint32_t(uniqueId));
}

// Common part of a file entry; returns its length with the descriptors.
size_t FileEntry(const SessionPlan& plan, uint8_t* b, uint8_t fileType, uint16_t links, uint64_t length,
                 uint64_t blocks, uint64_t time, uint64_t uniqueId, const std::vector<uint32_t>& ads)
{
    PutLE16(b + 20, 4);  // strategy 4
    PutLE16(b + 24, 1);
    b[27] = fileType;
    PutLE16(b + 34, 0);  // short allocation descriptors
    PutLE32(b + 36, 0xFFFFFFFF);
    PutLE32(b + 40, 0xFFFFFFFF);
    // Read is bits 2, 7 and 12 (0x1084), for others, group and owner; search adds bits 0, 5 and 10
    // (0x0421), which makes 0x14A5.
    PutLE32(b + 44, fileType == 4 ? 0x14A5 : 0x1084);  // read (and search) for everyone
    PutLE16(b + 48, links);
    PutLE64(b + 56, length);
    PutLE64(b + 64, blocks);
    PutTime(b + 72, time);
    PutTime(b + 84, time);
    PutTime(b + 96, time);
    PutLE32(b + 108, 1);
    PutImplId(b + 128);
    PutLE64(b + 160, uniqueId);
    PutLE32(b + 168, 0);
    // ads holds pairs of length and block, 8 bytes per extent. One block has room for (2048 - 176)
    // / 8 = 234 pairs, which the caller must not exceed.
    PutLE32(b + 172, uint32_t(ads.size() * 4));
    for (size_t i = 0; i < ads.size(); ++i) PutLE32(b + 176 + i * 4, ads[i]);
    return 176 + ads.size() * 4;
}

}  // namespace

uint16_t UdfCrc(const uint8_t* data, size_t len)
{
    // CRC-16 with polynomial 0x1021, high bit first, starting at 0 and with no final inversion;
    // "123456789" gives 0x31C3.
    uint16_t crc = 0;
    for (size_t i = 0; i < len; ++i) {
        crc ^= uint16_t(data[i] << 8);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

std::vector<uint8_t> BuildUdfDirectory(const SessionPlan& plan, int dirIndex)
{
    const PlanDir& d = plan.dirs[dirIndex];
    std::vector<uint8_t> out;
    auto add = [&](uint8_t characteristics, const std::vector<uint8_t>& id, uint32_t fe, uint64_t uid) {
        // Descriptors are padded to a multiple of 4: the parent entry grows from 38 to 40 bytes,
        // and one with a 7-byte identifier from 45 to 48.
        size_t len = (38 + id.size() + 3) & ~size_t(3);
        size_t at = out.size();
        out.resize(at + len, 0);
        // Taken only after the resize, which may move the buffer.
        uint8_t* f = &out[at];
        PutLE16(f + 16, 1);
        f[18] = characteristics;
        // The length is a single byte, so the mapped name must compress to at most 255 bytes: 254
        // narrow or 127 wide units.
        f[19] = uint8_t(id.size());
        PutLongAd(f + 20, kBlock, fe, uid);
        if (!id.empty()) memcpy(f + 38, id.data(), id.size());
        // Descriptors run on across block borders, and the tag names the block where this one
        // starts. The CRC takes in the padding as well.
        FinishTag(f, kTagFid, DescVersion(plan), d.udfData + uint32_t(at / kBlock), len);
    };
    const PlanDir& parent = plan.dirs[d.parent];
    // The parent entry comes first and has no name; 0x0A joins the directory bit 0x02 and the
    // parent bit 0x08.
    add(0x0A, std::vector<uint8_t>(), parent.udfFe, parent.uniqueId);
    for (const PlanRef& r : d.udf) {
        if (r.folder) add(0x02, Compressed(r.name), plan.dirs[r.target].udfFe, plan.dirs[r.target].uniqueId);
        else add(0x00, Compressed(r.name), plan.files[r.target].udfFe, plan.files[r.target].uniqueId);
    }
    return out;
}

void BuildUdfDirEntry(const SessionPlan& plan, int dirIndex, uint8_t* b)
{
    const PlanDir& d = plan.dirs[dirIndex];
    std::vector<uint32_t> ads = {d.udfSize, d.udfData};
    // One link comes from the parent's entry and one from the parent entry in each subfolder, so
    // three subfolders make 4.
    size_t len = FileEntry(plan, b, 4, uint16_t(1 + d.subdirs), d.udfSize, (d.udfSize + kBlock - 1) / kBlock,
                           plan.timeOf(d.node), d.uniqueId, ads);
    FinishTag(b, kTagFe, DescVersion(plan), d.udfFe, len);
}

void BuildUdfFileEntry(const SessionPlan& plan, int fileIndex, uint8_t* b)
{
    const PlanFile& f = plan.files[fileIndex];
    std::vector<uint32_t> ads;
    uint64_t left = f.size;
    // The plan keeps file data at absolute blocks, but descriptors count from the partition start.
    // An empty file never uses this value, as the loop adds no extent.
    uint32_t lbn = f.dataLba - plan.partStart;
    while (left) {
        // The top two bits of an extent's length are its type, so large files are split. A file of
        // 2 GiB gets two extents of 0x3FFFF800 bytes and one of 4096, each full one advancing lbn
        // by 524287 blocks.
        uint32_t len = left > kMaxUdfExtent ? kMaxUdfExtent : uint32_t(left);
        ads.push_back(len);
        ads.push_back(lbn);
        lbn += kMaxUdfExtent / kBlock;
        left -= len;
    }
    size_t len = FileEntry(plan, b, 5, 1, f.size, (f.size + kBlock - 1) / kBlock, plan.timeOf(f.node),
                           f.uniqueId, ads);
    FinishTag(b, kTagFe, DescVersion(plan), f.udfFe, len);
}

void BuildUdfBlock(const SessionPlan& plan, UdfBlock what, uint32_t loc, uint8_t* b)
{
    memset(b, 0, kBlock);
    uint16_t ver = DescVersion(plan);
    switch (what) {
    case UdfBlock::Bea: case UdfBlock::Nsr: case UdfBlock::Tea:
        // Recognition blocks have no descriptor tag, so loc goes unused and FinishTag is not
        // called.
        b[0] = 0;
        memcpy(b + 1, what == UdfBlock::Bea ? "BEA01" : what == UdfBlock::Tea ? "TEA01"
                      : ver == 3 ? "NSR03" : "NSR02", 5);
        b[6] = 1;
        return;
    case UdfBlock::Pvd: {
        PutLE32(b + 16, 1);
        PutDString(b + 24, 32, plan.label);
        PutLE16(b + 56, 1);
        PutLE16(b + 58, 1);
        PutLE16(b + 60, 2);
        PutLE16(b + 62, 2);
        PutLE32(b + 64, 1);
        PutLE32(b + 68, 1);
        wchar_t set[32];
        // The time gives 16 hex digits ahead of the label, so when the field is too short it is
        // the label that gets cut.
        wsprintfW(set, L"%08X%08X", DWORD(plan.now >> 32), DWORD(plan.now));
        PutDString(b + 72, 128, std::wstring(set) + plan.label);
        PutCharSpec(b + 200);
        PutCharSpec(b + 264);
        PutTime(b + 376, plan.now);
        PutImplId(b + 388);
        FinishTag(b, kTagPvd, ver, loc, 512);
        return;
    }
    case UdfBlock::Iuvd:
        PutLE32(b + 16, 2);
        PutUdfId(plan, b + 20, "*UDF LV Info");
        PutCharSpec(b + 52);
        PutDString(b + 116, 128, plan.label);
        PutImplId(b + 352);
        FinishTag(b, kTagIuvd, ver, loc, 512);
        return;
    case UdfBlock::Pd: {
        PutLE32(b + 16, 3);
        PutLE16(b + 20, 1);
        PutLE16(b + 22, 0);
        uint8_t none[1] = {0};
        PutRegId(b + 24, ver == 3 ? "+NSR03" : "+NSR02", none, 0);
        PutLE32(b + 184, 1);  // read only
        PutLE32(b + 188, plan.partStart);
        PutLE32(b + 192, plan.partLength);
        PutImplId(b + 196);
        FinishTag(b, kTagPd, ver, loc, 512);
        return;
    }
    case UdfBlock::Lvd:
        PutLE32(b + 16, 4);
        PutCharSpec(b + 20);
        PutDString(b + 84, 128, plan.label);
        PutLE32(b + 212, kBlock);
        PutDomainId(plan, b + 216);
        // plan.fsd is absolute and needs converting, unlike the udfFe of the root folder in the
        // file set descriptor.
        PutLongAd(b + 248, kBlock, plan.fsd - plan.partStart, 0);
        // The map table is one 6-byte map at 440, which is why the tag below covers 446 bytes.
        PutLE32(b + 264, 6);
        PutLE32(b + 268, 1);
        PutImplId(b + 272);
        // Two blocks: the integrity descriptor and the terminator after it.
        PutLE32(b + 432, 2 * kBlock);
        PutLE32(b + 436, plan.lvid);
        b[440] = 1;
        b[441] = 6;
        PutLE16(b + 442, 1);
        PutLE16(b + 444, 0);
        FinishTag(b, kTagLvd, ver, loc, 446);
        return;
    case UdfBlock::Usd:
        PutLE32(b + 16, 5);
        FinishTag(b, kTagUsd, ver, loc, 24);
        return;
    case UdfBlock::Td: case UdfBlock::LvidTd:
        FinishTag(b, kTagTd, ver, loc, 512);
        return;
    case UdfBlock::Lvid:
        PutTime(b + 16, plan.now);
        PutLE32(b + 28, 1);  // closed
        PutLE64(b + 40, plan.nextUniqueId);
        PutLE32(b + 72, 1);
        // The implementation part starts at 88: a 32-byte identifier, two 4-byte counts and three
        // 2-byte revisions make 46 bytes and end at 134, the length tagged below.
        PutLE32(b + 76, 46);
        PutLE32(b + 80, 0);
        PutLE32(b + 84, plan.partLength);
        PutImplId(b + 88);
        PutLE32(b + 120, uint32_t(plan.files.size()));
        PutLE32(b + 124, uint32_t(plan.dirs.size()));
        PutLE16(b + 128, plan.kind.udfRevision);
        PutLE16(b + 130, plan.kind.udfRevision);
        PutLE16(b + 132, plan.kind.udfRevision);
        FinishTag(b, kTagLvid, ver, loc, 134);
        return;
    case UdfBlock::Anchor:
        // Both copies of the volume descriptor sequence are given as 16 blocks, 32768 bytes, at
        // absolute addresses.
        PutLE32(b + 16, 16 * kBlock);
        PutLE32(b + 20, plan.mainVds);
        PutLE32(b + 24, 16 * kBlock);
        PutLE32(b + 28, plan.reserveVds);
        FinishTag(b, kTagAnchor, ver, loc, 512);
        return;
    case UdfBlock::Fsd:
        PutTime(b + 16, plan.now);
        PutLE16(b + 28, 3);
        PutLE16(b + 30, 3);
        PutLE32(b + 32, 1);
        PutLE32(b + 36, 1);
        PutCharSpec(b + 48);
        PutDString(b + 112, 128, plan.label);
        PutCharSpec(b + 240);
        PutDString(b + 304, 32, plan.label);
        PutLongAd(b + 400, kBlock, plan.dirs[0].udfFe, 0);
        PutDomainId(plan, b + 416);
        FinishTag(b, kTagFsd, ver, loc, 512);
        return;
    }
}

}  // namespace discfs
