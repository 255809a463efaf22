// The host's project of two slide shows made into discs through DvdClient
// and the job services, slot by slot as the burn page's job controller
// calls them: a Video CD, a Super Video CD and a DVD, each written to a
// virtual disc and an image, the DVD also to a folder; the parts estimated
// against those reported, the sizes estimated against those written.  With
// DISCJOBS_READBACK_DIR set, the outputs are left there for the engine's
// jobs/tests/readback.sh and its standard tools.

#include <gtest/gtest.h>

#include <fstream>

#include "HostProjectObject.h"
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

// Two shows of two and three photos (the second with a tone under it),
// 2.0 and 2.4 seconds long, made once for the program.
struct HostShows {
    testkit::TempDir dir;
    SlideProject project;
    HostShows() {
        project.SetWorkFolder(dir.file("work"));
        project.AddShow("First");
        for (const std::string& p : jobtest::MakePhotos(dir.file("media"), "first", 2, 0)) project.AddPhoto(0, p, 1.0);
        project.AddShow("Second");
        for (const std::string& p : jobtest::MakePhotos(dir.file("media"), "second", 3, 150))
            project.AddPhoto(1, p, 0.8);
        project.SetSound(1, jobtest::MakeTone(dir.file("media\\second.wav"), 2.4));
        project.SetName("Holiday shows");
    }
};
HostShows& shows() {
    static HostShows s;
    return s;
}

int partsReported(const Client& c) {
    int n = 0;
    for (const Client::Call& call : c.calls()) n += call.code == JOB_PROGRESS_PART_END;
    return n;
}

TEST(HostJobs, BuildsTheHostsShowsAsEachDiscKindToDiscImageAndFolder) {
    struct Case {
        const char* name;
        int kind, level;
        const char* medium;
        bool menu;
    } cases[] = {
        {"vcd", SlideProject::kVcd, JOB_LEVEL_VCD, "CD-R", true},
        {"svcd", SlideProject::kSvcd, JOB_LEVEL_SVCD, "CD-RW", false},
        {"dvd", SlideProject::kDvd, JOB_LEVEL_DVD, "DVD-R", true},
    };
    const std::string readback = jobtest::ReadbackDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        RecorderSetup r = c.level == JOB_LEVEL_DVD ? EngineWorld::dvdWriter('E') : EngineWorld::cdWriter('E');
        r.medium = c.medium;
        world.add(r).write();
        testkit::TempDir out;
        const std::string base = readback.empty() ? out.path() : readback;
        const std::string image = base + "\\" + c.name + (c.level == JOB_LEVEL_DVD ? ".iso" : ".ixb");
        const std::string folder = base + "\\" + c.name + "-folder";

        // The page's project object gives the engine project.
        shows().project.SetKind(c.kind);
        CHostProjectObject host(&shows().project);
        IProjectSource* source = nullptr;
        ASSERT_TRUE(host.afQuery(IID_IProjectSource, (void**)&source, nullptr));
        IafServiceObject* project = nullptr;
        CafErrorInfo error = {};
        ASSERT_TRUE(source->GetEngineProject(&project, &error)) << error.dwCode;

        Obj service(CLSID_DiscJobService);
        Client client;
        testkit::TempDir work;
        JobRun run(service.get(), &client, work.path());
        ASSERT_TRUE(run.recorder->SetMediaClass(c.level == JOB_LEVEL_DVD ? 1 : 2, 0));
        JobSetup s;
        s.level = c.level;
        s.workPath = work.path();
        s.burn = true;
        s.makeImage = true;
        s.imagePath = image;
        s.makeFolder = c.level == JOB_LEVEL_DVD;
        s.folderPath = folder;
        s.contentMode = c.menu ? 1 : 0;
        const JobResult result = run.run(project, s);
        ASSERT_TRUE(result.written) << "slot " << result.failedSlot << " code " << result.error.dwCode << " value "
                                    << std::hex << result.error.dwValue1;
        // Writers: a part a show and the menu's; the disc job: the build,
        // the folder, the image and the disc.
        EXPECT_EQ(result.parts, 2 + 1 + 1 + (s.makeFolder ? 1 : 0) + 1 + 1);
        EXPECT_EQ(partsReported(client), result.parts);
        // Percents within a part; the disc job's stages in order; the build
        // and the write each begin (0) and end well (5 with 1).
        std::vector<int> stages, results;
        int started = 0;
        for (const Client::Call& call : client.calls()) {
            if (call.code == JOB_PROGRESS_PERCENT) EXPECT_TRUE(call.a >= 0 && call.a <= 100);
            if (call.code == JOB_PROGRESS_STAGE) stages.push_back(call.a);
            if (call.code == JOB_PROGRESS_RESULT) results.push_back(call.a);
            started += call.code == JOB_PROGRESS_STARTED;
        }
        std::vector<int> expected = {JOB_STAGE_BUILD};
        if (s.makeFolder) expected.push_back(JOB_STAGE_FOLDER);
        expected.push_back(JOB_STAGE_IMAGE);
        expected.push_back(JOB_STAGE_WRITE);
        EXPECT_EQ(stages, expected);
        EXPECT_EQ(results, std::vector<int>({1, 1}));
        EXPECT_EQ(started, 2);
        const auto events = client.events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), std::make_pair(JOB_EVENT_JOB_ENDED, 1));
        int made = 0;
        for (const auto& e : events) made += e.first == JOB_EVENT_OUTPUT_MADE;
        EXPECT_EQ(made, 1 + (s.makeFolder ? 1 : 0) + 1 + 1);

        EXPECT_TRUE(testkit::fileExists(image));
        if (s.makeFolder) {
            EXPECT_TRUE(testkit::fileExists(folder + "\\VIDEO_TS\\VIDEO_TS.IFO"));
            EXPECT_TRUE(testkit::dirExists(folder + "\\AUDIO_TS"));
        }
        EXPECT_EQ(world.key('E', "State"), "closed");
        if (c.level == JOB_LEVEL_DVD)
            EXPECT_EQ(world.key('E', "Content"), "video");
        else  // the Mode 2 image is kept beside the disc's content
            EXPECT_TRUE(testkit::fileExists(world.folder() + "\\disc-E.img.ixb"));

        // The sizes the host shows against what was written: never below
        // (the space meter must not promise room that is not there); the
        // streams' estimate bounds their bit rates, generous for stills.
        JOB_PROJECT_SIZES sizes;
        int seconds = 0;
        ASSERT_TRUE(host.EstimateSizes(&sizes, &seconds, nullptr));
        EXPECT_EQ(seconds, 5);
        const double used = std::stod(world.key('E', "Used")) * 2048;
        const double imageBytes = (double)testkit::readFile(image).size();
        EXPECT_GE((double)sizes.disc, used);
        EXPECT_LE((double)sizes.disc, used * 5);
        EXPECT_GE((double)sizes.image, imageBytes);
        EXPECT_LE((double)sizes.image, imageBytes * 5);
        CafObjectFactory::afFreeObject((void**)&project, nullptr);
        if (!readback.empty()) {
            std::ofstream(readback + "\\" + c.name + "-disc.img", std::ios::binary)
                << testkit::readFile(world.folder() + "\\disc-E.img");
            if (c.level != JOB_LEVEL_DVD)
                CopyFileA((world.folder() + "\\disc-E.img.ixb").c_str(), (readback + "\\" + c.name + "-disc.ixb").c_str(),
                          FALSE);
        }
    }
}

}  // namespace
