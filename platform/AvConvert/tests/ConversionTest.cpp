// Conversions into the disc's format, the cache that serves them again, a
// stopped conversion, and sections of a recording copied.  The files made
// are left in %AVCONVERT_OUTPUT% with a list of what each must be, for
// readback.sh to read with ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include <AvConvert.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "AvcFixtures.h"
#include "testkit/TempDir.h"

using namespace avctest;

namespace {

// Records every percentage a conversion reports. Call goes on while the percentage is below
// stopAt; the default of 101 lies above the highest value, so such a conversion runs to its end.
struct Progress {
    std::vector<int> percents;
    int stopAt = 101;
    static BOOL Call(int percent, void* context) {
        Progress* p = static_cast<Progress*>(context);
        p->percents.push_back(percent);
        return percent < p->stopAt;
    }
};

// The request holds only pointers to the source's text and the progress object, so both must
// outlive the conversion. A temporary string passed within the fnConvertFile call itself lasts
// long enough. Socket -1 names none and leaves the choice to the manager.
AVC_CONVERT_REQUEST Request(const std::string& source, Progress* progress, DWORD in = 0, DWORD out = 0) {
    AVC_CONVERT_REQUEST r = {};
    r.cbSize = sizeof r;
    r.pszSource = source.c_str();
    r.dwIn = in;
    r.dwOut = out;
    r.nSocket = -1;
    r.nFile = 0;
    r.nFiles = 1;
    r.pfnProgress = &Progress::Call;
    r.pContext = progress;
    return r;
}

// Keeps a converted file for readback.sh, with what it must be.
void LeaveForReadback(const std::string& file, const std::string& name, const std::string& expectations) {
    const std::string folder = OutputFolder();
    // Without an output folder the tests still run, they just leave nothing behind.
    if (folder.empty()) return;
    CreateDirectoryA(folder.c_str(), nullptr);
    // A failed ASSERT returns from this helper only, not from the test calling it; the name is
    // then not listed.
    ASSERT_TRUE(CopyFileA(file.c_str(), (folder + "\\" + name).c_str(), FALSE)) << name;
    std::ofstream list(folder + "\\expected.txt", std::ios::app);
    list << name << ' ' << expectations << '\n';
}

// Opens the file just long enough to have its description filled in. The handle is closed at once,
// and the structure is returned by value.
VIDDATA Describe(const std::string& file) {
    VIDDATA d = {};
    d.cbSize = sizeof d;
    HVIDEOFILE f = uVideoOpenFile(file.c_str(), &d);
    if (f) uVideoCloseFile(f);
    return d;
}

}  // namespace

TEST(Conversion, EachDiscFormatFromSourcesItDoesNotTake) {
    const std::string folder = OutputFolder();
    // The list is only ever appended to, so one from an earlier run is removed here. This test
    // stands first in the file, ahead of the others that add their lines.
    if (!folder.empty()) DeleteFileA((folder + "\\expected.txt").c_str());
    // source, disc, frames in and out, readback's name and expectations:
    // codec width height rate sound-codec:rate (or -), the source to measure the
    // picture against (or -), and for some what else to check.
    struct Case {
        const char* source;
        Disc disc;
        bool acceptMpegAudio;
        DWORD in, out;
        const char* name;
        const char* expect;
    } cases[] = {
        {"clip.avi", DvdPal, false, 0, 0, "avi-dvd-pal.mpg", "mpeg2video 720 576 25/1 mp2:48000 clip.avi"},
        {"wrong-size.mpg", DvdNtsc, true, 0, 0, "size-dvd-ntsc.mpg", "mpeg2video 720 480 30000/1001 mp2:48000 -"},
        {"clip.avi", DvdNtsc, false, 0, 0, "avi-dvd-ntsc-lpcm.mpg", "mpeg2video 720 480 30000/1001 pcm_dvd:48000 -"},
        {"dvd-pal.mpg", VcdPal, false, 10, 35, "dvd-vcd-pal.mpg", "mpeg1video 352 288 25/1 mp2:44100 -"},
        {"clip.avi", SvcdNtsc, false, 0, 0, "avi-svcd-ntsc.mpg", "mpeg2video 480 480 30000/1001 mp2:44100 -"},
        {"still.png", VcdNtsc, false, 0, 300, "still-vcd-ntsc.mpg", "mpeg1video 352 240 30000/1001 - still.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and manager for each case keep an earlier case's cached file from being
        // served, which would leave the percentages empty.
        testkit::TempDir work;
        CReuseMgr mgr;
        // Compliant sources are kept here, so a conversion happens because the source does not
        // suit the disc, not because everything is converted. On NTSC DVDs the MPEG audio setting
        // also decides the sound: mp2 when accepted, LPCM otherwise.
        ForDisc(mgr, work.path(), c.disc, true, c.acceptMpegAudio);
        const std::string source = Source(c.source);
        Progress progress;
        CString converted;
        // S_OK alone would not show that the callback was used, so the percentages are checked
        // too: some must have come, and the last must be 100.
        ASSERT_EQ(mgr.fnConvertFile(Request(source, &progress, c.in, c.out), converted), S_OK)
            << (LPCSTR)mgr.fnGetLastError();
        ASSERT_FALSE(progress.percents.empty());
        EXPECT_EQ(progress.percents.back(), 100);
        // What was made is what the disc takes.
        DWORD flags;
        // The result goes through the same check as any source, and 0 means the disc takes it as
        // it is.
        EXPECT_EQ(mgr.fnIsVideoNeedConvert(converted, 0, 0, nullptr, &flags, AVC_MODE_KEEP_COMPLIANT, 0), 0)
            << (LPCSTR)mgr.fnGetLastCheckReason();
        const VIDDATA d = Describe((LPCSTR)converted);
        // 300 frames are more than the 256 after which the encoder is emptied, so the stream is
        // joined from a part of 256 pictures and one of 44. A lost or doubled part would show in
        // the count.
        if (std::string(c.source) == "still.png") {
            // Held for its frames (coded in several takes).
            EXPECT_EQ(d.dwFrameCount, c.out - c.in);
        }
        // A range keeps its duration, not its frame count, when the rate changes. Frames 10 to 35
        // at 25 a second are one second, so 25 frames are expected on a PAL disc; at 29.97 it
        // would be about 30. One frame is allowed for rounding.
        if (c.out > c.in && std::string(c.source) != "still.png") {
            EXPECT_NEAR((double)d.dwFrameCount, (c.out - c.in) * (double)d.dwFrameRate / Describe(source).dwFrameRate, 1.0);
        }
        LeaveForReadback((LPCSTR)converted, c.name, c.expect);
    }
}

// Takes the two ways a compliant source is kept: a Video CD's packs are made anew around the same
// coded streams, while a DVD's file is copied byte for byte.
TEST(Conversion, ACompliantSourceKeepsItsStreams) {
    testkit::TempDir work;
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), VcdPal);
    Progress progress;
    CString converted;
    ASSERT_EQ(mgr.fnConvertFile(Request(Source("vcd-pal.mpg"), &progress), converted), S_OK)
        << (LPCSTR)mgr.fnGetLastError();
    // Here readback gets the source's name after "same:", as the streams must match although the
    // packs around them may not.
    LeaveForReadback((LPCSTR)converted, "vcd-remux.mpg", "mpeg1video 352 288 25/1 mp2:44100 - same:vcd-pal.mpg");

    // A DVD takes a compliant stream whole as it is; a part of it is made anew.
    CReuseMgr dvd;
    // The second manager has a folder of its own, so the two caches stay apart.
    ForDisc(dvd, work.file("dvd"), DvdPal);
    CreateDirectoryA(work.file("dvd").c_str(), nullptr);
    const std::string source = Source("dvd-pal.mpg");
    ASSERT_EQ(dvd.fnConvertFile(Request(source, &progress), converted), S_OK) << (LPCSTR)dvd.fnGetLastError();
    EXPECT_EQ(testkit::readFile((LPCSTR)converted), testkit::readFile(source));
    // The range ends before frame 35, so 35 - 10 = 25 frames are expected. The whole file's cached
    // copy must not be served for it.
    ASSERT_EQ(dvd.fnConvertFile(Request(source, &progress, 10, 35), converted), S_OK) << (LPCSTR)dvd.fnGetLastError();
    EXPECT_EQ(Describe((LPCSTR)converted).dwFrameCount, 25u);
}

TEST(Conversion, NormalisedSoundReachesThePeakItWasPreparedWith) {
    // The source's tone peaks at an eighth of full scale (-18 dB).
    testkit::TempDir work;
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), VcdPal);
    const std::string source = Source("clip.avi");
    AVC_CHECK_RECORD record = {};
    record.cbSize = sizeof record;
    // Normalising is not part of the request, so it has to be prepared on the same manager before
    // converting. The 1 turns it on and 50 is the peak in percent: half of full scale is 20 *
    // log10(0.5), about -6.0 dB, the value readback is given.
    ASSERT_EQ(mgr.fnPrepareCheckConvertTitleDS(&record, source.c_str(), 0, 0, "", 1, 50, nullptr, 0), S_OK);
    Progress progress;
    CString converted;
    ASSERT_EQ(mgr.fnConvertFile(Request(source, &progress), converted), S_OK) << (LPCSTR)mgr.fnGetLastError();
    LeaveForReadback((LPCSTR)converted, "normalised.mpg", "mpeg1video 352 288 25/1 mp2:44100 - peak:-6.0");
}

// Follows one cached file through its life: made, served again, found by another manager, passed
// over while settings differ, and at last deleted.
TEST(Conversion, ASecondRequestIsServedFromTheCacheUntilASettingChanges) {
    testkit::TempDir work;
    const std::string source = Source("wrong-size.mpg");
    CString first;
    {
        CReuseMgr mgr;
        ForDisc(mgr, work.path(), DvdPal);
        // An empty working folder is no error: loading simply finds nothing.
        ASSERT_EQ(mgr.LoadAllConvertedFile(), S_OK);  // none yet
        Progress progress;
        ASSERT_EQ(mgr.fnConvertFile(Request(source, &progress, 0, 25), first), S_OK) << (LPCSTR)mgr.fnGetLastError();
        Progress again;
        CString second;
        ASSERT_EQ(mgr.fnConvertFile(Request(source, &again, 0, 25), second), S_OK);
        EXPECT_EQ(std::string((LPCSTR)second), std::string((LPCSTR)first));
        // A file served from the cache never calls the progress, so an empty list shows that
        // nothing was coded a second time.
        EXPECT_TRUE(again.percents.empty()) << "converted again";
    }
    // A later manager of the same working folder finds it after loading.
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), DvdPal);
    CString found;
    // The file is on disk already, but a new manager knows nothing of it until
    // LoadAllConvertedFile has run.
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 25, nullptr, found));
    ASSERT_EQ(mgr.LoadAllConvertedFile(), S_OK);
    ASSERT_TRUE(mgr.fnGetConvertedFile(source.c_str(), 0, 25, nullptr, found));
    EXPECT_EQ(std::string((LPCSTR)found), std::string((LPCSTR)first));
    // Another range, another disc, other saved settings: not that file.
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 26, nullptr, found));
    SAVEDATA saved = {};
    saved.cbSize = SAVEDATA_SIZE;
    // Another bit rate would make another file, so the cached one no longer answers the same
    // source and range.
    saved.dwVideoBitRate = 3000000;
    mgr.SetSaveData(&saved);
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 25, nullptr, found));
    // Taking the saved settings away again leaves the disc as the only difference for the next
    // check.
    mgr.SetSaveData(nullptr);
    ForDisc(mgr, work.path(), DvdNtsc);
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 25, nullptr, found));
    ForDisc(mgr, work.path(), DvdPal);
    // A mismatch passes over the cached file without discarding it, so going back to the first
    // disc finds it again.
    EXPECT_TRUE(mgr.fnGetConvertedFile(source.c_str(), 0, 25, nullptr, found));
    // Clearing deletes it.
    ASSERT_EQ(mgr.fnClearCache(), S_OK);
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 25, nullptr, found));
    // Forgetting the entry is not enough, the file itself must be gone from the disk.
    EXPECT_EQ(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES);
}

TEST(Conversion, AChangedSourceIsDroppedFromTheCache) {
    testkit::TempDir work;
    // Works on a copy, because the test changes the file's time and the shared source must stay as
    // it is for the other tests.
    const std::string source = work.file("copy.avi");
    ASSERT_TRUE(CopyFileA(Source("clip.avi").c_str(), source.c_str(), FALSE));
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), VcdPal);
    Progress progress;
    CString converted;
    ASSERT_EQ(mgr.fnConvertFile(Request(source, &progress, 0, 10), converted), S_OK) << (LPCSTR)mgr.fnGetLastError();
    // The source gets another time: its converted file goes on loading.
    HANDLE h = CreateFileA(source.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME t = {0x12345678, 0x01D00000};
    // Only the last-write time is set, the contents stay the same: a different time is enough to
    // make the converted file stale.
    SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
    CReuseMgr later;
    ForDisc(later, work.path(), VcdPal);
    ASSERT_EQ(later.LoadAllConvertedFile(), S_OK);
    CString found;
    // Loading drops the stale entry and also deletes its file, which would otherwise stay in the
    // folder with nothing referring to it.
    EXPECT_FALSE(later.fnGetConvertedFile(source.c_str(), 0, 10, nullptr, found));
    EXPECT_EQ(GetFileAttributesA(converted), INVALID_FILE_ATTRIBUTES);
}

TEST(Conversion, AStoppedConversionLeavesNothing) {
    testkit::TempDir work;
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), DvdPal);
    // Remembered so that the end of the test can show the stopped conversion gave its socket back.
    const int socket = mgr.GetNextEmptyCacheSocket();
    ASSERT_GE(socket, 0);
    const std::string source = Source("clip.avi");
    Progress progress;
    // The first percentage of 30 or more makes the callback return FALSE, which stops the work
    // partway.
    progress.stopAt = 30;
    CString converted;
    EXPECT_EQ(mgr.fnConvertFile(Request(source, &progress), converted), E_ABORT);
    EXPECT_TRUE(converted.IsEmpty());
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 0, nullptr, converted));
    EXPECT_EQ(mgr.GetNextEmptyCacheSocket(), socket);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((work.path() + "\\AvCache\\~Cvt*").c_str(), &fd);
    // The name is only printed when the search did find a file, and then fd has been filled in.
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << fd.cFileName;
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

TEST(Conversion, AStreamTooLargeToHoldIsRefusedBeforeItIsCoded) {
    testkit::TempDir work;
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), VcdPal);
    // A picture held for an hour: a Video CD's stream is coded whole (a
    // DVD's title is written as it is coded).
    const std::string source = Source("still.png");
    Progress progress;
    CString converted;
    // At 25 frames a second, 25 * 3600 = 90000 frames last an hour. The size is estimated from
    // that length and refused before the first picture is coded.
    EXPECT_EQ(mgr.fnConvertFile(Request(source, &progress, 0, 25 * 3600), converted), E_OUTOFMEMORY);
    // Coding reports after every frame, so more than one percentage would mean that it had begun.
    EXPECT_LE(progress.percents.size(), 1u);
    const std::string why = (LPCSTR)mgr.fnGetLastError();
    EXPECT_NE(why.find(source), std::string::npos) << why;
    // The size in MB sets this refusal apart from the message for memory that ran out during the
    // work, which gives no size.
    EXPECT_NE(why.find("MB"), std::string::npos) << why;
    EXPECT_FALSE(mgr.fnGetConvertedFile(source.c_str(), 0, 25 * 3600, nullptr, converted));
}

TEST(Conversion, AReservedSocketTakesItsSourcesFileAndTheCallerHearsOfEachFile) {
    testkit::TempDir work;
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), VcdNtsc);
    const std::string a = Source("clip.avi"), b = Source("still.png");
    const int first = mgr.GetNextEmptyCacheSocket();
    // The reservation ties the socket to this source and range before any file exists. The next
    // empty socket must therefore be another one.
    ASSERT_TRUE(mgr.SetCacheSocketAddLater(first, a.c_str(), 0, 10, nullptr));
    const int second = mgr.GetNextEmptyCacheSocket();
    EXPECT_NE(second, first);
    ASSERT_TRUE(mgr.SetCacheSocketAddLater(second, b.c_str(), 0, 10, nullptr));
    // A message-only window is enough to receive the notifications and never appears on the
    // screen.
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Converted in the opposite order to the reservations, so a manager that merely took the
    // lowest reserved socket would put the files in the wrong places.
    const std::string sources[] = {b, a};
    const int sockets[] = {second, first};
    for (int i = 0; i < 2; ++i) {
        Progress progress;
        AVC_CONVERT_REQUEST r = Request(sources[i], &progress, 0, 10);
        r.hwndNotify = window;
        r.nFile = i;
        r.nFiles = 2;
        CString converted;
        ASSERT_EQ(mgr.fnConvertFile(r, converted), S_OK) << (LPCSTR)mgr.fnGetLastError();
        EXPECT_EQ(std::string((LPCSTR)converted), std::string((LPCSTR)mgr.GetTmpConvertFileName(sockets[i])));
        MSG msg;
        // The message is removed as it is read, so the second round cannot see the first one's. It
        // carries the file's index in wParam and the number of files in lParam.
        ASSERT_TRUE(PeekMessageA(&msg, window, WM_AVC_CONVERTING_FILE, WM_AVC_CONVERTING_FILE, PM_REMOVE));
        EXPECT_EQ(msg.wParam, (WPARAM)i);
        EXPECT_EQ(msg.lParam, 2);
    }
    DestroyWindow(window);
}

TEST(StreamCopy, SectionsBecomeWholeGroupsOneAfterTheOther) {
    testkit::TempDir work;
    CReuseMgr mgr;
    const std::string source = Source("recording.mpg"), output = work.file("sections.mpg");
    // Groups of 10: frames 5-14 take groups 0 and 1, 62-67 group 6.
    const AVC_STREAM_SECTION parts[] = {{5, 15}, {62, 68}};
    AVC_STREAM_SECTIONS sections = {source.c_str(), 2, parts};
    ASSERT_EQ(mgr.fnCopyStreamFileToHD(sections, output.c_str()), S_OK) << (LPCSTR)mgr.fnGetLastError();
    // Only 10 + 6 = 16 frames were asked for, but three whole groups of 10 are copied, which makes
    // 30.
    EXPECT_EQ(Describe(output).dwFrameCount, 30u);
    LeaveForReadback(output, "sections.mpg", "mpeg2video 720 576 25/1 mp2:48000 - frames:30");

    // A section wholly past the recording's end selects no group. That is an invalid argument, and
    // no empty output may be left.
    const AVC_STREAM_SECTION beyond[] = {{500, 600}};
    AVC_STREAM_SECTIONS none = {source.c_str(), 1, beyond};
    EXPECT_EQ(mgr.fnCopyStreamFileToHD(none, work.file("none.mpg").c_str()), E_INVALIDARG);
    EXPECT_EQ(GetFileAttributesA(work.file("none.mpg").c_str()), INVALID_FILE_ATTRIBUTES);
    // Kept in a variable because the sections structure holds only a pointer to the path.
    const std::string avi = Source("clip.avi");
    AVC_STREAM_SECTIONS notStream = {avi.c_str(), 2, parts};
    EXPECT_EQ(mgr.fnCopyStreamFileToHD(notStream, work.file("avi.mpg").c_str()), E_FAIL);
    EXPECT_NE(std::string((LPCSTR)mgr.fnGetLastError()).find("clip.avi"), std::string::npos);
}
