/*
 * Works out the sizes the shrinker plans with. ReadDvdInfo checks the manager's IFO, takes the
 * titles and the number of title sets from its tables, then goes through the sets in number order,
 * adding up their files and measuring their video objects. An IFO that cannot be read ends the
 * whole call with a message, while a stretch of video that cannot be read is only left out of the
 * sample.
 */
#include "DvdInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Tables.h"

#include <dvdvideo/DvdTables.h>

namespace shrinkengine {

namespace {

// Larger sets of video objects are measured from an even sample of runs of
// kRun sectors, about kSampled sectors in all.
const uint64_t kRun = 32, kSampled = 65536;

}  // namespace

// The low three bits of byte 13 give the number of stuffing bytes after the 14-byte pack header,
// so the first packet starts between 14 and 21. Its stream number is E0 to EF for video. Up to 25
// bytes of p are read.
bool IsVideoPack(const uint8_t* p)
{
    if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] != 0xBA || (p[4] >> 6) != 1)
        return false;
    const size_t s = 14 + (p[13] & 7);
    return p[s] == 0 && p[s + 1] == 0 && p[s + 2] == 1 && (p[s + 3] & 0xF0) == 0xE0;
}

// The offsets are fixed, which fits a pack header without stuffing: system header at 0x0E, private
// stream 2 packet at 0x26, and substream 0 at 0x2C.
bool IsNavPack(const uint8_t* p)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA && p[0x0E + 3] == 0xBB && p[0x26 + 3] == 0xBF &&
           p[0x2C] == 0;
}

std::string TitleSetPrefix(int n)
{
    char name[16];
    snprintf(name, sizeof name, "VTS_%02d_", n);
    return name;
}

std::vector<const DvdFile*> TitleVobFiles(const DvdSource& source, int titleSet)
{
    std::vector<const DvdFile*> files;
    for (char part = '1'; part <= '9'; ++part) {
        const DvdFile* f = source.find(TitleSetPrefix(titleSet) + part + ".VOB");
        if (f)
            files.push_back(f);
    }
    return files;
}

VobsBytes MeasureVobs(DvdSource& source, const std::vector<const DvdFile*>& files)
{
    VobsBytes m;
    for (const DvdFile* f : files)
        m.bytes += SectorBytes(f->size);
    const uint64_t sectors = m.bytes / kSector;
    const uint64_t runs = (sectors + kRun - 1) / kRun;
    // Below 131072 sectors the division gives 0 or 1, so every run is read. With 2097152 sectors
    // there are 65536 runs and the stride is 32, which again reads 65536 sectors.
    const uint64_t stride = std::max<uint64_t>(1, runs * kRun / kSampled);
    std::vector<uint8_t> chunk(kRun * kSector);
    uint64_t seen = 0, video = 0, run = 0;
    for (const DvdFile* f : files) {
        const uint64_t fileSectors = f->size / kSector;
        // run counts on across the files and over skipped runs, so the sample stays even over the
        // whole set.
        for (uint64_t at = 0; at < fileSectors; at += kRun, ++run) {
            if (run % stride != 0)
                continue;
            const uint64_t n = std::min(kRun, fileSectors - at);
            if (!source.read(f->name, at * kSector, (size_t)(n * kSector), chunk.data()))
                continue;
            for (uint64_t i = 0; i < n; ++i)
                video += IsVideoPack(&chunk[(size_t)(i * kSector)]) ? 1 : 0;
            seen += n;
        }
    }
    // The share found in the sample is scaled to all sectors: 60000 video packs among 65536 read,
    // of 2097152, give 1920000 sectors. When nothing could be read, video stays 0.
    if (seen != 0)
        m.video = (uint64_t)((double)video / (double)seen * (double)sectors + 0.5) * kSector;
    return m;
}

const TitleSetInfo* DvdInfo::mainSet() const
{
    for (const TitleSetInfo& t : titleSets)
        if (t.number == mainTitleSet)
            return &t;
    return nullptr;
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
        info->totalBytes += SectorBytes(f.size);
    // The tables as a player reads them.
    std::vector<dvdvideo::DvdTitleEntry> titles;
    int sets = 0;
    if (!dvdvideo::ReadTitleTable(vmg, &titles, &sets, nullptr) || sets < 1 || sets > 99) {
        *error = "The video DVD's title tables cannot be read.";
        return false;
    }
    if (const DvdFile* menu = source.find("VIDEO_TS.VOB"))
        info->managerMenuVobs = MeasureVobs(source, {menu});
    uint32_t longest = 0;
    for (int n = 1; n <= sets; ++n) {
        TitleSetInfo t;
        t.number = n;
        const std::string prefix = TitleSetPrefix(n);
        for (const DvdFile& f : source.files())
            if (f.name.compare(0, prefix.size(), prefix) == 0)
                t.bytes += SectorBytes(f.size);
        std::vector<uint8_t> ifo;
        if (!source.readAll(prefix + "0.IFO", &ifo) || ifo.size() < 0x400 ||
            memcmp(ifo.data(), "DVDVIDEO-VTS", 12) != 0) {
            *error = "The video DVD's title set " + std::to_string(n) + " cannot be read.";
            return false;
        }
        t.ifoBytes = SectorBytes(ifo.size());
        if (const DvdFile* menu = source.find(prefix + "0.VOB"))
            t.menuVobs = MeasureVobs(source, {menu});
        t.titleVobs = MeasureVobs(source, TitleVobFiles(source, n));
        t.longestSeconds = dvdvideo::LongestProgramChain(ifo) / 1000;
        for (const dvdvideo::DvdTitleEntry& e : titles)
            if (e.titleSet == n)
                ++t.titles;
        // The first set is taken even when its longest chain is 0, so a main set is always named;
        // on a tie the lower number stays.
        if (info->mainTitleSet == 0 || t.longestSeconds > longest) {
            longest = t.longestSeconds;
            info->mainTitleSet = n;
        }
        info->titleSets.push_back(t);
    }
    return true;
}

}  // namespace shrinkengine
