// Projects: saved and read back equal, refused when they are none or belong
// to another program, and the handler's questions answered as a user would.

#include <gtest/gtest.h>

#include <string>

#include "Project/Project.h"
#include "afx/Afx.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {

// Runs projects through whole round trips on real files: built in memory, saved, loaded into a
// second object and compared with what was set. The fixture supplies sample media and a ready
// project of two titles. Each test works in its own temporary folder, and UiAnswers stands in for
// the user, its answers queued before the call that asks. A cancelled dialog is tested by queuing
// nothing.
CWinApp theApp("Project Test");

// Holds the folder of sample media, taken from the environment. Skipping in SetUp keeps the test
// body from running, so no test builds a path from an empty m_dir.
class ProjectFiles : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testkit::windowsPathFromEnv("DISC_MODEL_FIXTURES");
        if (m_dir.empty()) GTEST_SKIP() << "DISC_MODEL_FIXTURES is not set";
    }
    std::string fx(const std::string& name) const { return m_dir + "\\" + name; }
    // A project of two titles with everything the wizard's pages set.
    std::unique_ptr<CEzProject> TwoTitles(const std::string& folder) {
        std::unique_ptr<CEzProject> p(new CEzProject(1, 1, folder.c_str(), "Holiday.dwz"));
        CDisc* disc = p->GetDisc(0);
        CString error;
        CVideoTitle* a = disc->AddVideoTitle(fx("dvd.mpg").c_str(), &error);
        CVideoTitle* b = disc->AddVideoTitle(fx("vcd.mpg").c_str(), &error);
        // The fatal ASSERT macros need a function returning void, so a failure is only recorded
        // here and the project is returned as far as it got.
        EXPECT_TRUE(a && b) << (LPCTSTR)error;
        if (!a || !b) return p;
        // The positions all differ (5, 10, 20, 40, 60), so a value read back into the wrong field
        // shows. The start position and both chapters lie between the marks.
        a->SetMarks(5, 60);
        a->SetStartPosition(10);
        a->AddChapter(20);
        a->AddChapter(40);
        // A line break and a percent sign test the escaping: written raw, the break would split
        // the value over two lines of the text file.
        a->GetExtTitleInfo()->SetSceneText(1, "The beach\r\n100% sun");
        b->SetName("Mountains");
        b->SetReplaceAudio("C:\\music\\song.wav", TRUE);
        disc->SetVolumeName("HOLIDAY_2026");
        disc->SetShowDVDSceneNum(TRUE);
        p->SetVCDCompliant(TRUE);
        p->SetItemValue(11, 3);
        p->SetTitleValue(7);
        // The last byte is zero and 0xFE lies outside ASCII, so the block has to be kept by its
        // length and not as a string.
        const BYTE settings[4] = {1, 2, 0xFE, 0};
        p->fnSetSaveDataForMakeDisc(settings, 4);
        p->fnSetBurnWorkingFolder("C:\\work");
        return p;
    }
    std::string m_dir;
};

TEST_F(ProjectFiles, ASavedProjectReadsBackEqual) {
    testkit::TempDir dir;
    std::unique_ptr<CEzProject> saved = TwoTitles(dir.path());
    EXPECT_TRUE(saved->IsModified());
    ASSERT_EQ(0, saved->Save());
    EXPECT_FALSE(saved->IsModified());
    // No file of this name may be left beside the project after a successful save.
    EXPECT_FALSE(testkit::fileExists(dir.file("Holiday.dwz.new")));

    CString error;
    std::unique_ptr<CEzProject> read(CEzProject::Load(dir.file("Holiday.dwz").c_str(), &error));
    ASSERT_NE(nullptr, read) << (LPCTSTR)error;
    // Loading fills the project in, but must not count as a change by the user.
    EXPECT_FALSE(read->IsModified());
    EXPECT_STREQ(dir.path().c_str(), read->fnGetProjectFolder());
    EXPECT_STREQ("Holiday.dwz", read->fnGetProjectName());
    CDisc* disc = read->GetDisc(0);
    EXPECT_STREQ("HOLIDAY_2026", disc->GetVolumeName());
    // Set through the disc in TwoTitles, asked here through the project: both must reach the same
    // setting.
    EXPECT_TRUE(read->IsShowDVDSceneNum());
    EXPECT_TRUE(read->IsVCDCompliant());
    EXPECT_EQ(3, read->GetItemValue(11));
    EXPECT_EQ(7, read->GetTitleValue());
    EXPECT_EQ(saved->fnCopySaveData(), read->fnCopySaveData());
    EXPECT_STREQ("C:\\work", read->fnGetBurnWorkingFolder());
    ASSERT_EQ(2, disc->GetTitleNumber());
    // GetTitle's result needs a cast that nothing checks at run time; it holds because both titles
    // were added with AddVideoTitle.
    CVideoTitle* a = static_cast<CVideoTitle*>(disc->GetTitle(0));
    EXPECT_STREQ(fx("dvd.mpg").c_str(), a->GetSourcePath());
    EXPECT_EQ(5u, a->GetMarkIn());
    EXPECT_EQ(60u, a->GetMarkOut());
    EXPECT_EQ(10u, a->GetStartPosition());
    ASSERT_EQ(2, a->GetChapterNumber());
    // Chapters count from 0, so index 1 is the second one added, at 40.
    EXPECT_EQ(40u, a->GetChapter(1)->GetClipPosition());
    EXPECT_STREQ("The beach\r\n100% sun", a->GetExtTitleInfo()->GetSceneText(1));
    CVideoTitle* b = static_cast<CVideoTitle*>(disc->GetTitle(1));
    EXPECT_STREQ("Mountains", b->GetName());
    EXPECT_STREQ("C:\\music\\song.wav", b->GetReplaceAudioFile());
    EXPECT_TRUE(b->IsReplaceAudioEnabled());
    // Read back and saved again: the same file.
    ASSERT_EQ(0, read->SaveOnDisc(dir.makeDir("burn").c_str()));
    // Comparing whole files also covers values not checked one by one above. It requires that
    // nothing written depends on the folder saved to or the time of saving.
    EXPECT_EQ(testkit::readFile(dir.file("Holiday.dwz")), testkit::readFile(dir.file("burn\\KTR2.dwz")));
}

TEST_F(ProjectFiles, AMissingSourceStaysAsAnUnlinkedTitle) {
    testkit::TempDir dir;
    const std::string clip = dir.file("clip.mpg");
    // A copy is used because the clip gets deleted below, and the sample media must stay.
    ASSERT_TRUE(CopyFileA(fx("dvd.mpg").c_str(), clip.c_str(), FALSE));
    {
        // The block ends the project's life before the clip is deleted, so the loaded one can take
        // nothing from it.
        CEzProject p(1, 1, dir.path().c_str(), "Moved.dwz");
        CString error;
        CVideoTitle* t = p.GetDisc(0)->AddVideoTitle(clip.c_str(), &error);
        ASSERT_NE(nullptr, t);
        t->SetMarks(2, 50);
        t->AddChapter(30);
        ASSERT_EQ(0, p.Save());
    }
    ASSERT_TRUE(DeleteFileA(clip.c_str()));
    CString error;
    std::unique_ptr<CEzProject> p(CEzProject::Load(dir.file("Moved.dwz").c_str(), &error));
    // A missing source does not make the load fail; the title stays and is reported as unlinked.
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->GetDisc(0)->IsAnyTitleUnlink());
    // The user finds it elsewhere: linked again, marks and chapter kept.
    testkit::UiAnswers ui;
    // Both answers are queued ahead: Yes to the question, then the file picked in the dialog that
    // follows. Only the question is counted in prompts().
    ui.answerNext(IDYES);
    ui.answerFileDialog({fx("dvd.mpg")});
    EXPECT_EQ(1, CPrjHandler::AskRelinkTitle(p.get(), nullptr));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("clip.mpg"));
    EXPECT_FALSE(p->GetDisc(0)->IsAnyTitleUnlink());
    CVideoTitle* t = static_cast<CVideoTitle*>(p->GetDisc(0)->GetTitle(0));
    EXPECT_EQ(2u, t->GetMarkIn());
    EXPECT_EQ(50u, t->GetMarkOut());
    EXPECT_EQ(1, t->GetChapterNumber());
    // The title now points to another file, so the project has to be saved again.
    EXPECT_TRUE(p->IsModified());
}

TEST_F(ProjectFiles, FilesThatAreNoProjectOrBelongElsewhere) {
    testkit::TempDir dir;
    std::unique_ptr<CEzProject> p = TwoTitles(dir.path());
    ASSERT_EQ(0, p->Save());
    const std::string text = testkit::readFile(dir.file("Holiday.dwz"));
    std::string foreign = text;
    // 16 is the length of the text searched for, 6 for "Owner=" and 10 for the name. If the saved
    // file lacked it, find would give npos and replace would throw.
    foreign.replace(foreign.find("Owner=DVD Wizard"), 16, "Owner=Authoring");
    std::string later = text;
    later.replace(later.find("Version=1"), 9, "Version=9");
    // Each case pairs a file's content with the two answers expected. Another owner still makes a
    // legal project, only flagged as elsewhere, while a higher version is refused without the
    // flag. The damaged case is cut before its first title and ends in a line without an equals
    // sign.
    struct Case {
        const char* name;
        std::string content;
        bool legal, elsewhere;
    } cases[] = {
        {"own.dwz", text, true, false},
        {"foreign.dwz", foreign, true, true},
        {"later.dwz", later, false, false},
        {"text.dwz", "just some text\r\n", false, false},
        {"empty.dwz", "", false, false},
        {"damaged.dwz", text.substr(0, text.find("[Title]")) + "no equals sign\r\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.writeFile(c.name, c.content);
        // Starts as true so that the call must itself write false, for refused files too.
        bool elsewhere = true;
        // The double negation turns any nonzero BOOL into true before comparing.
        EXPECT_EQ(c.legal, !!CEzProject::IsLegalExistProject(path.c_str(), elsewhere));
        EXPECT_EQ(c.elsewhere, elsewhere);
    }
    bool elsewhere = false;
    EXPECT_FALSE(CEzProject::IsLegalExistProject(dir.file("none.dwz").c_str(), elsewhere));
    // Opening one that is none tells the user, naming it.
    testkit::UiAnswers ui;
    EXPECT_EQ(nullptr, CPrjHandler::OpenProject(dir.file("text.dwz").c_str(), nullptr));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("text.dwz"));
}

TEST_F(ProjectFiles, TheHandlerAsksWhereAndWhich) {
    testkit::TempDir dir;
    CString name;
    // The first argument picks the kind of name: 2 gives a Video CD name, 1 below a DVD name.
    ASSERT_TRUE(CPrjHandler::CreateDefaultProjectName(2, dir.path().c_str(), name));
    EXPECT_STREQ("Video CD Project 1.dwz", name);
    // The empty name asks for the default one, and neither level of the folder exists yet, so both
    // must be created.
    std::unique_ptr<CEzProject> p(CPrjHandler::NewProject("", dir.file("new\\folder").c_str(), 1, 1, "", "", nullptr));
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("DVD Project 1.dwz", p->fnGetProjectName());
    // The volume gets the project's name without its extension.
    EXPECT_STREQ("DVD Project 1", p->GetDisc(0)->GetVolumeName());
    EXPECT_TRUE(testkit::dirExists(dir.file("new\\folder")));
    // Once saved, number 1 is taken in this folder, so the next default name must be number 2.
    ASSERT_EQ(0, p->Save());
    ASSERT_TRUE(CPrjHandler::CreateDefaultProjectName(1, dir.file("new\\folder").c_str(), name));
    EXPECT_STREQ("DVD Project 2.dwz", name);

    testkit::UiAnswers ui;
    // Save as: cancelled, then to a chosen file.
    EXPECT_FALSE(CPrjHandler::SaveProjectAs(p.get(), dir.path().c_str(), nullptr));
    // With no answer queued the dialog above counted as cancelled; this path is handed to the next
    // one.
    ui.answerFileDialog({dir.file("Chosen.dwz")});
    ASSERT_TRUE(CPrjHandler::SaveProjectAs(p.get(), dir.path().c_str(), nullptr));
    EXPECT_STREQ("Chosen.dwz", p->fnGetProjectName());
    EXPECT_TRUE(testkit::fileExists(dir.file("Chosen.dwz")));
    // Which project to open.
    CString folder = dir.path().c_str();
    EXPECT_FALSE(CPrjHandler::GetOpenProjectName(name, folder, nullptr));
    ui.answerFileDialog({dir.file("Chosen.dwz")});
    // The chosen path comes back split into file name and folder.
    ASSERT_TRUE(CPrjHandler::GetOpenProjectName(name, folder, nullptr));
    EXPECT_STREQ("Chosen.dwz", name);
    EXPECT_STREQ(dir.path().c_str(), folder);
    std::unique_ptr<CEzProject> opened(CPrjHandler::OpenProject(dir.file("Chosen.dwz").c_str(), nullptr));
    ASSERT_NE(nullptr, opened);
    // File dialogs are not prompts, so an empty list means no message was shown in saving or
    // opening.
    EXPECT_TRUE(ui.prompts().empty());
}

}  // namespace

namespace {

TEST_F(ProjectFiles, MenuTemplatesAreKeptWithTheProject) {
    testkit::TempDir dir;
    std::unique_ptr<CEzProject> p = TwoTitles(dir.path());
    char bin[MAX_PATH];
    // The templates are looked for beside the running test program, so its file name is cut off
    // the path.
    GetModuleFileNameA(nullptr, bin, MAX_PATH);
    *strrchr(bin, '\\') = 0;
    const std::string main = std::string(bin) + "\\Templates\\Midnight.qfo";
    const std::string chapters = std::string(bin) + "\\Templates\\Filmstrip Chapters.qfo";
    CString error;
    ASSERT_TRUE(p->GetDisc(0)->SetMenuTemplate(0, main.c_str(), &error)) << (LPCTSTR)error;
    ASSERT_TRUE(p->GetDisc(0)->SetMenuTemplate(1, chapters.c_str(), &error)) << (LPCTSTR)error;
    ASSERT_EQ(0, p->Save());
    std::unique_ptr<CEzProject> read(CEzProject::Load(dir.file("Holiday.dwz").c_str(), &error));
    ASSERT_NE(nullptr, read);
    EXPECT_STREQ(main.c_str(), read->GetDisc(0)->GetMenuTemplate(0));
    EXPECT_STREQ(chapters.c_str(), read->GetDisc(0)->GetMenuTemplate(1));
    // Slot 2 was not set here, yet it holds the chapter template matching the main one, while slot
    // 1 keeps the one chosen explicitly.
    EXPECT_STREQ((std::string(bin) + "\\Templates\\Midnight Chapters.qfo").c_str(), read->GetDisc(0)->GetMenuTemplate(2));
    // A template that went away is forgotten.
    const std::string copy = dir.file("Mine.qfo");
    // A copy can be deleted without harming the installed template.
    ASSERT_TRUE(CopyFileA(main.c_str(), copy.c_str(), FALSE));
    ASSERT_TRUE(read->GetDisc(0)->SetMenuTemplate(0, copy.c_str(), &error)) << (LPCTSTR)error;
    ASSERT_TRUE(DeleteFileA(copy.c_str()));
    // One file is gone, so 1 is returned, and its slot then reads as an empty string, not NULL.
    EXPECT_EQ(1, read->RemoveUnlinkMenuRelatedFile());
    EXPECT_STREQ("", read->GetDisc(0)->GetMenuTemplate(0));
}

}  // namespace
