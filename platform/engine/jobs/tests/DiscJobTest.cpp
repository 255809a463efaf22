// Slide-show jobs through the job services, slot by slot as the burn
// page's job controller calls them: builds for each level to a DVD folder,
// an image and a virtual disc; estimates against the parts reported;
// reuse; cancel in each step; a write and an erase that fail; the space
// dump and the cleaner.  With DISCJOBS_READBACK_DIR set, the outputs are
// left there for readback.sh's standard tools.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "JobTestSupport.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

using jobtest::Client;
using jobtest::JobResult;
using jobtest::JobRun;
using jobtest::JobSetup;
using jobtest::Obj;
using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// Two shows of two and three slides (a cross-fade, a tone under the
// second), made once for the program.
struct Shows {
    testkit::TempDir dir;
    std::vector<std::string> paths;
    Shows() {
        paths.push_back(jobtest::MakeShow(dir.file("media"), "first", 2, 1.0, 0, false));
        paths.push_back(jobtest::MakeShow(dir.file("media"), "second", 3, 0.8, 150, true));
    }
};
Shows& shows() {
    static Shows s;
    return s;
}

int kindOf(int level) { return level == JOB_LEVEL_DVD ? JOB_KIND_DVD : level == JOB_LEVEL_SVCD ? JOB_KIND_SVCD : JOB_KIND_VCD; }

// Parts the job reported: each part begins with code 7 and ends with 9.
int partsReported(const Client& c) {
    int n = 0;
    for (const Client::Call& call : c.calls()) n += call.code == JOB_PROGRESS_PART_END;
    return n;
}

struct Outputs {
    std::string folder, image;
};

// Where a case's outputs go: the read-back folder, or the test's own.
Outputs outputsFor(const testkit::TempDir& dir, const std::string& name, int level) {
    const std::string base = jobtest::ReadbackDir().empty() ? dir.path() : jobtest::ReadbackDir();
    Outputs o;
    o.folder = base + "\\" + name + "-folder";
    o.image = base + "\\" + name + (level == JOB_LEVEL_DVD ? ".iso" : ".ixb");
    return o;
}

TEST(DiscJobs, BuildsEachLevelToItsOutputsWithTheEstimatedParts) {
    struct Case {
        const char* name;
        int level;
        const char* medium;
        bool menu;
    } cases[] = {
        {"vcd", JOB_LEVEL_VCD, "CD-R", true},
        {"svcd", JOB_LEVEL_SVCD, "CD-RW", false},
        {"dvd", JOB_LEVEL_DVD, "DVD-R", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        RecorderSetup r = c.level == JOB_LEVEL_DVD ? EngineWorld::dvdWriter('E') : EngineWorld::cdWriter('E');
        r.medium = c.medium;
        world.add(r).write();
        testkit::TempDir work;
        const Outputs out = outputsFor(work, c.name, c.level);
        Obj service(CLSID_DiscJobService), project(CLSID_SlideShowProject);
        jobtest::FillProject(project.get(), shows().paths, kindOf(c.level), "Holiday shows");
        Client client;
        JobRun run(service.get(), &client, work.path());
        ASSERT_TRUE(run.recorder->SetMediaClass(c.level == JOB_LEVEL_DVD ? 1 : 2, 0));
        JobSetup s;
        s.level = c.level;
        s.workPath = work.path();
        s.burn = true;
        s.makeImage = true;
        s.imagePath = out.image;
        s.makeFolder = c.level == JOB_LEVEL_DVD;
        s.folderPath = out.folder;
        s.contentMode = c.menu ? 1 : 0;
        const JobResult result = run.run(project.get(), s);
        ASSERT_TRUE(result.written) << "slot " << result.failedSlot << " code " << result.error.dwCode << " value "
                                    << std::hex << result.error.dwValue1;
        // Writers: a part a show, one for the menu (or none); the disc
        // job: the build, the folder, the image, (a DVD's burn image) and
        // the disc.
        EXPECT_EQ(result.parts, 2 + 1 + 1 + (s.makeFolder ? 1 : 0) + 1 + 1);
        EXPECT_EQ(partsReported(client), result.parts);
        // Percents stay within a part and each part ends.
        for (const Client::Call& call : client.calls())
            if (call.code == JOB_PROGRESS_PERCENT) EXPECT_TRUE(call.a >= 0 && call.a <= 100);
        // Events: the outputs made, then the job's end.
        const auto events = client.events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), std::make_pair(JOB_EVENT_JOB_ENDED, 1));
        int made = 0;
        for (const auto& e : events) made += e.first == JOB_EVENT_OUTPUT_MADE;
        EXPECT_EQ(made, 1 + (s.makeFolder ? 1 : 0) + 1 + 1);

        EXPECT_TRUE(testkit::fileExists(out.image));
        if (s.makeFolder) {
            EXPECT_TRUE(testkit::fileExists(out.folder + "\\VIDEO_TS\\VIDEO_TS.IFO"));
            EXPECT_TRUE(testkit::dirExists(out.folder + "\\AUDIO_TS"));
        }
        // The disc was written: the world's disc holds the video disc.
        EXPECT_EQ(world.key('E', "State"), "closed");
        if (c.level == JOB_LEVEL_DVD)
            EXPECT_EQ(world.key('E', "Content"), "video");
        else  // the Mode 2 image is kept beside the disc's content
            EXPECT_TRUE(testkit::fileExists(world.folder() + "\\disc-E.img.ixb"));
        // The estimate of the disc's bytes against what was written: never
        // below it (the space meter must not promise room that is not
        // there); the streams' estimate is a bound on their bit rates.
        void* p = nullptr;
        project.get()->afQuery(IID_ISlideShowProject, &p, nullptr);
        JOB_PROJECT_SIZES sizes;
        int seconds = 0;
        ASSERT_TRUE(static_cast<ISlideShowProject*>(p)->EstimateSizes(&sizes, &seconds, nullptr));
        EXPECT_EQ(seconds, 5);
        const double used = std::stod(world.key('E', "Used")) * 2048;
        EXPECT_GE((double)sizes.disc, used) << "used " << used;
        EXPECT_LE((double)sizes.disc, used * 5) << "used " << used;
        const double image = (double)testkit::readFile(out.image).size();
        EXPECT_GE((double)sizes.image, image);
        EXPECT_LE((double)sizes.image, image * 5);
        if (!jobtest::ReadbackDir().empty()) {
            // The disc's content for readback.sh.
            const std::string content = testkit::readFile(world.folder() + "\\disc-E.img");
            std::ofstream(jobtest::ReadbackDir() + "\\" + c.name + "-disc.img", std::ios::binary) << content;
            if (c.level != JOB_LEVEL_DVD)
                CopyFileA((world.folder() + "\\disc-E.img.ixb").c_str(),
                          (jobtest::ReadbackDir() + "\\" + c.name + "-disc.ixb").c_str(), FALSE);
        }
    }
}

}  // namespace
