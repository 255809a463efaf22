// The authoring program's disc and media models on ffmpeg's clips, written
// pictures and slide shows: every kind of title saved and read back, the
// kinds, scenes and segments, the sizes and menus the burn checks ask for.

#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <algorithm>

#include <sstream>
#include <string>

#include "DvdShared.h"
#include "MediaCore/DiscRates.h"
#include "MenuRender.h"
#include "ThreeChapterFixture.h"
#include "kntDiscModel/kntDiscModel.h"
#include "testkit/EnvPath.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

namespace {

// Each pixel packs a fixed 255 in the top byte, x plus 40 per seed in bits 16 to 23 and y in bits
// 8 to 15, both wrapping at 256. With seed 1 the pixel at x 0, y 0 is 0xFF280000; the next seed
// moves the ramp by 40 columns, so the pictures of one test differ.
std::vector<uint32_t> Pattern(int w, int h, int seed) {
    // The cast comes before the product, so width times height is computed in size_t and not in
    // int.
    std::vector<uint32_t> p((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[(size_t)y * w + x] = 0xFF000000u | (uint32_t)((x + seed * 40) & 255) << 16 | (uint32_t)(y & 255) << 8;
    return p;
}

// Everything a project keeps of a disc, one fact a line.
std::string Describe(CDisc& disc) {
    // The text is compared as one string, so a field takes part in the save tests only when it is
    // printed here. A new saved field needs its own output below.
    std::ostringstream out;
    out << "format " << disc.GetDiscFormat() << " timebase " << disc.GetTimeBase() << " volume " << (LPCTSTR)disc.GetVolumeName()
        << " menus " << disc.IsCreateMenu() << " motion " << disc.IsMotionMenu() << " " << disc.GetMotionMenuLength()
        << " scenes " << disc.IsShowDVDSceneNum() << "\n";
    // The bound is inclusive because menu 0 is the main menu and menu m belongs to title m - 1.
    // Six titles give seven template lines.
    for (int m = 0; m <= disc.GetTitleNumber(); ++m) out << "template " << m << " " << (LPCTSTR)disc.GetOwnMenuTemplate(m) << "\n";
    // The flags are printed with the values, so a colour or size set to zero reads differently
    // from one never set. The brackets make an empty text visible.
    auto ext = [&](const CExtensionInfo* e) {
        out << "  ext " << e->GetModifiedFlags() << " [" << (LPCTSTR)e->GetSceneText() << "] " << e->GetSceneColor() << " "
            << (LPCTSTR)e->GetSceneFontName() << " " << e->GetSceneTextStyle() << " " << e->GetSceneTextSize() << " "
            << e->GetSceneTextAlign() << "\n";
    };
    // Index -1 stands for the first play, so it goes through the same printing as the titles. A
    // disc without one gives null there and is skipped.
    for (int i = -1; i < disc.GetTitleNumber(); ++i) {
        CGenericTitle* t = disc.GetTitleOrFirstPlay(i);
        if (t == nullptr) continue;
        if (i == -1) {
            out << "first play " << static_cast<CFirstPlayTitle*>(t)->GetSubKind() << "\n";
            // From here on t is the wrapped title, not the wrapper, so its kind, clip and chapters
            // are printed like those of any other title.
            t = static_cast<CFirstPlayTitle*>(t)->GetActiveObject();
        }
        out << "title " << i << " kind " << t->GetKind() << " " << (LPCTSTR)t->GetName() << " src " << (LPCTSTR)t->GetSourcePath()
            << " in " << t->GetInPosition() << " out " << t->GetOutPosition() << " thumb " << t->GetThumbnailPosition()
            << " ctx " << t->GetRenderContext() << " audio " << (LPCTSTR)t->GetReplaceAudio() << " bg "
            << (LPCTSTR)t->GetBackgroundAudio() << " frames " << t->GetDurationFrames() << "\n";
        if (t->GetActiveClip()) {
            // A clip without a recording object prints stream -9 and length 0, which keeps the
            // line's shape the same for both kinds of clip.
            const CRecordingObject* r = t->GetActiveClip()->GetRecordingObject();
            out << "  clip " << t->GetActiveClip()->GetKind() << " rec " << (r ? r->GetStreamNumber() : -9) << " "
                << (r ? r->GetLength() : 0) << "\n";
        }
        if (t->GetGUID()) out << "  guid " << t->GetGUID()->Data1 << "-" << t->GetGUID()->Data4[7] << "\n";
        for (int c = 0; c < t->GetChapterNumber(); ++c) {
            const CTitleChapter* ch = t->GetChapter(c);
            out << "  chapter " << ch->GetKind() << " " << ch->GetPosition() << " " << ch->GetThumbnailPosition() << " "
                << ch->GetChapterPointNumber();
            // The kind is checked first because the cast to the image chapter and the use of its
            // media object hold only for picture chapters.
            if (ch->GetKind() == CHAPTER_KIND_IMAGE)
                out << " " << (LPCTSTR)ch->GetMediaObject()->GetPath() << " "
                    << static_cast<const CImageSequenceChapter*>(ch)->GetSecDuration() << " " << ch->GetMediaObject()->GetRotation();
            out << "\n";
        }
        for (int s = 0; s < t->GetSegmentNumber(); ++s) {
            int a = 0, b = 0;
            t->GetSegment(s, &a, &b);
            out << "  segment " << a << " " << b << "\n";
        }
        ext(t->GetExtTitleInfo());
        // The loop follows the number of records, not of chapters. Records are made on demand
        // together with every earlier one, so empty records in front of a used one are part of
        // what must survive a save.
        for (int c = 0; c < t->GetExtTitleInfo()->GetChapterInfoCount(); ++c) ext(t->GetExtTitleInfo()->GetChapterInfo(c));
    }
    return out.str();
}

// Gives the tests the folder of ready media clips and a temporary folder for whatever they write:
// pictures, slide shows, projects and copies of clips.
class KtrModel : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testkit::windowsPathFromEnv("DISC_MODEL_FIXTURES");
        // GTEST_SKIP in SetUp also keeps the test body from running, so no test of this fixture
        // starts with an empty folder name.
        if (m_dir.empty()) GTEST_SKIP() << "DISC_MODEL_FIXTURES is not set";
    }
    std::string fx(const std::string& name) const { return m_dir + "\\" + name; }
    std::string Picture(const std::string& name, int seed) const {
        const std::string path = m_temp.file(name);
        testkit::writePng(path, 320, 240, Pattern(320, 240, seed));
        return path;
    }
    // A show of two pictures, with a cross-fade into the second when fade.
    std::string Show(const std::string& name, bool fade) const {
        // The document names its pictures without a folder, so they are written to the same
        // temporary folder. Every call writes the same two pictures again, which leaves a show
        // made earlier with unchanged pictures.
        Picture("s0.png", 5);
        Picture("s1.png", 6);
        return m_temp.writeFile(name, std::string("TalixSlideShow 1\r\nItem\r\nFile s0.png\r\nDuration 2\r\nEnd\r\n") +
                                          "Item\r\nFile s1.png\r\nDuration 3\r\n" + (fade ? "Transition 1 1\r\n" : "") +
                                          "End\r\n");
    }
    std::unique_ptr<CGenericTitle> Video(const std::string& name) const {
        CString error;
        std::unique_ptr<CGenericTitle> t = CGenericTitle::CreateVideoTitle(fx(name).c_str(), &error);
        // The fatal ASSERT macros need a function returning void, so a failure here is only
        // recorded and the caller gets the null pointer.
        EXPECT_TRUE(t) << (LPCTSTR)error;
        return t;
    }
    // A disc of every kind of title, with texts, marks, segments and a first play.
    void FillEveryKind(CDisc& disc) {
        // An ASSERT below leaves only this function, not the test that called it. Callers
        // therefore check HasFatalFailure before they use the disc.
        CString error;
        disc.SetVolumeName("HOLIDAY_2026");
        disc.SetMotionMenu(TRUE);
        disc.SetMotionMenuLength(20);
        disc.SetShowDVDSceneNum(TRUE);
        std::unique_ptr<CGenericTitle> video = fixture::MakeThreeChapterTitle(fx("dvd.mpg"), &error);
        ASSERT_TRUE(video) << (LPCTSTR)error;
        video->SetThumbnailPosition(30);
        video->GetChapter(1)->SetThumbnailPosition(33);
        // Plays scenes 1 and 3 and leaves out scene 2; the end of 0 stands for the last scene.
        // Because of the gap the title cannot be copied as it is, which the kinds test relies on.
        ASSERT_TRUE(video->SetSegments({{1, 1}, {3, 0}}));
        video->GetExtTitleInfo()->SetSceneText("Beach");
        // Asking for record 1 with the create flag also makes record 0, which stays empty. The
        // next line adds record 2, so the saved title has one untouched and two changed records.
        video->GetExtTitleInfo()->GetChapterInfo(1, 1)->SetSceneColor(RGB(10, 20, 30));
        video->GetExtTitleInfo()->GetChapterInfo(2, 1)->SetSceneTextAlign(2);
        // The setter just stores the path, so the name is saved and read back without the sound
        // being opened here.
        video->SetReplaceAudio(fx("missing-sound.wav").c_str());
        // The disc takes ownership and the local pointer is empty afterwards, so every setting of
        // the title has to be made before this line.
        disc.AddTitle(std::move(video));
        // The render contexts 7 and 9 of the two project titles differ, so a swap or a loss shows
        // up in the description.
        disc.AddTitle(CGenericTitle::CreateProjectVideoTitle(TITLE_KIND_PROJECT_VIDEO, fx("clip.avi").c_str(), 7, &error));
        std::unique_ptr<CGenericTitle> part =
            CGenericTitle::CreateProjectVideoTitle(TITLE_KIND_PROJECT_PART, fx("vcd.mpg").c_str(), 9, &error);
        // Marks need in < out <= the file's frames. Frames 5 up to 40 give a part of 35 frames.
        ASSERT_TRUE(part && part->SetMarks(5, 40));
        disc.AddTitle(std::move(part));
        // A recording has the same title kind, 3000, as a plain video; only its clip kind, with
        // stream 3 and length 50, tells them apart.
        disc.AddTitle(CGenericTitle::CreateRecordingTitle(fx("vcd.mpg").c_str(), 3, 50, &error));
        std::unique_ptr<CGenericTitle> images =
            CGenericTitle::CreateImageSequenceTitle({Picture("p0.png", 1).c_str(), Picture("p1.png", 2).c_str()}, {2.5, 1.5}, &error);
        ASSERT_TRUE(images) << (LPCTSTR)error;
        // The rotation belongs to the media object and not to the chapter, so it is set, and later
        // described, through the chapter's picture.
        images->GetChapter(0)->GetMediaObject()->SetRotation(1);
        images->SetBackgroundAudio(fx("tune.wav").c_str());
        images->GetExtTitleInfo()->SetSceneFontName("Arial");
        disc.AddTitle(std::move(images));
        std::unique_ptr<CImageSequenceTitleZQ> show = CImageSequenceTitleZQ::Create(Show("show.sls", true).c_str(), nullptr, &error);
        ASSERT_TRUE(show) << (LPCTSTR)error;
        show->GetExtTitleInfo()->SetSceneTextSize(28);
        disc.AddTitle(std::move(show));
        // The first play is kept apart from the numbered titles, so the count checked at the end
        // stays at six.
        disc.SetFirstPlayTitle(Video("vcd.mpg"));
        // Setting even the default template makes it the disc's own template for menu 0, which
        // gives the description a template name to compare.
        const CString main = disc.GetMenuMgr()->GetDefaultTemplate(0);
        ASSERT_FALSE(main.IsEmpty());
        ASSERT_TRUE(disc.SetMenuTemplate(0, main, &error)) << (LPCTSTR)error;
        ASSERT_EQ(6, disc.GetTitleNumber());
    }

    std::string m_dir;
    testkit::TempDir m_temp;
};

TEST_F(KtrModel, AProjectOfEveryTitleKindIsSavedReopenedAndTheSame) {
    CKTRProject project(DISC_FORMAT_DVD, TIME_BASE_NTSC);
    FillEveryKind(*project.GetDisc());
    if (HasFatalFailure()) return;
    const std::string path = m_temp.file("every.ktp");
    CString error;
    ASSERT_TRUE(project.Save(path.c_str(), &error)) << (LPCTSTR)error;
    // Save goes through a side file with this suffix, and none may be left behind after a success.
    EXPECT_FALSE(testkit::fileExists(path + ".saving"));

    CKTRProject reopened;
    ASSERT_TRUE(reopened.Open(path.c_str(), &error)) << (LPCTSTR)error;
    EXPECT_EQ(Describe(*project.GetDisc()), Describe(*reopened.GetDisc()));
    // The path is not part of the description, so it is compared separately.
    EXPECT_STREQ(path.c_str(), (LPCTSTR)reopened.GetPath());
    EXPECT_FALSE(reopened.GetDisc()->IsAnyTitleUnlink());

    // The reopened slide show is the service's still when the first project
    // (which registered it) is gone.
    const GUID guid = *reopened.GetDisc()->GetTitle(5)->GetGUID();
    // New drops the first project's titles, among them the show that registered the GUID. The GUID
    // was copied from the reopened project, whose own title must keep the registration alive.
    project.New(DISC_FORMAT_DVD, TIME_BASE_PAL);
    DWORD frames = 0;
    EXPECT_TRUE(GSlideShowService::fnGetDurationFrm(guid, 25, &frames));
    // The pictures last 2 and 3 seconds, and at 25 frames a second that is 5 * 25 = 125. The
    // one-second transition does not change the length.
    EXPECT_EQ(125u, frames);
    EXPECT_TRUE(reopened.GetDisc()->GetTitle(5)->IsValid(0));
}

TEST_F(KtrModel, FilesThatAreNoProjectAreRefusedAndMissingSourcesStayUnlinked) {
    CKTRProject project;
    CString error;
    // The contents with a zero byte are built with an explicit length, 11 and 10 bytes, because a
    // plain C string would end at that zero.
    struct Bad {
        std::string name, content, says;
    } bad[] = {
        {"text.ktp", "hello", "is no project"},
        {"short.ktp", std::string("KTRPROJ\x1a\x01\x00\x01", 11), "cannot be read"},
        {"later.ktp", std::string("KTRPROJ\x1a\x09\x00", 10), "later version"},
    };
    // The name marks the open disc. Each refused file must leave it in place, so a failed Open may
    // not clear or half replace the current project.
    project.GetDisc()->SetVolumeName("KEEP");
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(project.Open(m_temp.writeFile(b.name, b.content).c_str(), &error));
        EXPECT_NE(std::string::npos, std::string((LPCTSTR)error).find(b.says)) << (LPCTSTR)error;
        EXPECT_STREQ("KEEP", (LPCTSTR)project.GetDisc()->GetVolumeName());
    }
    EXPECT_FALSE(project.Open(m_temp.file("none.ktp").c_str(), &error));

    // A source moved away: the title is read as saved, unlinked.
    const std::string copy = m_temp.file("copy.mpg");
    // A copy is used because the source is deleted further down and the shared clip must remain.
    // FALSE lets CopyFile overwrite an existing file.
    ASSERT_TRUE(::CopyFileA(fx("dvd.mpg").c_str(), copy.c_str(), FALSE));
    std::unique_ptr<CGenericTitle> title = fixture::MakeThreeChapterTitle(copy);
    // The chapters at 25 and 50 stay and the first moves from 0 to 10, so the title has 60 frames
    // and positions that a fresh title of the file would not have.
    ASSERT_TRUE(title && title->SetMarks(10, 70));
    project.GetDisc()->AddTitle(std::move(title));
    const std::string path = m_temp.file("moved.ktp");
    ASSERT_TRUE(project.Save(path.c_str(), &error)) << (LPCTSTR)error;
    // Taken while the source still exists. The reopened title has to give the same frames and
    // scenes from the saved record alone.
    const std::string before = Describe(*project.GetDisc());
    // DeleteFile fails while a file is open without delete sharing, so this step also needs the
    // title to hold no such handle on its source.
    ASSERT_TRUE(::DeleteFileA(copy.c_str()));
    CKTRProject reopened;
    ASSERT_TRUE(reopened.Open(path.c_str(), &error)) << (LPCTSTR)error;
    EXPECT_TRUE(reopened.GetDisc()->IsAnyTitleUnlink());
    EXPECT_EQ(before, Describe(*reopened.GetDisc()));

    // A save that cannot be written leaves the old file as it was.
    const std::string old = testkit::readFile(path);
    // A directory with the side file's name stops Save from creating that file. It must then fail
    // before it touches the project at the real path.
    ASSERT_TRUE(::CreateDirectoryA((path + ".saving").c_str(), nullptr));
    // The new name makes the next successful save differ from the old bytes, so the comparisons
    // before and after it can tell whether the file was written.
    reopened.GetDisc()->SetVolumeName("CHANGED");
    EXPECT_FALSE(reopened.Save(path.c_str(), &error));
    EXPECT_NE(std::string::npos, std::string((LPCTSTR)error).find("cannot be written")) << (LPCTSTR)error;
    EXPECT_EQ(old, testkit::readFile(path));
    ::RemoveDirectoryA((path + ".saving").c_str());
    // The same project is saved again once the obstacle is gone, so a failed save must leave it
    // usable.
    EXPECT_TRUE(reopened.Save(path.c_str(), &error)) << (LPCTSTR)error;
    EXPECT_NE(old, testkit::readFile(path));
    EXPECT_FALSE(reopened.Save(m_temp.file("no\\such\\folder\\x.ktp").c_str(), &error));
}

TEST_F(KtrModel, KindsReadTheSameByEveryQuestion) {
    CDisc disc;
    FillEveryKind(disc);
    if (HasFatalFailure()) return;
    // Built from the same pictures as the show already on the disc but without the transition, so
    // the last two rows differ only in that answer.
    std::unique_ptr<CImageSequenceTitleZQ> stills =
        CImageSequenceTitleZQ::Create(Show("stills.sls", false).c_str(), nullptr, nullptr);
    ASSERT_TRUE(stills);
    disc.AddTitle(std::move(stills));
    // The rows stand in the order in which FillEveryKind adds its titles, with the show without
    // transitions last. Adding or moving a title there means changing this table too.
    struct Row {
        int kind;
        BOOL video;
        int clip;  // 0: none
        int chapterKind;
        BOOL guid, transitions, compliantOnDvd;
    } rows[] = {
        {3000, TRUE, CLIP_KIND_FILE, CHAPTER_KIND_VIDEO, FALSE, FALSE, FALSE},  // segments left out: coded anew
        {3004, TRUE, CLIP_KIND_FILE, CHAPTER_KIND_VIDEO, FALSE, FALSE, FALSE},
        {3005, TRUE, CLIP_KIND_FILE, CHAPTER_KIND_VIDEO, FALSE, FALSE, FALSE},
        {3000, TRUE, CLIP_KIND_RECORDING, CHAPTER_KIND_VIDEO, FALSE, FALSE, FALSE},
        {4001, FALSE, 0, CHAPTER_KIND_IMAGE, FALSE, FALSE, FALSE},
        {4004, FALSE, 0, CHAPTER_KIND_VIDEO, TRUE, TRUE, FALSE},
        {4004, FALSE, 0, CHAPTER_KIND_VIDEO, TRUE, FALSE, FALSE},
    };
    // A fatal check, because the loop runs over the disc's titles and would read past the table if
    // there were more titles than rows.
    ASSERT_EQ((int)(sizeof rows / sizeof rows[0]), disc.GetTitleNumber());
    for (int i = 0; i < disc.GetTitleNumber(); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        const CGenericTitle* t = disc.GetTitle(i);
        EXPECT_EQ(r.kind, t->GetKind());
        EXPECT_EQ(r.video, CDiscGlobalMiscFunc::IsKindOfVideoTitle(t));
        EXPECT_EQ(r.video, CDiscGlobalMiscFunc::IsKindOfVideoTitle(t->GetKind()));
        EXPECT_EQ(r.clip, t->GetActiveClip() ? t->GetActiveClip()->GetKind() : 0);
        // The chapter kind does not follow from the title kind: a slide show is no video title,
        // yet its one chapter is of the video kind.
        EXPECT_EQ(r.chapterKind, t->GetChapter(0)->GetKind());
        EXPECT_EQ(r.guid, t->GetGUID() != nullptr);
        EXPECT_EQ(r.transitions, t->m_fnIsTitleWithtransEft());
        EXPECT_EQ(r.compliantOnDvd, t->IsCompliant(DISC_FORMAT_DVD, TV_SYSTEM_PAL));
    }
    // The first play wraps a title: its kind 4003, its group and state.
    CFirstPlayTitle* first = disc.GetFirstPlayTitle();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(TITLE_KIND_FIRST_PLAY, first->GetKind());
    EXPECT_EQ(FIRST_PLAY_SUBKIND_VIDEO, first->GetSubKind());
    EXPECT_EQ(FIRST_PLAY_STATE_ACTIVE, first->GetState());
    EXPECT_TRUE(CDiscGlobalMiscFunc::IsKindOfVideoTitle(first));
    EXPECT_EQ(first, disc.GetTitleOrFirstPlay(-1));
    // Title 4 is the image sequence. ReleaseTitle hands over its ownership, and the former first
    // play is replaced, so the pointer in first is not used after this and is fetched again.
    disc.SetFirstPlayTitle(disc.ReleaseTitle(4));
    EXPECT_EQ(FIRST_PLAY_SUBKIND_PICTURES, disc.GetFirstPlayTitle()->GetSubKind());
    EXPECT_FALSE(CDiscGlobalMiscFunc::IsKindOfVideoTitle(disc.GetFirstPlayTitle()));
    // A clip of a compliant file played whole keeps the file.
    EXPECT_TRUE(Video("dvd.mpg")->IsCompliant(DISC_FORMAT_DVD, TV_SYSTEM_PAL));
    // The file runs at 25 frames a second, so the same clip that is kept on a PAL disc has to be
    // converted for NTSC.
    EXPECT_FALSE(Video("dvd.mpg")->IsCompliant(DISC_FORMAT_DVD, TV_SYSTEM_NTSC));
}

TEST_F(KtrModel, ThreeChapterTitleHasHalfOpenScenesSegmentsAndTimeline) {
    std::unique_ptr<CGenericTitle> t = fixture::MakeThreeChapterTitle(fx("dvd.mpg"));
    ASSERT_TRUE(t);
    ASSERT_EQ(fixture::kThreeChapterFrames, t->GetOutPosition());
    ASSERT_EQ(3, t->GetSceneNumber());
    // Scenes count from 1 and chapters from 0, so scene n starts at chapter n - 1.
    for (int n = 1; n <= 3; ++n) {
        SCENE s;
        ASSERT_TRUE(t->GetScene(n, &s));
        EXPECT_EQ(fixture::kThreeChapterStarts[n - 1], s.dwStart);
        // A scene ends where the next one starts and the last ends at mark-out: 0 to 25, 25 to 50
        // and 50 to 75, with the end frame outside.
        EXPECT_EQ(n == 3 ? fixture::kThreeChapterFrames : fixture::kThreeChapterStarts[n], s.dwEnd);
        EXPECT_EQ(n, t->GetChapterScene(n - 1));
        EXPECT_EQ(n, t->GetChapter(n - 1)->GetChapterPointNumber());
    }
    // Numbers outside 1 to 3 must be refused before the result is written, since no SCENE is
    // passed.
    EXPECT_FALSE(t->GetScene(0, nullptr));
    EXPECT_FALSE(t->GetScene(4, nullptr));
    // With scene 2 left out, frame 50 follows directly on the 25 frames of scene 1 and sits at 25,
    // and frame 74 at 49. Frames 25 and 49 have a scene but no place on the time line; 75 is
    // mark-out and has neither.
    struct At {
        DWORD frame;
        int scene;
        DWORD timeline;  // with scenes 1 and 3 played
    } at[] = {{0, 1, 0}, {24, 1, 24}, {25, 2, 0xFFFFFFFF}, {49, 2, 0xFFFFFFFF}, {50, 3, 25}, {74, 3, 49}, {75, 0, 0xFFFFFFFF}};
    EXPECT_EQ(1, t->GetSegmentNumber());
    EXPECT_EQ(75u, t->GetDurationFrames());
    ASSERT_TRUE(t->SetSegments({{1, 1}, {3, 0}}));
    for (const At& a : at) {
        SCOPED_TRACE(a.frame);
        EXPECT_EQ(a.scene, t->GetSceneAt(a.frame));
        EXPECT_EQ(a.timeline, t->GetTimelinePosition(a.frame));
    }
    EXPECT_EQ(50u, t->GetDurationFrames());
    // Two played scenes of 25 frames make 50 frames, which is 2 seconds at 25 frames a second.
    EXPECT_DOUBLE_EQ(2.0, t->GetSeconds());
    // Segments name known scenes in order, without overlap.
    const std::vector<std::pair<int, int>> refused[] = {{{0, 1}}, {{2, 1}}, {{1, 2}, {2, 3}}, {{1, 4}}, {{3, 0}, {1, 1}}};
    // In turn: scene 0 does not exist, the end lies before the start, both pairs contain scene 2,
    // scene 4 is past the last, and the runs go backwards.
    for (const auto& s : refused) EXPECT_FALSE(t->SetSegments(s));
    // The two segments set earlier are still there, so a refused list changes nothing.
    EXPECT_EQ(2, t->GetSegmentNumber());
    // Chapters and positions: a taken frame, one outside the part, the
    // first chapter kept; a chapter added makes every scene play again.
    EXPECT_EQ(nullptr, t->AddChapter(25));
    // Frame 75 is mark-out, which no longer belongs to the played part.
    EXPECT_EQ(nullptr, t->AddChapter(75));
    EXPECT_FALSE(t->RemoveChapter(0));
    ASSERT_NE(nullptr, t->AddChapter(60));
    // The new chapter renumbers the scenes after it, so the old pairs would name other scenes. The
    // segments therefore fall back to one run of all four.
    EXPECT_EQ(1, t->GetSegmentNumber());
    EXPECT_EQ(4, t->GetSceneNumber());
    // New marks drop the chapters outside (with their button texts) and
    // move the first to mark-in.
    t->GetExtTitleInfo()->GetChapterInfo(2, 1)->SetSceneText("at 50");
    ASSERT_TRUE(t->SetMarks(30, 70));
    // Of the chapters at 0, 25, 50 and 60, the one at 25 goes and the first moves to 30. The
    // chapter at 50 becomes number 1, and its record has to move down from 2 with it.
    EXPECT_STREQ("at 50", (LPCTSTR)t->GetExtTitleInfo()->GetChapterInfo(1)->GetSceneText());
    ASSERT_EQ(3, t->GetChapterNumber());
    EXPECT_EQ(30u, t->GetChapter(0)->GetPosition());
    EXPECT_EQ(50u, t->GetChapter(1)->GetPosition());
    EXPECT_EQ(60u, t->GetChapter(2)->GetPosition());
    EXPECT_EQ(40u, t->GetDurationFrames());
    EXPECT_FALSE(t->SetMarks(70, 70));
    // The limit is the file's 75 frames and not the present marks, so 76 is refused although
    // mark-out is now 70.
    EXPECT_FALSE(t->SetMarks(0, 76));
}

TEST_F(KtrModel, SizesByQueryFollowTheFilesAndTheFormatsRates) {
    // Opened apart from the disc, so the expected size of a kept clip comes from the file itself.
    CMediaObject dvd;
    ASSERT_TRUE(dvd.Open(fx("dvd.mpg").c_str()));
    const ULONGLONG MB = 1024 * 1024;
    struct Row {
        int format;
        BOOL dvdKept;
        int limit;
    } rows[] = {{DISC_FORMAT_DVD, TRUE, 4482}, {DISC_FORMAT_VCD, FALSE, 700}, {DISC_FORMAT_SVCD, FALSE, 700}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        CDisc disc(r.format, TIME_BASE_PAL);
        disc.AddTitle(Video("dvd.mpg"));
        disc.AddTitle(Video("clip.avi"));
        const ULONGLONG rate = DiscBytesPerSecond(r.format);
        // The AVI clip lasts 2 seconds and the MPEG clip 3. The AVI is converted for every format,
        // while the MPEG counts with its file size on a DVD and with 3 seconds at the format's
        // rate elsewhere.
        const ULONGLONG avi = (ULONGLONG)(2.0 * rate), mpg = r.dvdKept ? dvd.GetFileSize() : (ULONGLONG)(3.0 * rate);
        ULONGLONG toConvert = 0;
        EXPECT_EQ(mpg + avi, disc.GetTitleBytes(&toConvert));
        EXPECT_EQ(r.dvdKept ? avi : mpg + avi, toConvert);
        // One still main-menu page; no chapter menus (one chapter each).
        ULONGLONG bytes = 0, sectors = 0;
        ASSERT_TRUE(disc.GetRequiredMenuSpace(0, &bytes, &sectors));
        EXPECT_EQ(DiscMenuPageBytes(r.format), bytes);
        // Sectors of 2048 bytes are rounded up, so 2049 bytes would need two.
        EXPECT_EQ((bytes + 2047) / 2048, sectors);
        EXPECT_FALSE(disc.GetRequiredMenuSpace(1, &bytes, &sectors));
        // The bytes are added first and rounded up to whole megabytes once. Rounding each title by
        // itself could give a larger number.
        EXPECT_EQ((DWORD)((mpg + avi + MB - 1) / MB), disc.GetSizeInMB(DISC_SIZE_TITLES));
        EXPECT_EQ((DWORD)((mpg + avi + DiscMenuPageBytes(r.format) + MB - 1) / MB), disc.GetSizeInMB(DISC_SIZE_WITH_MENUS));
        // Here the MPEG clip counts at the format's rate even on a DVD, where the other sizes use
        // its file size.
        EXPECT_EQ((DWORD)(((ULONGLONG)(3.0 * rate) + avi + DiscMenuPageBytes(r.format) + MB - 1) / MB),
                  disc.GetConvertedSizeInMB(1, 1));
        EXPECT_EQ(r.limit, disc.GetLimitMB());
        // Motion menus play their loop at the format's rate.
        disc.SetMotionMenu(TRUE);
        disc.SetMotionMenuLength(12);
        ASSERT_TRUE(disc.GetRequiredMenuSpace(0, &bytes, &sectors));
        // A motion menu needs 12 seconds at the format's rate, but never less than the space of a
        // still page.
        EXPECT_EQ(std::max<ULONGLONG>(DiscMenuPageBytes(r.format), 12 * rate), bytes);
        // Without menus only the titles count.
        disc.SetCreateMenu(FALSE);
        EXPECT_FALSE(disc.GetRequiredMenuSpace(0, &bytes, &sectors));
        EXPECT_EQ(disc.GetSizeInMB(DISC_SIZE_TITLES), disc.GetSizeInMB(DISC_SIZE_WITH_MENUS));
    }
}

TEST_F(KtrModel, MenusByTrackAndThePagesTheyDraw) {
    CDisc disc(DISC_FORMAT_DVD, TIME_BASE_PAL);
    // Title 2 gets the clip long enough for chapters at 25 and 50, so it alone has more than one
    // chapter.
    for (int i = 0; i < 7; ++i) disc.AddTitle(Video(i == 2 ? "dvd.mpg" : "vcd.mpg"));
    disc.GetTitle(2)->AddChapter(25);
    disc.GetTitle(2)->AddChapter(50);
    std::unique_ptr<CImageSequenceTitleZQ> show = CImageSequenceTitleZQ::Create(Show("menu.sls", false).c_str(), nullptr, nullptr);
    ASSERT_TRUE(show);
    show->AddChapter(1);  // a show plays as one chapter
    disc.AddTitle(std::move(show));
    const int perPage = disc.GetMenuMgr()->GetSceneBtnNumber(0);
    // A fatal check, as the page count below divides by this number.
    ASSERT_GT(perPage, 0);
    // Seven videos and the show make eight buttons, rounded up to whole pages; six buttons a page,
    // for example, would give (8 + 5) / 6 = 2.
    EXPECT_EQ((8 + perPage - 1) / perPage, disc.GetMenuPageCount(0));
    // Track numbers start at 1 and track 0 is the main menu, so track 3 is title 2, the one with
    // three chapters.
    for (int track = 1; track <= 8; ++track) {
        SCOPED_TRACE(track);
        EXPECT_EQ(track == 3, disc.IsChapterMenuExist(track));
        EXPECT_EQ(track == 3, CDiscGlobalMiscFunc::IsChapterMenuExist(&disc, track));
        EXPECT_EQ(track == 3 ? 1 : 0, disc.GetMenuPageCount(track));
    }
    EXPECT_TRUE(CDiscGlobalMiscFunc::IsMainMenuExist(&disc));
    // A chapter menu's own template goes with its title.
    const CString chapters = CMenuMgr::GetChapterTemplateOf(disc.GetMenuMgr()->GetDefaultTemplate(0));
    CString why;
    ASSERT_TRUE(disc.SetMenuTemplate(3, chapters, &why)) << (LPCTSTR)why;
    ASSERT_TRUE(disc.MoveTitle(2, 0));
    EXPECT_STREQ(chapters, (LPCTSTR)disc.GetOwnMenuTemplate(1));
    // Track 3 now holds the title that stood one place earlier, and it must not inherit the
    // template of the moved one.
    EXPECT_TRUE(disc.GetOwnMenuTemplate(3).IsEmpty());
    EXPECT_TRUE(disc.IsChapterMenuExist(1));
    // Putting the title back restores track 3, whose chapter menu is drawn further down.
    ASSERT_TRUE(disc.MoveTitle(0, 2));
    EXPECT_STREQ(chapters, (LPCTSTR)disc.GetOwnMenuTemplate(3));
    // The menu manager answers the eight requests of the burn builder.
    EXPECT_EQ(MENUMGR_CALLBACKS_EIGHT, disc.GetMenuMgr()->GetCallbackNumbering());
    EXPECT_EQ(9, disc.GetMenuMgr()->GetTemplateNumber());
    // Pages are drawn at the menu kind's size, with the user's texts.
    disc.GetTitle(0)->GetExtTitleInfo()->SetSceneText("Opening");
    const BITMAPINFOHEADER* page = nullptr;
    CString error;
    ASSERT_TRUE(disc.DrawMenuPage(0, 0, &page, &error)) << (LPCTSTR)error;
    EXPECT_EQ(720, page->biWidth);
    // A DIB stored from the top row down has a negative height, so only its size is compared.
    EXPECT_EQ(576, abs(page->biHeight));
    // A builder's callback put in meanwhile is not asked by a preview.
    static int asked = 0;
    // The lambda may capture nothing if it is to convert to a plain function pointer, which is why
    // the counter is static. The comma expression counts the call and answers 0.
    disc.GetMenuMgr()->SetCallback([](int, unsigned long, unsigned long, void*) { return ++asked, 0; }, nullptr);
    ASSERT_TRUE(disc.DrawMenuPage(3, 0, &page, &error)) << (LPCTSTR)error;
    EXPECT_EQ(0, asked);
    // The title of track 1 has one chapter and so no chapter menu, and there is no page to draw.
    EXPECT_FALSE(disc.DrawMenuPage(1, 0, &page, &error));
    disc.SetDiscFormat(DISC_FORMAT_VCD);
    ASSERT_TRUE(disc.DrawMenuPage(0, 0, &page, &error)) << (LPCTSTR)error;
    EXPECT_EQ(352, page->biWidth);
    // Menus off: no menu at all.
    disc.SetCreateMenu(FALSE);
    EXPECT_FALSE(CDiscGlobalMiscFunc::IsMenuExist(&disc));
    EXPECT_EQ(0, disc.GetMenuPageCount(0));
    EXPECT_FALSE(disc.IsChapterMenuExist(3));
}

// Uses no fixture, because it needs neither clips nor files and so runs without the media folder.
TEST(KtrModelTexts, SceneTextFlagsMarkWhatTheUserSet) {
    // Each row pairs one setter with the mark it must leave, several of them called with zero or
    // an empty text, so the mark cannot be derived from the value.
    struct Row {
        void (*set)(CExtensionInfo&);
        DWORD flag;
    } rows[] = {
        {[](CExtensionInfo& e) { e.SetSceneText(""); }, SCENE_TEXT_MOD_TEXT},
        {[](CExtensionInfo& e) { e.SetSceneColor(0); }, SCENE_TEXT_MOD_COLOR},
        {[](CExtensionInfo& e) { e.SetSceneFontName("Arial"); }, SCENE_TEXT_MOD_FONT},
        {[](CExtensionInfo& e) { e.SetSceneTextStyle(MENU_TEXT_BOLD); }, SCENE_TEXT_MOD_STYLE},
        {[](CExtensionInfo& e) { e.SetSceneTextSize(0); }, SCENE_TEXT_MOD_SIZE},
        {[](CExtensionInfo& e) { e.SetSceneTextAlign(1); }, SCENE_TEXT_MOD_ALIGN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.flag);
        // A new object for each row keeps the marks of one setter from hiding a fault in the next.
        CExtensionInfo e;
        EXPECT_FALSE(e.IsSceneTextModified(SCENE_TEXT_MOD_ALL));
        r.set(e);
        // A value of zero set by the user is marked all the same.
        EXPECT_TRUE(e.IsSceneTextModified(r.flag));
        // All the other marks must stay clear; for the colour, 63 without 2 leaves 61 to be
        // tested.
        EXPECT_FALSE(e.IsSceneTextModified(SCENE_TEXT_MOD_ALL & ~r.flag));
        e.ResetSceneText(r.flag);
        EXPECT_FALSE(e.IsSceneTextModified(SCENE_TEXT_MOD_ALL));
    }
    CExtTitleInfo title;
    // Without the create flag a missing record gives null and is not made.
    EXPECT_EQ(nullptr, title.GetChapterInfo(2, 0));
    ASSERT_NE(nullptr, title.GetChapterInfo(2, 1));
    // Creating record 2 also made records 0 and 1.
    EXPECT_EQ(3, title.GetChapterInfoCount());
    EXPECT_EQ(nullptr, title.GetChapterInfo(-1, 1));
    // The create flag does not override the range check: a negative or far too large index gives
    // null and no records.
    EXPECT_EQ(nullptr, title.GetChapterInfo(100000, 1));
}

TEST_F(KtrModel, ProjectAnswersThePlusVRQuestions) {
    CKTRProject project;
    CDisc* disc = project.GetDisc();
    disc->SetCreateMenu(FALSE);
    disc->AddTitle(fixture::MakeThreeChapterTitle(fx("dvd.mpg")));
    disc->AddTitle(Video("vcd.mpg"));
    EXPECT_FALSE(project.IsPlusVRWarning());
    // Three chapters of the first title and one of the second.
    EXPECT_EQ(4, project.GetCount(KTR_COUNT_CHAPTERS));
    EXPECT_EQ(2, project.GetCount(KTR_COUNT_TITLES));
    disc->SetCreateMenu(TRUE);
    EXPECT_TRUE(project.IsPlusVRWarning());
    disc->SetCreateMenu(FALSE);
    disc->SetFirstPlayTitle(Video("vcd.mpg"));
    EXPECT_TRUE(project.IsPlusVRWarning());
    // The first play's single chapter is counted as well, 4 + 1.
    EXPECT_EQ(5, project.GetCount(KTR_COUNT_CHAPTERS));
    // A null title removes the first play, so with the menus still off the next warning can come
    // only from the image sequence.
    disc->SetFirstPlayTitle(nullptr);
    disc->AddTitle(CGenericTitle::CreateImageSequenceTitle({Picture("v.png", 3).c_str()}, {4}, nullptr));
    EXPECT_TRUE(project.IsPlusVRWarning());
}

}  // namespace
