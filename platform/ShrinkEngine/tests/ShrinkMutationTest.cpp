// Seeded mutations of a video DVD's tables, read and copied in this
// process under guard pages: the video manager's IFO and each title set's.
// Every case is refused with a message or makes a copy that holds only
// VIDEO_TS names, inside its own folder.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DvdShrinker.h"
#include "ShrinkPlan.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/mutation/MutationRun.h"

namespace {

using namespace shrinkengine;

// A DVD held in memory: the real tables, stand-ins of a few sectors for
// the video.
class MemoryDvd : public DvdSource {
public:
    // Adds a file or replaces the one of that name. The list is rebuilt from the map each time, so
    // a name put twice is listed once, with its latest size.
    void put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_bytes[name] = bytes;
        m_files.clear();
        for (const auto& f : m_bytes)
            m_files.push_back(DvdFile{f.first, f.second.size()});
    }
    bool read(const std::string& name, uint64_t offset, size_t len, void* buffer) override
    {
        auto it = m_bytes.find(name);
        // Subtracting instead of adding keeps a huge offset or length from wrapping round. In a
        // file of 4096 bytes, offset 4000 allows a length of 96 and refuses 97.
        if (it == m_bytes.end() || offset > it->second.size() || len > it->second.size() - offset)
            return false;
        memcpy(buffer, it->second.data() + offset, len);
        return true;
    }

private:
    std::map<std::string, std::vector<uint8_t>> m_bytes;
};

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Reads up to `width` bytes, high byte first, and stops at the end of the string: past the end it
// gives 0, so callers need no range check.
uint32_t Be(const std::string& b, size_t at, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width && at + i < b.size(); ++i)
        v = v << 8 | (uint8_t)b[at + i];
    return v;
}

// The pointer, count and length fields of an IFO's tables.
void AimAtIfo(const std::string& ifo, bool manager, testkit::Mutator* m)
{
    m->field(0x0C, 4, true).field(0x3E, 2, true).field(0x84, 4, true);
    for (size_t at = 0xC0; at <= 0xDC; at += 4)
        m->field(at, 4, true);
    if (manager) {
        // Table positions are stored in sectors and come from the unmutated file, so the fields
        // aimed at are the real ones.
        const size_t tt = Be(ifo, 0xC4, 4) * 2048, atrt = Be(ifo, 0xD0, 4) * 2048;
        m->field(tt, 2, true).field(tt + 4, 4, true);
        // At most eight titles are aimed at. In each 12-byte entry the field at 6 is one byte
        // wide, the one at 8 four bytes, and the others two.
        for (size_t i = 0; i < Be(ifo, tt, 2) && i < 8; ++i)
            for (size_t at : {0, 2, 4, 6, 8})
                m->field(tt + 8 + i * 12 + at, at == 8 ? 4 : at == 6 ? 1 : 2, true);
        m->field(atrt, 2, true).field(atrt + 4, 4, true).field(atrt + 8, 4, true).field(atrt + 12, 4, true);
    } else {
        const size_t pgci = Be(ifo, 0xCC, 4) * 2048;
        m->field(pgci, 2, true).field(pgci + 4, 4, true);
        // Entries here are 8 bytes long, and the last four are the field aimed at.
        for (size_t i = 0; i < Be(ifo, pgci, 2) && i < 8; ++i)
            m->field(pgci + 8 + i * 8 + 4, 4, true);
    }
}

bool IsCopyName(const std::string& path)
{
    // DVD\VIDEO_TS\NAME or "DVD (n)\VIDEO_TS\NAME".
    const size_t ts = path.find("\\VIDEO_TS\\");
    // "\VIDEO_TS\" is 10 characters long, so the second search starts at the file name and rejects
    // deeper folders. "DVD (2)\VIDEO_TS\VTS_01_1.VOB" passes; a file in AUDIO_TS does not.
    return path.compare(0, 3, "DVD") == 0 && ts != std::string::npos &&
           path.find('\\', ts + 10) == std::string::npos;
}

}  // namespace

TEST(ShrinkMutation, MutatedTablesAreRefusedWithAMessageOrCopiedIntoTheirFolder)
{
    const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
    if (dvds.empty())
        GTEST_SKIP() << "DVD_FIXTURES is not set";
    std::map<std::string, std::string> files;
    for (const char* name : {"VIDEO_TS.IFO", "VTS_01_0.IFO", "VTS_02_0.IFO"}) {
        files[name] = testkit::readFile(dvds + "\\two\\VIDEO_TS\\" + name);
        ASSERT_FALSE(files[name].empty()) << name;
    }
    // The backups keep the original tables even when their IFO is the one mutated.
    files["VIDEO_TS.BUP"] = files["VIDEO_TS.IFO"];
    files["VTS_01_0.BUP"] = files["VTS_01_0.IFO"];
    files["VTS_02_0.BUP"] = files["VTS_02_0.IFO"];
    // Eight sectors for the first title set and two for the second, each filled with its own byte
    // value.
    files["VTS_01_1.VOB"] = std::string(8 * 2048, '\1');
    files["VTS_02_1.VOB"] = std::string(2 * 2048, '\2');
    testkit::TempDir out;
    // Fixed seeds, 60 to 62 for the three targets, so that a failing case can be run again.
    uint32_t seed = 60;
    for (const char* target : {"VIDEO_TS.IFO", "VTS_01_0.IFO", "VTS_02_0.IFO"}) {
        testkit::Mutator mutator(seed++);
        AimAtIfo(files[target], target[1] == 'I', &mutator);
        testkit::MutationRun run;
        run.name = std::string("ifo-") + target;
        run.cases = 100;
        run.run(files[target], mutator, [&](const testkit::MutationCase& c) {
            MemoryDvd dvd;
            dvd.label = "memory";
            for (const auto& f : files)
                dvd.put(f.first, f.first == target ? c.data : Bytes(f.second));
            DvdInfo info;
            std::string error;
            // A refusal at reading is a good outcome if it says why. The return ends this case,
            // not the run.
            if (!ReadDvdInfo(dvd, &info, &error)) {
                EXPECT_FALSE(error.empty());
                return;
            }
            // The copy of the main title alone: the tables rewritten.
            ShrinkResult result;
            std::string message;
            // The main title's size at ratio 1.0, so the main title alone can fit without its
            // video being shrunk. The plan and the copy get the same limit.
            const uint64_t limit = MainTitleBytes(info, false, false).at(1.0);
            const ShrinkPlan plan = PlanShrink(info, limit, 0, ShrinkOptions());
            if (!ShrinkDvd(dvd, info, plan, out.path(), limit, &result, &message)) {
                EXPECT_FALSE(message.empty());
            }
            // Checked after a failed copy too: whatever it left must still have a permitted name.
            for (const std::string& f : testkit::filesBelow(out.path()))
                EXPECT_TRUE(IsCopyName(f)) << f;
            // Each case has to start with an empty output folder, or its names would depend on the
            // cases before. A failed copy may give no folder name, so the default one is removed
            // then.
            testkit::removeTree(result.folder.empty() ? out.path() + "\\DVD" : result.folder);
        });
    }
}
