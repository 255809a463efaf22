/*
 * Carries out a shrink plan. ShrinkDvd makes a fresh folder and either copies the files unchanged
 * through CopyWriter or has CopyMaker rebuild them, then measures the result against the limit.
 * CopyMaker copies video objects before it finishes the IFO that describes them, because the
 * sector map from the copying is what the addresses are rewritten with. VIDEO_TS.IFO is written
 * last, once the start of each title set is known. A failed copy is removed, and one that is too
 * large is made again at a lower ratio while the plan's floor allows it.
 */
#include "DvdShrinker.h"

#include <discfs/DiscNames.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "IfoAddresses.h"
#include "Requantiser.h"
#include "Tables.h"
#include "VobsCopy.h"

namespace shrinkengine {

namespace {

// Counts in millions of bytes, not in units of 1048576: 4700000000 gives "4700.0 MB".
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
    // The system's text ends in a line break and often a full stop; both go because writeFailure
    // adds its own full stop.
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = '\0';
    if (n == 0)
        snprintf(text, sizeof text, "error %lu", (unsigned long)error);
    return text;
}

std::wstring Wide(const std::string& s)
{
    // The length -1 makes n count the closing zero, so the string is one shorter. An empty text
    // gives 1 and a failure 0; both return an empty string.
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
        // The error is read before CloseHandle, which could replace it.
        if (!ok)
            *why = writeFailure(GetLastError());
        CloseHandle(file);
        return ok;
    }

    // A file of the source copied under a name of the copy, as it is.
    bool copy(const DvdFile& from, const std::string& name, std::string* why)
    {
        HANDLE file = create(name, why);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        // One MiB at a time, so that a large VOB is never held in memory whole.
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
            if (!::WriteFile(file, chunk.data(), (DWORD)n, &written, nullptr) || written != n) {
                *why = writeFailure(GetLastError());
                ok = false;
            }
            at += n;
        }
        CloseHandle(file);
        return ok;
    }

    const std::string& videoTs() const { return m_videoTs; }

private:
    HANDLE create(const std::string& name, std::string* why)
    {
        const std::string path = m_videoTs + "\\" + name;
        // The joined path is checked before anything is created, so a name that led out of the
        // folder would make no file.
        if (!discfs::PathIsInside(Wide(m_folder), Wide(path))) {
            *why = "The copy would write outside " + m_folder + ".";
            return INVALID_HANDLE_VALUE;
        }
        // CREATE_NEW fails when the file exists, so nothing is overwritten, and the share mode of
        // 0 keeps other programs out until the handle is closed.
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
    // Built from m_folder, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    std::string m_videoTs = m_folder + "\\VIDEO_TS";
};

// Goes from the inside out, since RemoveDirectory only takes empty folders. Only files directly in
// VIDEO_TS are deleted; if anything else was put into the copy's folders, the folders holding it
// stay.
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
    // Tries "DVD", then "DVD (2)" up to "DVD (999)". Creating the folder is itself the test for
    // whether the name is free, so no other program can take it between a check and the creation.
    for (int i = 1; i < 1000; ++i) {
        char name[32];
        snprintf(name, sizeof name, i == 1 ? "DVD" : "DVD (%d)", i);
        if (CreateDirectoryA((base + name).c_str(), nullptr)) {
            *folder = base + name;
            // AUDIO_TS stays empty, as on every DVD-Video disc.
            return CreateDirectoryA((*folder + "\\VIDEO_TS").c_str(), nullptr) &&
                   CreateDirectoryA((*folder + "\\AUDIO_TS").c_str(), nullptr);
        }
        // Any other error, such as a missing output folder, would meet every further number too,
        // so the search ends here.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// A title set's IFO without its menus: the copy holds no VTS_nn_0.VOB.
void DropTitleSetMenus(std::vector<uint8_t>& ifo)
{
    // These fields point to the menu's video objects, its program chains, its cell addresses and
    // its map of video object units. Zero means that the title set has no such table.
    for (uint64_t field : {0xC0, 0xD0, 0xD8, 0xDC})
        Put32(ifo, field, 0);
}

// The copy of a DVD other than as it is: which title sets, which menus,
// and the requantiser for the video that shrinks.
class CopyMaker {
public:
    CopyMaker(DvdSource& source, const DvdInfo& info, const ShrinkPlan& plan, CopyWriter& writer,
              const ShrinkProgress& progress)
        : m_source(source), m_info(info), m_plan(plan), m_writer(writer), m_progress(progress)
    {
        // Without a ratio below 1.0 the pointer stays null, and copyVobs then hands over no
        // requantiser. One object serves all video objects of the copy.
        if (plan.ratio < 1.0)
            m_requantiser.reset(new Requantiser(plan.ratio, plan.parts.video));
    }

    bool make(std::string* why)
    {
        std::vector<uint8_t> vmg;
        // The layout counts IFO files in whole sectors, so a size that is not a multiple of a
        // sector is turned away.
        if (!m_source.readAll("VIDEO_TS.IFO", &vmg) || vmg.size() % kSector != 0) {
            *why = "VIDEO_TS.IFO cannot be read from " + m_source.label + ".";
            return false;
        }
        std::vector<int> sets;
        KeptTargets kept;
        // Stays null when all title sets are kept: numbers do not change then, and commands and
        // buttons are left as they are. When set, it also tells the code below that the one set
        // becomes number 1.
        const KeptTargets* retarget = nullptr;
        if (m_plan.branch == ShrinkBranch::MainTitle) {
            if (!RewriteManagerForOneTitleSet(&vmg, m_info.mainTitleSet, m_plan.menus, &kept)) {
                *why = "The title tables of VIDEO_TS.IFO cannot be followed.";
                return false;
            }
            sets.push_back(m_info.mainTitleSet);
            retarget = &kept;
        } else {
            for (const TitleSetInfo& t : m_info.titleSets)
                sets.push_back(t.number);
        }

        // The disc menu.
        uint32_t menuSectors = 0;
        const DvdFile* menu = m_source.find("VIDEO_TS.VOB");
        if (menu && m_plan.menus) {
            VobsResult vobs;
            if (!copyVobs({menu}, "VIDEO_TS", false, m_plan.shrinkMenus, retarget, &vobs, why))
                return false;
            // Needs the map that copyVobs has just filled, which leads from the old sectors to the
            // new ones.
            RemapIfoAddresses(vmg, VobsDomain::ManagerMenus, vobs.map);
            menuSectors = (uint32_t)vobs.sectors;
        }
        if (retarget && m_plan.menus)
            RetargetMenuTables(vmg, (uint64_t)Be32(vmg, 0xC8) * kSector, kept);

        // The title sets, each where the one before it ends.
        const uint32_t ifoSectors = (uint32_t)Sectors(vmg.size());
        // The manager takes its IFO, its menu and its BUP, the BUP being as large as the IFO. With
        // 10 sectors of IFO and 500 of menu the first title set starts at 520; if that takes
        // 1000000 sectors, the second starts at 1000520.
        uint32_t next = ifoSectors * 2 + menuSectors;
        std::vector<uint32_t> starts;
        for (size_t i = 0; i < sets.size(); ++i) {
            uint32_t sectors = 0;
            if (!copyTitleSet(sets[i], retarget ? 1 : sets[i], retarget, &sectors, why))
                return false;
            starts.push_back(next);
            next += sectors;
        }
        const uint64_t tt = (uint64_t)Be32(vmg, 0xC4) * kSector;
        // Title entries are 12 bytes each after an 8-byte header, with the title set's number in
        // byte 6 and its start sector in bytes 8 to 11. Titles of the same set get the same start.
        // starts is indexed by set number less 1, which holds because the sets are numbered from 1
        // without gaps, and a single kept set has already been renumbered 1.
        for (int i = 0; i < Be16(vmg, tt) && Holds(vmg, tt + 8 + (uint64_t)i * 12, 12); ++i) {
            const int set = vmg[(size_t)(tt + 8 + (uint64_t)i * 12 + 6)];
            if (set >= 1 && set <= (int)starts.size())
                Put32(vmg, tt + 8 + (uint64_t)i * 12 + 8, starts[set - 1]);
        }
        // Comes after the loop over the title sets so that both the IFO and its backup, written
        // from the same bytes, hold the final starts.
        SetManagerLayout(vmg, menuSectors);
        return m_writer.write("VIDEO_TS.IFO", vmg, why) && m_writer.write("VIDEO_TS.BUP", vmg, why);
    }

    uint64_t videoIn() const { return m_videoIn; }
    uint64_t videoOut() const { return m_videoOut; }

private:
    // Runs one set of video objects through CopyVobs and adds its figures to the totals. shrink
    // only has an effect when the plan's ratio made a requantiser.
    bool copyVobs(const std::vector<const DvdFile*>& files, const std::string& prefix, bool titles, bool shrink,
                  const KeptTargets* retarget, VobsResult* result, std::string* why)
    {
        VobsJob job;
        job.files = files;
        job.folder = m_writer.videoTs();
        job.prefix = prefix;
        job.titles = titles;
        job.requantiser = shrink ? m_requantiser.get() : nullptr;
        // Captures the pointer, not the targets: they live in make() and so last for the whole of
        // CopyVobs.
        if (retarget)
            job.edit = [retarget](uint8_t* sectors, size_t bytes) { RetargetButtons(sectors, bytes, *retarget); };
        // CopyVobs reports within its own job, so the bytes of the jobs finished before are added.
        // m_done grows only after a job succeeds, which keeps the same bytes from being counted
        // twice.
        if (m_progress)
            job.progress = [this](uint64_t done) { return m_progress(m_done + done, m_plan.parts.fixed + m_plan.parts.video); };
        if (!CopyVobs(m_source, job, result, why))
            return false;
        for (const DvdFile* f : files)
            m_done += f->size;
        m_videoIn += result->videoIn;
        m_videoOut += result->videoOut;
        return true;
    }

    // Copies the set's menu and titles under the new number, then mends its IFO and writes it with
    // its backup. *sectors receives what the whole set takes, from which make() places the next
    // one.
    bool copyTitleSet(int number, int newNumber, const KeptTargets* retarget, uint32_t* sectors, std::string* why)
    {
        const std::string from = TitleSetPrefix(number), to = TitleSetPrefix(newNumber);
        std::vector<uint8_t> ifo;
        if (!m_source.readAll(from + "0.IFO", &ifo) || ifo.size() % kSector != 0) {
            *why = from + "0.IFO cannot be read from " + m_source.label + ".";
            return false;
        }
        uint32_t menuSectors = 0;
        const DvdFile* menu = m_source.find(from + "0.VOB");
        // Without menus the pointers are cleared and menuSectors stays 0, so the titles follow the
        // IFO directly.
        if (!m_plan.menus) {
            DropTitleSetMenus(ifo);
        } else if (menu) {
            VobsResult vobs;
            if (!copyVobs({menu}, to, false, m_plan.shrinkMenus, retarget, &vobs, why))
                return false;
            RemapIfoAddresses(ifo, VobsDomain::TitleSetMenus, vobs.map);
            menuSectors = (uint32_t)vobs.sectors;
        }
        VobsResult vobs;
        if (!copyVobs(TitleVobFiles(m_source, number), to, true, m_plan.ratio < 1.0, nullptr, &vobs, why))
            return false;
        // Menus and titles are separate sets of video objects with sector numbers of their own, so
        // each map is applied to its own domain only.
        RemapIfoAddresses(ifo, VobsDomain::Titles, vobs.map);
        if (retarget) {
            RetargetChainTable(ifo, (uint64_t)Be32(ifo, 0xCC) * kSector, *retarget);
            RetargetMenuTables(ifo, (uint64_t)Be32(ifo, 0xD0) * kSector, *retarget);
        }
        // Menu and title sizes are final only here. With 20 sectors of IFO, 300 of menu and
        // 1000000 of titles, the set takes 20 * 2 + 300 + 1000000 = 1000340 sectors.
        SetTitleSetLayout(ifo, menuSectors, (uint32_t)vobs.sectors);
        *sectors = (uint32_t)(Sectors(ifo.size()) * 2 + menuSectors + vobs.sectors);
        return m_writer.write(to + "0.IFO", ifo, why) && m_writer.write(to + "0.BUP", ifo, why);
    }

    // The references belong to the caller and must outlive this object.
    DvdSource& m_source;
    const DvdInfo& m_info;
    const ShrinkPlan& m_plan;
    CopyWriter& m_writer;
    const ShrinkProgress& m_progress;
    std::unique_ptr<Requantiser> m_requantiser;
    // Video bytes before and after, over all jobs; ShrinkDvd divides them to get the ratio
    // reached.
    uint64_t m_videoIn = 0, m_videoOut = 0;
    uint64_t m_done = 0;
};

// Sizes go through SectorBytes, as in ReadDvdInfo, so the result compares with the plan's figures.
// A folder that cannot be listed counts as 0.
uint64_t FolderBytes(const std::string& videoTs)
{
    uint64_t total = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((videoTs + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            total += SectorBytes(((uint64_t)found.nFileSizeHigh << 32) | found.nFileSizeLow);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return total;
}

}  // namespace

// Works in place and checks each table as it reaches it, so after a false return the IFO may
// already be partly rewritten and has to be thrown away. Start sectors in the kept entries are
// still those of the source; make() replaces them.
bool RewriteManagerForOneTitleSet(std::vector<uint8_t>* ifoBytes, int kept, bool menus, KeptTargets* targets)
{
    std::vector<uint8_t>& ifo = *ifoBytes;
    if (ifo.size() < 0x400 || ifo.size() % kSector != 0)
        return false;
    *targets = KeptTargets();
    targets->titleSet = kept;
    targets->managerMenus = menus;
    targets->titleSetMenus = menus;

    // Table pointers in the header count sectors, while offsets inside a table count bytes from
    // its start.
    const uint64_t tt = (uint64_t)Be32(ifo, 0xC4) * kSector;
    if (tt == 0 || !Holds(ifo, tt, 8))
        return false;
    const int titles = Be16(ifo, tt);
    if (!Holds(ifo, tt + 8, (uint64_t)titles * 12))
        return false;
    const size_t table = (size_t)tt;
    std::vector<uint8_t> keptEntries;
    // Builds the shortened table and the list of new title numbers together. For titles in sets 1,
    // 2, 2, 3 with set 2 kept, titleNumbers becomes 0, 1, 2, 0.
    for (int i = 0; i < titles; ++i) {
        const size_t e = table + 8 + (size_t)i * 12;
        if (ifo[e + 6] != kept) {
            targets->titleNumbers.push_back(0);
            continue;
        }
        std::vector<uint8_t> entry(ifo.begin() + e, ifo.begin() + e + 12);
        entry[6] = 1;
        keptEntries.insert(keptEntries.end(), entry.begin(), entry.end());
        targets->titleNumbers.push_back((int)(keptEntries.size() / 12));
    }
    // A copy without a single title could not be played.
    if (keptEntries.empty())
        return false;
    std::fill(ifo.begin() + table + 8, ifo.begin() + table + 8 + (size_t)titles * 12, 0);
    std::copy(keptEntries.begin(), keptEntries.end(), ifo.begin() + table + 8);
    Put16(ifo, table, (uint16_t)(keptEntries.size() / 12));
    // Holds the table's last byte, not its length: two entries give 8 + 24 - 1 = 31.
    Put32(ifo, table + 4, (uint32_t)(8 + keptEntries.size() - 1));

    const uint64_t atrt = (uint64_t)Be32(ifo, 0xD0) * kSector;
    if (atrt != 0) {
        // This table holds the attributes of each title set: the number of sets, the last byte,
        // then a 4-byte offset for each set. kept counts from 1.
        const int sets = Holds(ifo, atrt, 8) ? Be16(ifo, atrt) : 0;
        if (kept > sets || !Holds(ifo, atrt + 8, (uint64_t)sets * 4))
            return false;
        const uint64_t atr = atrt + Be32(ifo, atrt + 8 + (uint64_t)(kept - 1) * 4);
        // The record starts with the position of its own last byte, hence the 1 added.
        const uint64_t atrLength = (uint64_t)Be32(ifo, atr) + 1;
        const uint64_t oldEnd = atrt + Be32(ifo, atrt + 4) + 1;
        // The new table is an 8-byte header, one offset and the record, so the record lands at
        // byte 12. It must fit in the room of the old table, or it would overwrite whatever
        // follows.
        if (!Holds(ifo, atr, atrLength) || oldEnd > ifo.size() || atrt + 12 + atrLength > oldEnd)
            return false;
        // Copied out first, because the fill below clears the bytes it is taken from.
        std::vector<uint8_t> record(ifo.begin() + (size_t)atr, ifo.begin() + (size_t)(atr + atrLength));
        const size_t at = (size_t)atrt;
        std::fill(ifo.begin() + at, ifo.begin() + (size_t)oldEnd, 0);
        Put16(ifo, at, 1);
        Put32(ifo, at + 4, (uint32_t)(12 + atrLength - 1));
        Put32(ifo, at + 8, 12);
        std::copy(record.begin(), record.end(), ifo.begin() + at + 12);
    }

    Put16(ifo, 0x3E, 1);
    // The tables that spoke of the other title sets go (parental
    // management, text data), and without menus the disc menus too.
    for (uint64_t field : {0xCC, 0xD4})
        Put32(ifo, field, 0);
    if (!menus)
        for (uint64_t field : {0xC0, 0xC8, 0xD8, 0xDC})
            Put32(ifo, field, 0);

    // Without menus the first-play chain leads straight to the first title;
    // with them it keeps its commands, retargeted, or starts the first title
    // when none is left.
    const uint64_t fp = Be32(ifo, 0x84);
    // Unlike the table pointers, the first-play chain's address is in bytes. 0xEC bytes are the
    // fixed part of a program chain, which holds the offset at 0xE4 used below.
    if (fp != 0 && Holds(ifo, fp, 0xEC)) {
        const bool leadsSomewhere = menus && RetargetChain(ifo, fp, *targets) && [&] {
            const uint64_t cmds = fp + Be16(ifo, fp + 0xE4);
            // The three counts are those of the commands before, after and in the cells, which lie
            // one behind the other after an 8-byte header. One whose first byte is not 0 still
            // does something.
            const int count = Be16(ifo, cmds) + Be16(ifo, cmds + 2) + Be16(ifo, cmds + 4);
            for (int i = 0; i < count && Holds(ifo, cmds + 8 + (uint64_t)i * 8, 8); ++i)
                if (ifo[(size_t)(cmds + 8 + (uint64_t)i * 8)] != 0)
                    return true;
            return false;
        }();
        const uint64_t commands = Be16(ifo, fp + 0xE4);
        // An offset of 0 means the chain has no command table, so there is no place for a jump and
        // the chain stays as it is.
        if (!leadsSomewhere && commands != 0 && Holds(ifo, fp + commands, 8)) {
            const uint64_t table = fp + commands;
            const int count = Be16(ifo, table) + Be16(ifo, table + 2) + Be16(ifo, table + 4);
            if (count > 0 && Holds(ifo, table + 8, (uint64_t)count * 8)) {
                const size_t at = (size_t)table + 8;
                // The counts are left alone, so the table keeps its size: the first command
                // becomes the jump and the rest do nothing. Title 1 is the first kept title, as
                // the kept entries were moved to the front.
                std::fill(ifo.begin() + at, ifo.begin() + at + (size_t)count * 8, 0);
                static const uint8_t kJumpToFirstTitle[8] = {0x30, 0x02, 0, 0, 0, 1, 0, 0};
                std::copy(kJumpToFirstTitle, kJumpToFirstTitle + 8, ifo.begin() + at);
            }
        }
    }
    return true;
}

std::string RefusalText(const DvdInfo& info, const ShrinkPlan& plan, uint64_t limit, double minRatio)
{
    char ratio[16];
    // The doubled percent sign prints one: 0.5 becomes "50 %".
    snprintf(ratio, sizeof ratio, "%.0f %%", minRatio * 100.0);
    return "This video DVD cannot be made to fit " + Megabytes(limit) + ". With only its main title kept (title set " +
           std::to_string(info.mainTitleSet) + ") and its video at " + ratio + " of its size, the copy would still need " +
           Megabytes(plan.bytes) + "; the whole DVD needs " + Megabytes(info.totalBytes) + ".";
}

bool ShrinkDvd(DvdSource& source, const DvdInfo& info, const ShrinkPlan& plan, const std::string& outputFolder,
               uint64_t limit, ShrinkResult* result, std::string* message, const ShrinkProgress& progress)
{
    *result = ShrinkResult();
    // Answered before any folder is made, so a refusal leaves nothing on the disk.
    if (plan.branch == ShrinkBranch::Refused) {
        *message = RefusalText(info, plan, limit, plan.ratio);
        return false;
    }
    result->whole = plan.branch == ShrinkBranch::Whole || plan.branch == ShrinkBranch::WholeAtRatio;
    if (!MakeFreshFolder(outputFolder, &result->folder)) {
        *message = "A folder for the copy cannot be made in " + outputFolder + ".";
        return false;
    }
    CopyWriter writer(source, result->folder);
    std::string why;
    bool ok = true;
    if (plan.branch == ShrinkBranch::Whole) {
        // After the first failure ok keeps the remaining files from being copied, so why still
        // holds the first reason.
        for (const DvdFile& f : source.files())
            ok = ok && writer.copy(f, f.name, &why);
    } else {
        CopyMaker maker(source, info, plan, writer, progress);
        ok = maker.make(&why);
        // Without video counted, ratio keeps its 1.0 and nothing is divided by zero.
        if (maker.videoIn() != 0)
            result->ratio = (double)maker.videoOut() / (double)maker.videoIn();
    }
    result->bytes = FolderBytes(writer.videoTs());
    // A re-quantised copy that came out too large is made once more at the
    // ratio that would have fitted, when the branch allows it.
    if (ok && result->bytes > limit && plan.ratio < 1.0 && plan.ratio > plan.floor) {
        ShrinkPlan again = plan;
        // The excess plus 2 % of the video as a margin is taken off the ratio. With a limit of
        // 4700 MB, a copy of 4750 MB and 4000 MB of video, over is 130 MB and a ratio of 0.80
        // becomes 0.7675. Each attempt goes down by at least 0.02 or to the floor, so the repeated
        // calls come to an end.
        const double over = (double)(result->bytes - limit) + (double)plan.parts.video * 0.02;
        again.ratio = std::max(plan.floor, plan.ratio - over / std::max(1.0, (double)plan.parts.video));
        // Goes first, which frees the space for the next attempt and lets it use the same folder
        // name.
        RemoveCopy(result->folder);
        return ShrinkDvd(source, info, again, outputFolder, limit, result, message, progress);
    }
    if (ok && result->bytes > limit) {
        why = "The video of this DVD could not be made small enough: the copy took " + Megabytes(result->bytes) +
              ", more than the " + Megabytes(limit) + " it must fit.";
        ok = false;
    }
    if (!ok) {
        // Needs the path, so it runs before the folder's name is cleared.
        RemoveCopy(result->folder);
        *message = why;
        result->folder.clear();
        return false;
    }
    return true;
}

}  // namespace shrinkengine
