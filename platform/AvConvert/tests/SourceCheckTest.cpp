// Which sources a disc takes as they are, the units of frames and rates,
// and the saved settings a manager keeps.
#include <gtest/gtest.h>

#include <AvConvert.h>

#include <cstring>
#include <vector>

#include "AvcFixtures.h"
#include "testkit/TempDir.h"

using namespace avctest;

// Checks each source against a disc: the answer, the flags and a piece of the reason. Between
// neighbouring rows often just one thing changes, such as the range, the mode or the replaced
// sound, so a failure points to the rule behind it. A range shows the difference between formats:
// a DVD takes part of a compliant file as it is, a Video CD does not.
TEST(SourceCheck, WhatEachDiscTakesAsItIs) {
    struct Case {
        const char* source;
        Disc disc;
        bool acceptMpegAudio;
        int mode;
        DWORD in, out;
        const char* audio;
        long expected;       // 1 convert, 0 as it is
        const char* reason;  // part of the reason
    } cases[] = {
        {"dvd-pal.mpg", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 0, ""},
        {"dvd-pal.mpg", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 10, 30, "", 0, ""},
        {"dvd-pal.mpg", DvdPal, false, AVC_MODE_CONVERT_ALL, 0, 0, "", 1, "every source is converted"},
        {"dvd-pal.mpg", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "clip.avi", 1, "sound is replaced"},
        {"dvd-pal.mpg", DvdNtsc, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "NTSC DVD takes 29.97"},
        {"dvd-pal.mpg", VcdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "not an MPEG-1 system stream"},
        {"dvd-ntsc-mp2.mpg", DvdNtsc, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "MPEG audio"},
        {"dvd-ntsc-mp2.mpg", DvdNtsc, true, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 0, ""},
        {"vcd-pal.mpg", VcdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 0, ""},
        {"vcd-pal.mpg", VcdPal, false, AVC_MODE_KEEP_COMPLIANT, 5, 20, "", 1, "a part of it"},
        {"vcd-pal.mpg", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "not an MPEG-2 program stream"},
        {"svcd-ntsc.mpg", SvcdNtsc, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 0, ""},
        {"svcd-ntsc.mpg", SvcdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "PAL SVCD takes 25"},
        {"wrong-size.mpg", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "pictures of 640 x 480"},
        {"wrong-rate.mpg", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "24 frames a second"},
        {"clip.avi", DvdPal, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "not an MPEG-2 program stream"},
        {"still.png", VcdNtsc, false, AVC_MODE_KEEP_COMPLIANT, 0, 0, "", 1, "not an MPEG-1 system stream"},
    };
    testkit::TempDir work;
    for (const Case& c : cases) {
        const std::string source = Source(c.source);
        const std::string audio = *c.audio ? Source(c.audio) : "";
        SCOPED_TRACE(std::string(c.source) + " disc " + std::to_string(c.disc) + " mode " + std::to_string(c.mode));
        CReuseMgr mgr;
        ForDisc(mgr, work.path(), c.disc, true, c.acceptMpegAudio);
        // A value the check would not produce, so the comparison below shows that the flags were
        // really written, even when they must be 0.
        DWORD flags = 0xDEAD;
        long r = mgr.fnIsVideoNeedConvert(source.c_str(), c.in, c.out, audio.empty() ? nullptr : audio.c_str(), &flags,
                                          c.mode, 0);
        EXPECT_EQ(r, c.expected);
        // Low byte 4 asks again, the conversion flag says it must; the second
        // identical call gives the same answer.
        EXPECT_EQ(flags, c.expected ? (DWORD)(AVC_CHECK_AGAIN | AVC_NEEDS_CONVERSION) : 0u);
        EXPECT_EQ(mgr.fnIsVideoNeedConvert(source.c_str(), c.in, c.out, audio.empty() ? nullptr : audio.c_str(),
                                           &flags, c.mode, 0),
                  c.expected);
        const std::string reason = (LPCSTR)mgr.fnGetLastCheckReason();
        // A row without a reason passes here whatever the text is, since an empty string is found
        // in any other.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // The source is named only where there is something to explain, so compliant rows are left
        // out.
        if (c.expected) {
            EXPECT_NE(reason.find(c.source), std::string::npos) << reason;
        }
    }
}

// An unreadable source must not be mistaken for one that needs converting: the result is negative,
// apart from the answers 0 and 1.
TEST(SourceCheck, ASourceThatCannotBeReadIsAnErrorNamingIt) {
    testkit::TempDir work;
    // One file exists but is no video, the other does not exist at all; both must fail the same
    // way.
    for (const std::string& source : {Source("notavideo.mpg"), work.file("missing.mpg")}) {
        CReuseMgr mgr;
        ForDisc(mgr, work.path(), DvdPal);
        DWORD flags = 0xDEAD;
        EXPECT_LT(mgr.fnIsVideoNeedConvert(source.c_str(), 0, 0, nullptr, &flags, AVC_MODE_KEEP_COMPLIANT, 0), 0);
        // The flags are cleared on failure too, so a caller looking only at them sees no request
        // for a conversion.
        EXPECT_EQ(flags, 0u);
        EXPECT_NE(std::string((LPCSTR)mgr.fnGetLastError()).find(source), std::string::npos)
            << (LPCSTR)mgr.fnGetLastError();
        AVC_CHECK_RECORD record = {};
        record.cbSize = sizeof record;
        EXPECT_LT(mgr.fnPrepareCheckConvertTitleDS(&record, source.c_str(), 0, 0, "", 0, 0, nullptr, 0), 0);
        // The prepared check puts its error into the record, while the plain check leaves it with
        // the manager.
        EXPECT_NE(std::string(record.szReason).find(source), std::string::npos) << record.szReason;
    }
}

// Shows that a prepared check is remembered by source: the later plain checks pass neither
// normalising nor sections, yet their answers follow what was prepared last.
TEST(SourceCheck, APreparedCheckKeepsNormalisingAndSectionsForTheSource) {
    testkit::TempDir work;
    CReuseMgr mgr;
    ForDisc(mgr, work.path(), DvdPal);
    const std::string source = Source("dvd-pal.mpg");
    SAVEDATA saved = {};
    saved.cbSize = SAVEDATA_SIZE;
    AVC_CHECK_RECORD record = {};
    record.cbSize = sizeof record;
    // The peak of 89 has no effect while the switch before it is 0, so the compliant source is
    // still taken as it is.
    ASSERT_EQ(mgr.fnPrepareCheckConvertTitleDS(&record, source.c_str(), 0, 0, "", 0, 89, &saved, 0), S_OK);
    EXPECT_EQ(record.dwFlags, 0u);
    // Preparing also fills in the file information of the saved settings, which the caller has to
    // free at the end.
    ASSERT_NE(saved.pFileInfo, nullptr);
    EXPECT_EQ(saved.pFileInfo->dwWidth, 720u);
    DWORD flags;
    EXPECT_EQ(mgr.fnIsVideoNeedConvert(source.c_str(), 0, 0, nullptr, &flags, AVC_MODE_KEEP_COMPLIANT, 0), 0);

    ASSERT_EQ(mgr.fnPrepareCheckConvertTitleDS(&record, source.c_str(), 0, 0, "", 1, 89, &saved, 0), S_OK);
    EXPECT_EQ(record.dwFlags, (DWORD)(AVC_CHECK_AGAIN | AVC_NEEDS_CONVERSION));
    EXPECT_NE(std::string(record.szReason).find("normalised"), std::string::npos) << record.szReason;
    // The call is the same as the one that gave 0 above; only the normalising prepared in between
    // makes it 1.
    EXPECT_EQ(mgr.fnIsVideoNeedConvert(source.c_str(), 0, 0, nullptr, &flags, AVC_MODE_KEEP_COMPLIANT, 0), 1);

    // Normalising is off again and the last argument is 1, so the conversion now comes from the
    // sections alone.
    ASSERT_EQ(mgr.fnPrepareCheckConvertTitleDS(&record, source.c_str(), 0, 0, "", 0, 89, &saved, 1), S_OK);
    EXPECT_EQ(mgr.fnIsVideoNeedConvert(source.c_str(), 0, 0, nullptr, &flags, AVC_MODE_KEEP_COMPLIANT, 0), 1);
    EXPECT_NE(std::string((LPCSTR)mgr.fnGetLastCheckReason()).find("several sections"), std::string::npos);
    uVideoFreeSaveDataFileInfo(&saved);
    // Freeing also clears the pointer, so the block does not keep an address that is no longer
    // valid.
    EXPECT_EQ(saved.pFileInfo, nullptr);
}

// Before a profile is set, the option alone decides the mode; afterwards the profile does.
TEST(SourceCheck, TheConversionParameterFollowsTheProfileOrTheOptionSet) {
    CReuseMgr mgr;
    mgr.SetDoNotConvertCompliantFile(1);
    EXPECT_EQ(mgr.fnGetConvertParam(), AVC_MODE_KEEP_COMPLIANT);
    mgr.SetDoNotConvertCompliantFile(0);
    EXPECT_EQ(mgr.fnGetConvertParam(), AVC_MODE_CONVERT_ALL);
    // The option was last set to convert everything, so this result shows that the profile
    // replaces it.
    mgr.fnSetProfile(2, 1, AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX, 0);
    EXPECT_EQ(mgr.fnGetConvertParam(), AVC_MODE_KEEP_COMPLIANT);
    // The always-convert flag outweighs the one that keeps compliant files when both are set.
    mgr.fnSetProfile(2, 1, AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX | AVC_PROFILE_ALWAYS_VIDEO, 0);
    EXPECT_EQ(mgr.fnGetConvertParam(), AVC_MODE_CONVERT_ALL);
    EXPECT_EQ(mgr.fnGetProfileFlags(), (DWORD)(AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX | AVC_PROFILE_ALWAYS_VIDEO));
}

TEST(Units, MotionMenuFramesAndTheReadersFrameDuration) {
    // Rates are frames per second x 1000, lengths seconds.
    EXPECT_EQ(AvcMotionMenuFrames(15, 25000), 375u);
    // Parts of a frame are dropped, not rounded: 15 * 29.97 = 449.55 gives 449, and one second
    // below gives 29.
    EXPECT_EQ(AvcMotionMenuFrames(15, 29970), 449u);
    EXPECT_EQ(AvcMotionMenuFrames(0, 29970), 0u);
    EXPECT_EQ(AvcFrameAt(2.0, 25000), 50u);
    EXPECT_EQ(AvcFrameAt(1.0, 29970), 29u);
    struct {
        const char* source;
        DWORD num, den;
    } cases[] = {{"dvd-pal.mpg", 1, 25}, {"svcd-ntsc.mpg", 1001, 30000}};
    for (const auto& c : cases) {
        DWORD num = 0, den = 0;
        ASSERT_TRUE(CReuseMgr::fnGetFrameDuration(Source(c.source).c_str(), &num, &den)) << c.source;
        // Only the quotient is compared, so a reader may give the same duration as 1/25 or as
        // 2/50.
        EXPECT_EQ((double)num / den, (double)c.num / c.den) << c.source;
    }
    DWORD num = 7, den = 7;
    EXPECT_FALSE(CReuseMgr::fnGetFrameDuration(Source("notavideo.mpg").c_str(), &num, &den));
}

// Fixes the layout of the snapshot: fourteen 32-bit words from dwDiscFormat onwards, 14 * 4 = 56
// bytes.
TEST(SavedSettings, TheSnapshotIsFourteenWordsWithNothingElseSet) {
    SAVEDATA saved = {};
    saved.cbSize = SAVEDATA_SIZE;
    // Treats the settings as an array, which holds only while the fourteen fields stay next to
    // each other in this order. Distinct values from 100 to 113 would reveal a swapped or missing
    // one.
    DWORD* words = &saved.dwDiscFormat;
    for (int i = 0; i < 14; ++i) words[i] = 100 + i;
    saved.dwMenuFrameRate = 29970;  // not part of the snapshot
    // Filled with a pattern so that bytes 56 to 63 must be cleared by the call and cannot be zero
    // by chance.
    std::vector<BYTE> buffer(64, 0xCD);
    DWORD size = (DWORD)buffer.size();
    ASSERT_EQ(uVideoSetSettingsBufFromSaveData(&saved, buffer.data(), &size), 1);
    EXPECT_EQ(size, (DWORD)SAVEDATA_SNAPSHOT_SIZE);
    DWORD got[14];
    std::memcpy(got, buffer.data(), sizeof got);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(got[i], (DWORD)(100 + i));
    for (size_t i = 56; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << i;
    // The size is the buffer's on the way in and the snapshot's on the way out. With 40 bytes the
    // 56 do not fit, and the call returns 0.
    size = 40;
    EXPECT_EQ(uVideoSetSettingsBufFromSaveData(&saved, buffer.data(), &size), 0);
    EXPECT_EQ(uVideoSetSettingsBufFromSaveData(nullptr, buffer.data(), &size), 0);
}

TEST(SavedSettings, TheManagerUsesTheCallersBlockOrItsOwnCopy) {
    CReuseMgr mgr;
    EXPECT_EQ(mgr.GetSaveData(), nullptr);
    SAVEDATA saved = {};
    saved.cbSize = SAVEDATA_SIZE;
    saved.dwDiscFormat = 4;
    ASSERT_EQ(uVideoSetSaveDataFileInfo(&saved, Source("dvd-pal.mpg").c_str()), 1);
    mgr.SetSaveData(&saved);
    // The manager keeps the caller's pointer here and makes no copy, so the block must live as
    // long as the manager uses it.
    EXPECT_EQ(mgr.GetSaveData(), &saved);
    ASSERT_TRUE(mgr.fnCopySaveData(&saved));
    SAVEDATA* own = mgr.GetSaveData();
    // After copying, the manager answers with a block of its own, no longer tied to the caller's.
    ASSERT_NE(own, &saved);
    EXPECT_EQ(own->dwDiscFormat, 4u);
    // The file information stays the caller's, released once.
    EXPECT_EQ(own->pFileInfo, nullptr);
    uVideoFreeSaveDataFileInfo(&saved);
    EXPECT_FALSE(mgr.fnCopySaveData(nullptr));
}
