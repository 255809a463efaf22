#include "DvdShrinker.h"

#include <discfs/DiscNames.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace shrinkengine {

namespace {

const uint64_t kSector = 2048;

// Offsets read from the tables are summed in 64 bits and every field is
// checked against the bytes before it is read, so a table that points
// anywhere reads nothing outside them.
bool Holds(const std::vector<uint8_t>& b, uint64_t at, uint64_t len)
{
    return at <= b.size() && len <= b.size() - at;
}

uint32_t Be32(const std::vector<uint8_t>& b, uint64_t at)
{
    if (!Holds(b, at, 4))
        return 0;
    const size_t i = (size_t)at;
    return (uint32_t)b[i] << 24 | (uint32_t)b[i + 1] << 16 | (uint32_t)b[i + 2] << 8 | b[i + 3];
}

uint16_t Be16(const std::vector<uint8_t>& b, uint64_t at)
{
    return Holds(b, at, 2) ? (uint16_t)(b[(size_t)at] << 8 | b[(size_t)at + 1]) : 0;
}

uint16_t Be16Raw(const uint8_t* p)
{
    return (uint16_t)(p[0] << 8 | p[1]);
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
    const uint64_t pgci = (uint64_t)Be32(ifo, 0xCC) * kSector;
    if (pgci == 0 || !Holds(ifo, pgci, 8))
        return 0;
    uint32_t longest = 0;
    const int count = Be16(ifo, pgci);
    for (int i = 0; i < count; ++i) {
        const uint64_t pgc = pgci + Be32(ifo, pgci + 8 + (uint64_t)i * 8 + 4);
        if (!Holds(ifo, pgc, 8))
            continue;
        const size_t at = (size_t)pgc;
        const uint32_t seconds = Bcd(ifo[at + 4]) * 3600u + Bcd(ifo[at + 5]) * 60u + Bcd(ifo[at + 6]);
        longest = std::max(longest, seconds);
    }
    return longest;
}

// A jump or call to the video manager's menus (or one of its chains),
// which a copy of one title set no longer has, becomes a no-op: the title
// then plays on, or ends, as on a disc without menus.
void DropManagerJump(uint8_t* command)
{
    const int operation = command[1] & 0x0F;  // 6 JumpSS, 8 CallSS
    const int domain = command[5] >> 6;       // 1 a manager menu, 3 a manager chain
    if ((command[0] & 0xF0) == 0x30 && (operation == 6 || operation == 8) && (domain == 1 || domain == 3))
        memset(command, 0, 8);
}

// The commands of one program chain (before, after and in its cells).
void DropManagerJumpsOfChain(std::vector<uint8_t>& ifo, uint64_t pgc)
{
    if (!Holds(ifo, pgc, 0xE6))
        return;
    const uint16_t offset = Be16(ifo, pgc + 0xE4);
    const uint64_t table = pgc + offset;
    if (offset == 0 || !Holds(ifo, table, 8))
        return;
    const uint64_t count = (uint64_t)Be16(ifo, table) + Be16(ifo, table + 2) + Be16(ifo, table + 4);
    for (uint64_t i = 0; i < count && Holds(ifo, table + 8 + i * 8, 8); ++i)
        DropManagerJump(&ifo[(size_t)(table + 8 + i * 8)]);
}

// The chains of a chain table (8-byte head, 8-byte entries whose second
// word is the chain's offset from the table).
void DropManagerJumpsOfTable(std::vector<uint8_t>& ifo, uint64_t table)
{
    if (!Holds(ifo, table, 8))
        return;
    const int count = Be16(ifo, table);
    for (int i = 0; i < count && Holds(ifo, table + 8 + (uint64_t)i * 8, 8); ++i)
        DropManagerJumpsOfChain(ifo, table + Be32(ifo, table + 8 + (uint64_t)i * 8 + 4));
}

// A title set's IFO without jumps to the manager's menus: its titles'
// chains and its menus' chains (one table per menu language).
void DropManagerJumpsOfTitleSet(std::vector<uint8_t>& ifo)
{
    const uint64_t titles = (uint64_t)Be32(ifo, 0xCC) * kSector;
    if (titles != 0)
        DropManagerJumpsOfTable(ifo, titles);
    const uint64_t menus = (uint64_t)Be32(ifo, 0xD0) * kSector;
    if (menus == 0 || !Holds(ifo, menus, 8))
        return;
    const int languages = Be16(ifo, menus);
    for (int i = 0; i < languages && Holds(ifo, menus + 8 + (uint64_t)i * 8, 8); ++i)
        DropManagerJumpsOfTable(ifo, menus + Be32(ifo, menus + 8 + (uint64_t)i * 8 + 4));
}

// The same in the buttons of a menu VOB's navigation packs (whole sectors):
// pack header, system header, then the presentation control packet whose
// highlight information holds up to 36 buttons of 18 bytes, each with its
// command in the last 8.
void DropManagerJumpsOfButtons(uint8_t* sectors, size_t bytes)
{
    static const uint8_t kNavPack[] = {0, 0, 1, 0xBA};
    for (size_t at = 0; at + kSector <= bytes; at += kSector) {
        uint8_t* s = sectors + at;
        if (memcmp(s, kNavPack, 4) != 0 || s[0x0E + 3] != 0xBB || s[0x26 + 3] != 0xBF || s[0x2C] != 0)
            continue;
        uint8_t* pci = s + 0x2D;
        if ((Be16Raw(pci + 0x60) & 3) == 0)
            continue;  // no highlight information
        for (int button = 0; button < 36; ++button)
            DropManagerJump(pci + 0x8E + button * 18 + 10);
    }
}

std::string Megabytes(uint64_t bytes)
{
    char text[32];
    snprintf(text, sizeof text, "%.1f MB", (double)bytes / 1000000.0);
    return text;
}

// The system's words for the last error, for messages.
std::string SystemText(DWORD error)
{
    char text[512] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = '\0';
    if (n == 0)
        snprintf(text, sizeof text, "error %lu", (unsigned long)error);
    return text;
}

std::wstring Wide(const std::string& s)
{
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &out[0], n);
    return out;
}

// Writes one file of the copy, only inside the copy's folder; the reason
// in *why when it fails.
class CopyWriter {
public:
    CopyWriter(DvdSource& source, const std::string& folder) : m_source(source), m_folder(folder) {}

    bool write(const std::string& name, const std::vector<uint8_t>& bytes, std::string* why)
    {
        HANDLE file = create(name, why);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        bool ok = bytes.empty() || (::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                                    written == bytes.size());
        if (!ok)
            *why = writeFailure(GetLastError());
        CloseHandle(file);
        return ok;
    }

    // A file of the source copied under a name of the copy, as it is or
    // changed by edit (called on whole sectors, in order).
    bool copy(const DvdFile& from, const std::string& name, std::string* why,
              void (*edit)(uint8_t* sectors, size_t bytes) = nullptr)
    {
        HANDLE file = create(name, why);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        std::vector<uint8_t> chunk(1 << 20);
        bool ok = true;
        for (uint64_t at = 0; ok && at < from.size;) {
            const size_t n = (size_t)std::min<uint64_t>(chunk.size(), from.size - at);
            DWORD written = 0;
            if (!m_source.read(from.name, at, n, chunk.data())) {
                *why = from.name + " cannot be read from " + m_source.label + ".";
                ok = false;
                break;
            }
            if (edit)
                edit(chunk.data(), n);
            if (!::WriteFile(file, chunk.data(), (DWORD)n, &written, nullptr) || written != n) {
                *why = writeFailure(GetLastError());
                ok = false;
            }
            at += n;
        }
        CloseHandle(file);
        return ok;
    }

private:
    HANDLE create(const std::string& name, std::string* why)
    {
        const std::string path = m_folder + "\\VIDEO_TS\\" + name;
        if (!discfs::PathIsInside(Wide(m_folder), Wide(path))) {
            *why = "The copy would write outside " + m_folder + ".";
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            *why = writeFailure(GetLastError());
        return file;
    }

    std::string writeFailure(DWORD error) const
    {
        return "The copy could not be written to " + m_folder + ": " + SystemText(error) + ".";
    }

    DvdSource& m_source;
    std::string m_folder;
};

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
    RemoveDirectoryA((folder + "\\AUDIO_TS").c_str());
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
            // AUDIO_TS stays empty, as on every DVD-Video disc.
            return CreateDirectoryA((*folder + "\\VIDEO_TS").c_str(), nullptr) &&
                   CreateDirectoryA((*folder + "\\AUDIO_TS").c_str(), nullptr);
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
    const uint64_t tt = (uint64_t)Be32(vmg, 0xC4) * kSector;
    const int titles = Holds(vmg, tt, 8) ? Be16(vmg, tt) : 0;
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
        for (int i = 0; i < titles && Holds(vmg, tt + 8 + (uint64_t)i * 12, 12); ++i)
            if (vmg[(size_t)(tt + 8 + (uint64_t)i * 12 + 6)] == n)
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

    const uint64_t tt = (uint64_t)Be32(ifo, 0xC4) * kSector;
    if (tt == 0 || !Holds(ifo, tt, 8))
        return false;
    const int titles = Be16(ifo, tt);
    if (!Holds(ifo, tt + 8, (uint64_t)titles * 12))
        return false;
    const size_t table = (size_t)tt;
    std::vector<uint8_t> keptEntries;
    for (int i = 0; i < titles; ++i) {
        const size_t e = table + 8 + (size_t)i * 12;
        if (ifo[e + 6] != kept)
            continue;
        std::vector<uint8_t> entry(ifo.begin() + e, ifo.begin() + e + 12);
        entry[6] = 1;
        Put32(entry, 8, setStart);
        keptEntries.insert(keptEntries.end(), entry.begin(), entry.end());
    }
    if (keptEntries.empty())
        return false;
    std::fill(ifo.begin() + table + 8, ifo.begin() + table + 8 + (size_t)titles * 12, 0);
    std::copy(keptEntries.begin(), keptEntries.end(), ifo.begin() + table + 8);
    Put16(ifo, table, (uint16_t)(keptEntries.size() / 12));
    Put32(ifo, table + 4, (uint32_t)(8 + keptEntries.size() - 1));

    const uint64_t atrt = (uint64_t)Be32(ifo, 0xD0) * kSector;
    if (atrt != 0) {
        const int sets = Holds(ifo, atrt, 8) ? Be16(ifo, atrt) : 0;
        if (kept > sets || !Holds(ifo, atrt + 8, (uint64_t)sets * 4))
            return false;
        const uint64_t atr = atrt + Be32(ifo, atrt + 8 + (uint64_t)(kept - 1) * 4);
        const uint64_t atrLength = (uint64_t)Be32(ifo, atr) + 1;
        const uint64_t oldEnd = atrt + Be32(ifo, atrt + 4) + 1;
        if (!Holds(ifo, atr, atrLength) || oldEnd > ifo.size() || atrt + 12 + atrLength > oldEnd)
            return false;
        std::vector<uint8_t> record(ifo.begin() + (size_t)atr, ifo.begin() + (size_t)(atr + atrLength));
        const size_t at = (size_t)atrt;
        std::fill(ifo.begin() + at, ifo.begin() + (size_t)oldEnd, 0);
        Put16(ifo, at, 1);
        Put32(ifo, at + 4, (uint32_t)(12 + atrLength - 1));
        Put32(ifo, at + 8, 12);
        std::copy(record.begin(), record.end(), ifo.begin() + at + 12);
    }

    Put16(ifo, 0x3E, 1);
    // The disc menus and the tables that spoke of the other title sets go.
    for (size_t field : {0xC0, 0xC8, 0xCC, 0xD4, 0xD8, 0xDC})
        Put32(ifo, field, 0);
    Put32(ifo, 0x0C, setStart - 1);

    // The first-play chain leads straight to the first title.
    const uint64_t fp = Be32(ifo, 0x84);
    if (fp != 0 && Holds(ifo, fp, 0xEC)) {
        const uint64_t commands = Be16(ifo, fp + 0xE4);
        if (commands != 0 && Holds(ifo, fp + commands, 8)) {
            const uint64_t table = fp + commands;
            const int count = Be16(ifo, table) + Be16(ifo, table + 2) + Be16(ifo, table + 4);
            if (count > 0 && Holds(ifo, table + 8, (uint64_t)count * 8)) {
                const size_t at = (size_t)table + 8;
                std::fill(ifo.begin() + at, ifo.begin() + at + (size_t)count * 8, 0);
                static const uint8_t kJumpToFirstTitle[8] = {0x30, 0x02, 0, 0, 0, 1, 0, 0};
                std::copy(kJumpToFirstTitle, kJumpToFirstTitle + 8, ifo.begin() + at);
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
    CopyWriter writer(source, result->folder);
    std::string why;
    bool ok = true;
    if (result->whole) {
        for (const DvdFile& f : source.files())
            ok = ok && writer.copy(f, f.name, &why);
    } else {
        std::vector<uint8_t> vmg;
        if (!source.readAll("VIDEO_TS.IFO", &vmg)) {
            why = "VIDEO_TS.IFO cannot be read from " + source.label + ".";
            ok = false;
        } else if (!RewriteManagerForOneTitleSet(&vmg, info.mainTitleSet)) {
            why = "The title tables of VIDEO_TS.IFO cannot be followed.";
            ok = false;
        }
        ok = ok && writer.write("VIDEO_TS.IFO", vmg, &why) && writer.write("VIDEO_TS.BUP", vmg, &why);
        // The title set keeps its menus, but nothing of it leads to the
        // manager's menus any more: its IFO (and backup) and its menus'
        // buttons are rewritten so.
        const std::string from = TitleSetPrefix(info.mainTitleSet), to = TitleSetPrefix(1);
        std::vector<uint8_t> vts;
        if (ok && !source.readAll(from + "0.IFO", &vts)) {
            why = from + "0.IFO cannot be read from " + source.label + ".";
            ok = false;
        }
        DropManagerJumpsOfTitleSet(vts);
        ok = ok && writer.write(to + "0.IFO", vts, &why) && writer.write(to + "0.BUP", vts, &why);
        for (const DvdFile& f : source.files()) {
            if (!ok || f.name.compare(0, from.size(), from) != 0)
                continue;
            const std::string part = f.name.substr(from.size());
            if (part == "0.IFO" || part == "0.BUP")
                continue;
            ok = writer.copy(f, to + part, &why, part == "0.VOB" ? DropManagerJumpsOfButtons : nullptr);
        }
    }
    if (!ok) {
        RemoveCopy(result->folder);
        *message = why;
        result->folder.clear();
        return false;
    }
    return true;
}

}  // namespace shrinkengine
