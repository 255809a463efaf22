// The disc and media models on ffmpeg's clips: what a clip is as ffprobe
// sees it, its frames as ffmpeg decodes them, which disc takes it as it is,
// and the sizes a disc of them needs.

#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <string>

#include "DiscCore/DiscCore.h"
#include "MediaCore/MediaCore.h"
#include "MenuRender.h"
#include "afx/Afx.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

namespace {

// Checks the disc, title and media classes against clips and reference data in the folder that
// DISC_MODEL_FIXTURES names. SetUp stores that folder for fx and probe, and skips the test when it
// is unset. Most expected values come from the files themselves, such as ffprobe's text, raw
// decoded pixels and file sizes, so the clips and their references must be made together. Tests
// that delete or write files do so in a temporary folder. The menu test also needs the Templates
// folder beside the test program.
class DiscModel : public testing::Test {
protected:
    void SetUp() override {
        m_dir = testkit::windowsPathFromEnv("DISC_MODEL_FIXTURES");
        if (m_dir.empty()) GTEST_SKIP() << "DISC_MODEL_FIXTURES is not set";
    }
    std::string fx(const std::string& name) const { return m_dir + "\\" + name; }
    // NAME.probe as key=value.
    std::map<std::string, std::string> probe(const std::string& name) const {
        std::map<std::string, std::string> values;
        const std::string text = testkit::readFile(fx(name + ".probe"));
        size_t at = 0;
        while (at < text.size()) {
            // A last line without a newline ends at the text's end; the step past it then stops
            // the loop.
            const size_t end = text.find('\n', at) == std::string::npos ? text.size() : text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            // Splits at the first '=' only, so a value may hold more of them. Lines without one
            // are skipped, and a repeated key keeps its last value.
            const size_t eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
            at = end + 1;
        }
        return values;
    }
    std::string m_dir;
};

TEST_F(DiscModel, ClipsAreWhatFfprobeSaysAndDiscsTakeTheCompliantOnes) {
    struct Case {
        const char* file;
        int rateCode;
        bool dvd, vcd, svcd;
    } cases[] = {
        {"dvd.mpg", 2, true, false, false},
        {"vcd.mpg", 2, false, true, false},
        {"clip.avi", 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CMediaObject media;
        ASSERT_TRUE(media.Open(fx(c.file).c_str())) << (LPCTSTR)media.GetLastError();
        // A copy that isn't const, as operator[] adds a missing key with an empty value; the
        // comparison then fails instead of throwing.
        auto p = probe(c.file);
        EXPECT_EQ(MEDIA_KIND_VIDEO, media.GetKind());
        EXPECT_EQ(p["width"], std::to_string(media.GetWidth()));
        EXPECT_EQ(p["height"], std::to_string(media.GetHeight()));
        EXPECT_EQ(p["nb_read_frames"], std::to_string(media.GetFrameCount()));
        // Checks the fixture, not the class: the rate code below is only right for clips of this
        // rate.
        EXPECT_EQ("25/1", p["r_frame_rate"]);
        EXPECT_EQ(c.rateCode, media.GetRateCode());
        // BOOL is an int, so !! reduces it to a bool before it meets the table's value.
        EXPECT_EQ(c.dvd, !!media.IsCompliant(DISC_FORMAT_DVD, TV_SYSTEM_PAL));
        EXPECT_EQ(c.vcd, !!media.IsCompliant(DISC_FORMAT_VCD, TV_SYSTEM_PAL))
            << (LPCTSTR)media.GetComplianceProblem(DISC_FORMAT_VCD, TV_SYSTEM_PAL);
        EXPECT_EQ(c.svcd, !!media.IsCompliant(DISC_FORMAT_SVCD, TV_SYSTEM_PAL));
        // Not for the other TV system.
        EXPECT_FALSE(media.IsCompliant(DISC_FORMAT_DVD, TV_SYSTEM_NTSC));
    }
}

TEST_F(DiscModel, AFrameIsTheOneFfmpegDecodes) {
    CMediaObject media;
    ASSERT_TRUE(media.Open(fx("dvd.mpg").c_str()));
    const BITMAPINFOHEADER* dib = media.GetFrame(10);
    ASSERT_NE(nullptr, dib);
    ASSERT_EQ(720, dib->biWidth);
    ASSERT_EQ(576, abs(dib->biHeight));
    // At 24 bits a row takes 720 * 3 = 2160 bytes, a multiple of four, so the rows have no padding
    // and the loops below can use that as their stride.
    ASSERT_EQ(24, dib->biBitCount);
    const std::string reference = testkit::readFile(fx("dvd-frame10.rgb"));
    ASSERT_EQ(720u * 576 * 3, reference.size());
    // The pixels follow the header directly, as a 24-bit DIB has no colour table here.
    const BYTE* rows = (const BYTE*)(dib + 1);
    double error = 0;
    for (int y = 0; y < 576; ++y) {
        // A positive height means the bottom row is stored first, so y = 0 reads row 575. The
        // reference has its top row first.
        const BYTE* row = rows + (size_t)(dib->biHeight > 0 ? 575 - y : y) * 720 * 3;
        for (int x = 0; x < 720 * 3; ++x) {
            // Bytes are compared place by place, so the reference must hold its channels in the
            // DIB's order.
            const double d = (double)row[x] - (BYTE)reference[(size_t)y * 720 * 3 + x];
            error += d * d;
        }
    }
    // The 35 dB asked for below allow a mean squared error of about 20.6, or some 4.5 levels a
    // byte. Identical frames divide by zero, which gives infinity and passes.
    const double psnr = 10 * log10(255.0 * 255.0 / (error / (720.0 * 576 * 3)));
    EXPECT_GE(psnr, 35.0);
    // Frames count from zero, so the frame count itself is one past the last.
    EXPECT_EQ(nullptr, media.GetFrame(media.GetFrameCount()));
}

TEST_F(DiscModel, AClipThatCannotBeDecodedIsRefusedByName) {
    testkit::TempDir dir;
    // The name says video but the content doesn't, so the refusal has to come from opening the
    // file.
    const std::string notVideo = dir.writeFile("holiday.mpg", std::string(4096, 'x'));
    CDisc disc;
    CString error;
    EXPECT_EQ(nullptr, disc.AddVideoTitle(notVideo.c_str(), &error));
    EXPECT_NE(-1, error.Find("holiday.mpg")) << (LPCTSTR)error;
    EXPECT_EQ(0, disc.GetTitleNumber());
    EXPECT_EQ(nullptr, disc.AddVideoTitle(fx("missing.mpg").c_str(), &error));
    EXPECT_NE(-1, error.Find("missing.mpg")) << (LPCTSTR)error;
}

TEST_F(DiscModel, SizesCountCompliantClipsAsTheyAreAndTheRestAtTheFormatsRate) {
    CDisc disc(DISC_FORMAT_DVD, TV_SYSTEM_PAL);
    CString error;
    CVideoTitle* kept = disc.AddVideoTitle(fx("dvd.mpg").c_str(), &error);
    ASSERT_NE(nullptr, kept) << (LPCTSTR)error;
    CVideoTitle* converted = disc.AddVideoTitle(fx("clip.avi").c_str(), &error);
    ASSERT_NE(nullptr, converted) << (LPCTSTR)error;

    const ULONGLONG dvdBytes = testkit::readFile(fx("dvd.mpg")).size();
    // The title plays its whole clip so far, so the kept size is the file's size to the byte.
    EXPECT_EQ(dvdBytes, disc.GetSizeByKind(DISC_SIZE_KEPT));
    // The converted AVI against ffmpeg's conversion at the DVD's rate.
    const double real = (double)testkit::readFile(fx("clip-converted.mpg")).size();
    const double estimate = (double)disc.GetSizeByKind(DISC_SIZE_CONVERTED);
    EXPECT_NEAR(1.0, estimate / real, 0.15) << estimate << " against " << real;

    // Half of the kept clip played: half of its bytes.
    ASSERT_TRUE(kept->SetMarks(0, kept->GetActiveClip()->GetMediaObject()->GetFrameCount() / 2));
    // The margin is 2% of the whole file, which is 4% of the expected half.
    EXPECT_NEAR((double)dvdBytes / 2, (double)disc.GetSizeByKind(DISC_SIZE_KEPT), dvdBytes * 0.02);
    // An empty part is refused, and below it an out mark beyond the clip's end.
    EXPECT_FALSE(kept->SetMarks(10, 10));
    EXPECT_FALSE(kept->SetMarks(0, 10000));

    // Menus: the main menu's one page; a chapter menu once a title has
    // chapters (two pages for six chapters and the start).
    ULONGLONG bytes = 0, sectors = 0;
    ASSERT_TRUE(disc.GetRequiredMenuSpace(0, &bytes, &sectors));
    EXPECT_EQ(DiscMenuPageBytes(DISC_FORMAT_DVD), bytes);
    EXPECT_EQ(bytes / 2048, sectors);
    // Menu 0 is the main menu and menu 1 the first title's chapter menu, which needs a chapter to
    // exist.
    EXPECT_FALSE(disc.GetRequiredMenuSpace(1, &bytes, &sectors));
    // The title was cut to half above, and 30 must still lie inside it, so the clip needs at least
    // 62 frames.
    for (DWORD at : {5u, 10u, 15u, 20u, 25u, 30u}) ASSERT_NE(nullptr, kept->AddChapter(at));
    EXPECT_EQ(nullptr, kept->AddChapter(10));
    ASSERT_TRUE(disc.GetRequiredMenuSpace(1, &bytes, &sectors));
    EXPECT_EQ(2 * DiscMenuPageBytes(DISC_FORMAT_DVD), bytes);
    // One page for the main menu and two for the chapters.
    EXPECT_EQ(disc.GetSizeByKind(DISC_SIZE_MENUS), 3 * DiscMenuPageBytes(DISC_FORMAT_DVD));
    disc.SetMenuExist(FALSE);
    EXPECT_EQ(0u, disc.GetSizeByKind(DISC_SIZE_MENUS));
    EXPECT_EQ(disc.GetTotalSize(), disc.GetSizeByKind(DISC_SIZE_KEPT) + disc.GetSizeByKind(DISC_SIZE_CONVERTED));
    // Adding one byte less than a megabyte before dividing rounds up: 1048577 bytes give 2.
    EXPECT_EQ((DWORD)((disc.GetTotalSize() + 1024 * 1024 - 1) / (1024 * 1024)), disc.GetSizeMB(FALSE));
}

TEST_F(DiscModel, AVideoCdTakesOnlyItsOwnClips) {
    CDisc disc(DISC_FORMAT_VCD, TV_SYSTEM_PAL);
    // A disc without titles does not count as compliant.
    EXPECT_FALSE(disc.IsVCDCompliant());
    CString error;
    ASSERT_NE(nullptr, disc.AddVideoTitle(fx("vcd.mpg").c_str(), &error));
    EXPECT_TRUE(disc.IsVCDCompliant());
    // Kept as it is: the file's own bytes.
    EXPECT_EQ(testkit::readFile(fx("vcd.mpg")).size(), disc.GetSizeByKind(DISC_SIZE_KEPT));
    ASSERT_NE(nullptr, disc.AddVideoTitle(fx("dvd.mpg").c_str(), &error));
    EXPECT_FALSE(disc.IsVCDCompliant());
    // With the DVD clip removed next, only the PAL Video CD clip is left, so the last check fails
    // on the TV system alone.
    disc.SetTvSystem(TV_SYSTEM_NTSC);
    ASSERT_TRUE(disc.RemoveTitle(1));
    EXPECT_FALSE(disc.IsVCDCompliant());
}

TEST_F(DiscModel, AMovedSourceIsUnlinkedUntilRelinked) {
    testkit::TempDir dir;
    // Works on a copy, as the test deletes the title's source.
    const std::string copy = dir.file("holiday.mpg");
    ASSERT_TRUE(CopyFileA(fx("vcd.mpg").c_str(), copy.c_str(), FALSE));
    CDisc disc(DISC_FORMAT_VCD, TV_SYSTEM_PAL);
    CString error;
    CVideoTitle* title = disc.AddVideoTitle(copy.c_str(), &error);
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("holiday", title->GetName());
    ASSERT_TRUE(title->SetMarks(5, 30));
    EXPECT_FALSE(disc.IsAnyTitleUnlink());
    ASSERT_TRUE(DeleteFileA(copy.c_str()));
    // Nobody tells the disc about the deletion: the link is checked against the file when asked.
    EXPECT_TRUE(disc.IsAnyTitleUnlink());
    EXPECT_FALSE(disc.IsTitleLinked(0));
    // The file is still gone, so this fails and must leave the title fit for the next try.
    EXPECT_FALSE(title->Relink(copy.c_str(), &error));
    ASSERT_TRUE(title->Relink(fx("vcd.mpg").c_str(), &error)) << (LPCTSTR)error;
    EXPECT_FALSE(disc.IsAnyTitleUnlink());
    // The marks survive because the new file is long enough for the out mark of 30.
    EXPECT_EQ(5u, title->GetMarkIn());
    EXPECT_EQ(30u, title->GetMarkOut());
}

TEST_F(DiscModel, ASetSpreadsTitlesOverDiscsOfTheGivenSize) {
    CDiscComposite set;
    CDisc* disc = set.GetDisc(0);
    disc->SetDiscFormat(DISC_FORMAT_DVD);
    CString error;
    // The same clip three times makes titles of equal size, so the split depends only on how many
    // fit.
    for (int i = 0; i < 3; ++i) ASSERT_NE(nullptr, disc->AddVideoTitle(fx("dvd.mpg").c_str(), &error));
    const ULONGLONG one = disc->GetTitle(0)->EstimateBytes(DISC_FORMAT_DVD, TV_SYSTEM_PAL, nullptr);
    // Discs of a size that holds two titles (and the menus) but not three.
    const DWORD mb = (DWORD)((2 * one + 2 * 1024 * 1024) / (1024 * 1024));
    ASSERT_EQ(2, set.ConfigureDisc(mb));
    EXPECT_EQ(2, set.GetDisc(0)->GetTitleNumber());
    EXPECT_EQ(1, set.GetDisc(1)->GetTitleNumber());
    for (int d = 0; d < 2; ++d) EXPECT_LE(set.GetDisc(d)->GetTotalSize(), (ULONGLONG)mb * 1024 * 1024);
    // Large enough for all: one disc again.
    EXPECT_EQ(1, set.ConfigureDisc(4482));
    EXPECT_EQ(3, set.GetDisc(0)->GetTitleNumber());
}

TEST_F(DiscModel, SlideShowsAndTheFirstPlayTitle) {
    testkit::TempDir dir;
    // A picture ffmpeg's frame makes: the decoded frame as a BMP.
    CMediaObject media;
    ASSERT_TRUE(media.Open(fx("dvd.mpg").c_str()));
    const BITMAPINFOHEADER* dib = media.GetFrame(0);
    ASSERT_NE(nullptr, dib);
    // BMP rows are padded to four bytes: 720 pixels give 2160, and 576 rows 1244160. The height
    // may be negative for rows stored top first, hence abs.
    const DWORD image = (DWORD)(((dib->biWidth * 3 + 3) & ~3) * abs(dib->biHeight));
    BITMAPFILEHEADER file = {0x4D42, (DWORD)(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + image), 0, 0,
                             (DWORD)(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
    std::string bytes((const char*)&file, sizeof(file));
    // Header and pixels lie together in the DIB, so one append takes both.
    bytes.append((const char*)dib, sizeof(BITMAPINFOHEADER) + image);
    const std::string picture = dir.writeFile("photo.bmp", bytes);

    CDisc disc(DISC_FORMAT_DVD, TV_SYSTEM_PAL);
    CString error;
    CImageSequenceTitle* show = disc.AddImageSequenceTitle({picture.c_str(), picture.c_str()}, 4.0, &error);
    ASSERT_NE(nullptr, show) << (LPCTSTR)error;
    EXPECT_EQ(TITLE_KIND_IMAGE_SEQUENCE, show->GetKind());
    EXPECT_EQ(2, show->GetChapterNumber());
    EXPECT_EQ(CHAPTER_KIND_IMAGE, show->GetChapter(1)->GetKind());
    EXPECT_DOUBLE_EQ(8.0, show->GetSeconds());
    // A slide show has no bytes to keep, so its whole length counts at the format's rate.
    EXPECT_EQ((ULONGLONG)(8.0 * DiscBytesPerSecond(DISC_FORMAT_DVD)), disc.GetSizeByKind(DISC_SIZE_CONVERTED));
    EXPECT_EQ(nullptr, disc.AddImageSequenceTitle({fx("dvd.mpg").c_str()}, 4.0, &error));

    EXPECT_EQ(nullptr, disc.GetFirstPlayTitle());
    // ReleaseTitle hands over ownership, so the show leaves the title list and is not counted
    // twice in the total below.
    disc.SetFirstPlayTitle(disc.ReleaseTitle(0));
    ASSERT_NE(nullptr, disc.GetFirstPlayTitle());
    // The first play title reports a kind of its own and gives the held title's kind as its
    // sub-kind.
    EXPECT_EQ(TITLE_KIND_FIRST_PLAY, disc.GetFirstPlayTitle()->GetKind());
    EXPECT_EQ(TITLE_KIND_IMAGE_SEQUENCE, disc.GetFirstPlayTitle()->GetSubKind());
    // Index -1 stands for the first play title, outside the normal titles' range.
    EXPECT_EQ(disc.GetTitleOrFirstPlay(-1), disc.GetFirstPlayTitle()->GetActiveObject());
    EXPECT_EQ(0, disc.GetTitleNumber());
    // Without titles there is no menu, but the first play still counts.
    EXPECT_FALSE(disc.IsMenuExist());
    EXPECT_EQ((ULONGLONG)(8.0 * DiscBytesPerSecond(DISC_FORMAT_DVD)), disc.GetTotalSize());
}

}  // namespace

namespace {

// Takes the folder of the running program by cutting its path at the last backslash. The result
// ends in a backslash, so file names can be appended directly.
std::string TemplatesFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return std::string(path) + "\\Templates\\";
}

TEST_F(DiscModel, MenusComeFromTheirTemplatesAndShowTheTitles) {
    CDisc disc(DISC_FORMAT_DVD, TV_SYSTEM_PAL);
    CString error;
    CVideoTitle* first = disc.AddVideoTitle(fx("dvd.mpg").c_str(), &error);
    ASSERT_NE(nullptr, first) << (LPCTSTR)error;
    ASSERT_NE(nullptr, disc.AddVideoTitle(fx("vcd.mpg").c_str(), &error));
    // Only the first title gets a chapter, so menu 1 has a page and menu 2 has none.
    ASSERT_NE(nullptr, first->AddChapter(25));
    // The video editor's numbering of the renderer's requests, the menu
    // kind of the TV system and format.
    ASSERT_NE(nullptr, disc.GetMenuMgr());
    EXPECT_EQ(MENUMGR_CALLBACKS_SIX, disc.GetMenuMgr()->GetCallbackNumbering());
    EXPECT_EQ(2, disc.GetFormatValue(0));
    EXPECT_EQ(MENU_KIND_DVD_PAL, disc.GetMenuKind());
    disc.SetTvSystem(TV_SYSTEM_NTSC);
    EXPECT_EQ(MENU_KIND_DVD_NTSC, disc.GetMenuKind());
    disc.SetDiscFormat(DISC_FORMAT_SVCD);
    EXPECT_EQ(MENU_KIND_SVCD_NTSC, disc.GetMenuKind());
    disc.SetDiscFormat(DISC_FORMAT_DVD);
    // Back to PAL, as the page drawn below is expected to be 576 lines high.
    disc.SetTvSystem(TV_SYSTEM_PAL);

    // A file that is no template is refused with the renderer's reason.
    EXPECT_FALSE(disc.SetMenuTemplate(0, fx("dvd.mpg").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
    const std::string sunrise = TemplatesFolder() + "Sunrise.qfo";
    ASSERT_TRUE(disc.SetMenuTemplate(0, sunrise.c_str(), &error)) << (LPCTSTR)error;
    // The chapter menu takes the template's chapter partner.
    EXPECT_STREQ((TemplatesFolder() + "Sunrise Chapters.qfo").c_str(), disc.GetMenuTemplate(1));
    // The chapter menu has no template of its own; the path above is derived from the main menu's.
    EXPECT_STREQ("", disc.GetOwnMenuTemplate(1));
    EXPECT_EQ(disc.GetMenuMgr()->GetMenuNumber(0), disc.GetMenuPageCount(0));
    EXPECT_EQ(1, disc.GetMenuPageCount(0));
    EXPECT_EQ(0, disc.GetMenuPageCount(2));  // the second title has no chapters

    // The main menu's page: the template's size, the first title's frame
    // as its first button's picture.
    const BITMAPINFOHEADER* page = nullptr;
    ASSERT_TRUE(disc.DrawMenuPage(0, 0, &page, &error)) << (LPCTSTR)error;
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(720, page->biWidth);
    EXPECT_EQ(576, abs(page->biHeight));
    RECT button;
    ASSERT_TRUE(disc.GetMenuMgr()->GetMenuRenderPtr(0)->fnGetBtnRange(0, &button));
    // testsrc2's colours: the button is not of one colour.
    const BYTE* rows = (const BYTE*)(page + 1);
    // Rows are padded to a multiple of four bytes, whatever width the template gives.
    const int stride = (page->biWidth * 3 + 3) & ~3;
    std::set<int> colours;
    for (int y = button.top; y < button.bottom; y += 4)
        for (int x = button.left; x < button.right; x += 4) {
            const BYTE* p = rows + (size_t)(page->biHeight > 0 ? page->biHeight - 1 - y : y) * stride + x * 3;
            // Keeps the top three bits of each channel, so small differences fall together: levels
            // 0 to 31 all become 0. A plain button would give a single value, a picture gives
            // many.
            colours.insert(p[0] >> 5 | (p[1] >> 5) << 3 | (p[2] >> 5) << 6);
        }
    EXPECT_GT(colours.size(), 8u);
    ASSERT_TRUE(disc.DrawMenuPage(1, 0, &page, &error)) << (LPCTSTR)error;
    // The second title has no chapters, so its menu has no page to draw.
    EXPECT_FALSE(disc.DrawMenuPage(2, 0, &page, &error));

    // The menus' space: their pages.
    ULONGLONG bytes = 0;
    ASSERT_TRUE(disc.GetRequiredMenuSpace(0, &bytes, nullptr));
    // The pages are the least the menu needs; the check allows more.
    EXPECT_GE(bytes, (ULONGLONG)disc.GetMenuPageCount(0) * DiscMenuPageBytes(DISC_FORMAT_DVD));
}

}  // namespace
