#include "DvdShrinker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace shrinkengine {

namespace {

const uint64_t kSector = 2048;

uint32_t Be32(const std::vector<uint8_t>& b, size_t at)
{
    return at + 4 <= b.size() ? (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3]
                              : 0;
}

uint16_t Be16(const std::vector<uint8_t>& b, size_t at)
{
    return at + 2 <= b.size() ? (uint16_t)(b[at] << 8 | b[at + 1]) : 0;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)(v >> 24);
    b[at + 1] = (uint8_t)(v >> 16);
    b[at + 2] = (uint8_t)(v >> 8);
    b[at + 3] = (uint8_t)v;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
}

int Bcd(uint8_t v)
{
    return (v >> 4) * 10 + (v & 15);
}

uint64_t Sectors(uint64_t bytes)
{
    return (bytes + kSector - 1) / kSector * kSector;
}

std::string TitleSetPrefix(int n)
{
    char name[16];
    snprintf(name, sizeof name, "VTS_%02d_", n);
    return name;
}

// The longest program chain of a title set's IFO, in seconds.
uint32_t LongestChain(const std::vector<uint8_t>& ifo)
{
    const size_t pgci = (size_t)Be32(ifo, 0xCC) * kSector;
    if (pgci == 0 || pgci + 8 > ifo.size())
        return 0;
    uint32_t longest = 0;
    const int count = Be16(ifo, pgci);
    for (int i = 0; i < count; ++i) {
        const size_t pgc = pgci + Be32(ifo, pgci + 8 + (size_t)i * 8 + 4);
        if (pgc + 8 > ifo.size())
            continue;
        const uint32_t seconds = Bcd(ifo[pgc + 4]) * 3600u + Bcd(ifo[pgc + 5]) * 60u + Bcd(ifo[pgc + 6]);
        longest = std::max(longest, seconds);
    }
    return longest;
}

std::string Megabytes(uint64_t bytes)
{
    char text[32];
    snprintf(text, sizeof text, "%.1f MB", (double)bytes / 1000000.0);
    return text;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = bytes.empty() || (::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                                written == bytes.size());
    CloseHandle(file);
    return ok;
}

bool CopyOut(DvdSource& source, const DvdFile& from, const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<uint8_t> chunk(1 << 20);
    bool ok = true;
    for (uint64_t at = 0; ok && at < from.size;) {
        const size_t n = (size_t)std::min<uint64_t>(chunk.size(), from.size - at);
        DWORD written = 0;
        ok = source.read(from.name, at, n, chunk.data()) &&
             ::WriteFile(file, chunk.data(), (DWORD)n, &written, nullptr) && written == n;
        at += n;
    }
    CloseHandle(file);
    return ok;
}

void RemoveCopy(const std::string& folder)
{
    const std::string videoTs = folder + "\\VIDEO_TS";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((videoTs + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((videoTs + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(videoTs.c_str());
    RemoveDirectoryA(folder.c_str());
}

// A folder of our own under the output folder: an existing one is never
// written into.
bool MakeFreshFolder(const std::string& output, std::string* folder)
{
    std::string base = output;
    if (!base.empty() && base.back() != '\\')
        base += "\\";
    for (int i = 1; i < 1000; ++i) {
        char name[32];
        snprintf(name, sizeof name, i == 1 ? "DVD" : "DVD (%d)", i);
        if (CreateDirectoryA((base + name).c_str(), nullptr)) {
            *folder = base + name;
            return CreateDirectoryA((*folder + "\\VIDEO_TS").c_str(), nullptr) != 0;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

}  // namespace

uint64_t DvdInfo::mainOnlyBytes() const
{
    uint64_t bytes = Sectors(managerIfoBytes) * 2;
    for (const TitleSetInfo& t : titleSets)
        if (t.number == mainTitleSet)
            bytes += t.bytes;
    return bytes;
}

bool ReadDvdInfo(DvdSource& source, DvdInfo* info, std::string* error)
{
    *info = DvdInfo();
    std::vector<uint8_t> vmg;
    if (!source.readAll("VIDEO_TS.IFO", &vmg) || vmg.size() < 0x400 || memcmp(vmg.data(), "DVDVIDEO-VMG", 12) != 0) {
        *error = "The source holds no video DVD (VIDEO_TS\\VIDEO_TS.IFO cannot be read).";
        return false;
    }
    info->managerIfoBytes = vmg.size();
    for (const DvdFile& f : source.files())
        info->totalBytes += Sectors(f.size);
    const int sets = Be16(vmg, 0x3E);
    const size_t tt = (size_t)Be32(vmg, 0xC4) * kSector;
    const int titles = tt + 8 <= vmg.size() ? Be16(vmg, tt) : 0;
    if (sets < 1 || sets > 99 || titles < 1) {
        *error = "The video DVD's title tables cannot be read.";
        return false;
    }
    uint32_t longest = 0;
    for (int n = 1; n <= sets; ++n) {
        TitleSetInfo t;
        t.number = n;
        const std::string prefix = TitleSetPrefix(n);
        for (const DvdFile& f : source.files())
            if (f.name.compare(0, prefix.size(), prefix) == 0)
                t.bytes += Sectors(f.size);
        std::vector<uint8_t> ifo;
        if (!source.readAll(prefix + "0.IFO", &ifo) || ifo.size() < 0x400 ||
            memcmp(ifo.data(), "DVDVIDEO-VTS", 12) != 0) {
            *error = "The video DVD's title set " + std::to_string(n) + " cannot be read.";
            return false;
        }
        t.longestSeconds = LongestChain(ifo);
        for (int i = 0; i < titles && tt + 8 + (size_t)i * 12 + 12 <= vmg.size(); ++i)
            if (vmg[tt + 8 + (size_t)i * 12 + 6] == n)
                ++t.titles;
        if (info->mainTitleSet == 0 || t.longestSeconds > longest) {
            longest = t.longestSeconds;
            info->mainTitleSet = n;
        }
        info->titleSets.push_back(t);
    }
    return true;
}

bool RewriteManagerForOneTitleSet(std::vector<uint8_t>* ifoBytes, int kept)
{
    std::vector<uint8_t>& ifo = *ifoBytes;
    if (ifo.size() < 0x400 || ifo.size() % kSector != 0)
        return false;
    const uint32_t ifoSectors = (uint32_t)(ifo.size() / kSector);
    // The title set follows the manager's IFO and its backup.
    const uint32_t setStart = ifoSectors * 2;

    const size_t tt = (size_t)Be32(ifo, 0xC4) * kSector;
    if (tt == 0 || tt + 8 > ifo.size())
        return false;
    const int titles = Be16(ifo, tt);
    if (tt + 8 + (size_t)titles * 12 > ifo.size())
        return false;
    std::vector<uint8_t> keptEntries;
    for (int i = 0; i < titles; ++i) {
        const size_t e = tt + 8 + (size_t)i * 12;
        if (ifo[e + 6] != kept)
            continue;
        std::vector<uint8_t> entry(ifo.begin() + e, ifo.begin() + e + 12);
        entry[6] = 1;
        Put32(entry, 8, setStart);
        keptEntries.insert(keptEntries.end(), entry.begin(), entry.end());
    }
    if (keptEntries.empty())
        return false;
    std::fill(ifo.begin() + tt + 8, ifo.begin() + tt + 8 + (size_t)titles * 12, 0);
    std::copy(keptEntries.begin(), keptEntries.end(), ifo.begin() + tt + 8);
    Put16(ifo, tt, (uint16_t)(keptEntries.size() / 12));
    Put32(ifo, tt + 4, (uint32_t)(8 + keptEntries.size() - 1));

    const size_t atrt = (size_t)Be32(ifo, 0xD0) * kSector;
    if (atrt != 0) {
        const int sets = atrt + 8 <= ifo.size() ? Be16(ifo, atrt) : 0;
        if (kept > sets || atrt + 8 + (size_t)sets * 4 > ifo.size())
            return false;
        const size_t atr = atrt + Be32(ifo, atrt + 8 + (size_t)(kept - 1) * 4);
        const size_t atrLength = (size_t)Be32(ifo, atr) + 1;
        const size_t oldEnd = atrt + Be32(ifo, atrt + 4) + 1;
        if (atr + atrLength > ifo.size() || oldEnd > ifo.size() || atrt + 12 + atrLength > oldEnd)
            return false;
        std::vector<uint8_t> record(ifo.begin() + atr, ifo.begin() + atr + atrLength);
        std::fill(ifo.begin() + atrt, ifo.begin() + oldEnd, 0);
        Put16(ifo, atrt, 1);
        Put32(ifo, atrt + 4, (uint32_t)(12 + atrLength - 1));
        Put32(ifo, atrt + 8, 12);
        std::copy(record.begin(), record.end(), ifo.begin() + atrt + 12);
    }

    Put16(ifo, 0x3E, 1);
    // The disc menus and the tables that spoke of the other title sets go.
    for (size_t field : {0xC0, 0xC8, 0xCC, 0xD4, 0xD8, 0xDC})
        Put32(ifo, field, 0);
    Put32(ifo, 0x0C, setStart - 1);

    // The first-play chain leads straight to the first title.
    const size_t fp = Be32(ifo, 0x84);
    if (fp != 0 && fp + 0xEC <= ifo.size()) {
        const size_t commands = Be16(ifo, fp + 0xE4);
        if (commands != 0 && fp + commands + 8 <= ifo.size()) {
            const size_t table = fp + commands;
            const int count = Be16(ifo, table) + Be16(ifo, table + 2) + Be16(ifo, table + 4);
            if (count > 0 && table + 8 + (size_t)count * 8 <= ifo.size()) {
                std::fill(ifo.begin() + table + 8, ifo.begin() + table + 8 + (size_t)count * 8, 0);
                static const uint8_t kJumpToFirstTitle[8] = {0x30, 0x02, 0, 0, 0, 1, 0, 0};
                std::copy(kJumpToFirstTitle, kJumpToFirstTitle + 8, ifo.begin() + table + 8);
            }
        }
    }
    return true;
}

bool ShrinkDvd(DvdSource& source, const DvdInfo& info, const std::string& outputFolder, uint64_t limit,
               ShrinkResult* result, std::string* message)
{
    *result = ShrinkResult();
    result->whole = info.totalBytes <= limit;
    result->bytes = result->whole ? info.totalBytes : info.mainOnlyBytes();
    if (result->bytes > limit) {
        *message = "This video DVD cannot be made to fit " + Megabytes(limit) +
                   " without re-encoding its video. With only its main title kept (title set " +
                   std::to_string(info.mainTitleSet) + "), the copy would still need " + Megabytes(result->bytes) +
                   "; the whole DVD needs " + Megabytes(info.totalBytes) + ".";
        return false;
    }
    if (!MakeFreshFolder(outputFolder, &result->folder)) {
        *message = "A folder for the copy cannot be made in " + outputFolder + ".";
        return false;
    }
    const std::string videoTs = result->folder + "\\VIDEO_TS\\";
    bool ok = true;
    if (result->whole) {
        for (const DvdFile& f : source.files())
            ok = ok && CopyOut(source, f, videoTs + f.name);
    } else {
        std::vector<uint8_t> vmg;
        ok = source.readAll("VIDEO_TS.IFO", &vmg) && RewriteManagerForOneTitleSet(&vmg, info.mainTitleSet) &&
             WriteFile(videoTs + "VIDEO_TS.IFO", vmg) && WriteFile(videoTs + "VIDEO_TS.BUP", vmg);
        const std::string from = TitleSetPrefix(info.mainTitleSet), to = TitleSetPrefix(1);
        for (const DvdFile& f : source.files())
            if (ok && f.name.compare(0, from.size(), from) == 0)
                ok = CopyOut(source, f, videoTs + to + f.name.substr(from.size()));
    }
    if (!ok) {
        RemoveCopy(result->folder);
        *message = "The copy could not be written to " + result->folder + " (the disc or the folder could not be read, "
                   "or the hard disk is full).";
        result->folder.clear();
        return false;
    }
    return true;
}

}  // namespace shrinkengine
