// The plug-in's texts in SNVWVCD_Res: every one its pages name, with the
// arguments it formats in, and the engine's texts at their ids + 30001.
#include <PluginTexts.h>
#include <SNVWVCD_Res_ids.h>
#include <gtest/gtest.h>

#include <string>

#include "PluginTestEnv.h"

namespace {

// The printf conversions of a text, in order ("%d%d%s").
std::string Conversions(const CString& text) {
    std::string found;
    // Stops one short of the end so that text[i + 1] exists; a lone percent sign as the last
    // character is not counted.
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '%') continue;
        // Both signs of "%%" are skipped, or the second would pass for the start of a conversion:
        // "50%% of %d" gives "%d".
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        // Only the character right after the sign is kept, so flags, widths and length prefixes
        // are not understood: "%5d" would be found as "%5". The expected strings below therefore
        // fit plain conversions alone.
        found += '%';
        found += text[i + 1];
    }
    return found;
}

TEST(PluginTexts, EveryTextIsThereWithItsArguments) {
    ASSERT_TRUE(snvtest::UsePluginTexts());
    const struct {
        UINT id;
        const char* arguments;
    } texts[] = {
        {4000, ""},   {4002, ""},     {4006, ""},     {4007, ""},   {4008, ""},  {4010, ""},   {4011, ""},
        {4012, ""},   {4013, ""},     {4017, "%d%d%s"}, {4018, "%d"}, {4020, ""}, {4021, ""},   {4023, ""},
        {4026, "%d"}, {4027, "%d%d"}, {4028, ""},     {4029, ""},   {4030, ""},  {4031, ""},   {4032, ""},
        {4037, ""},   {4038, ""},     {4039, "%s"},   {4042, ""},   {10018, "%s"}, {34002, ""}, {34003, ""},
        {34004, ""},  {34005, ""},
    };
    // A missing id ends the test at once, while an empty text or wrong conversions are noted and
    // the loop goes on to the next id.
    for (const auto& t : texts) {
        CString text;
        ASSERT_TRUE(LoadPluginText(t.id, text)) << t.id;
        EXPECT_FALSE(text.IsEmpty()) << t.id;
        EXPECT_EQ(Conversions(text), t.arguments) << t.id << ": " << (LPCSTR)text;
    }
    // The whole range is walked, so a gap between the first and last id fails here; each status
    // takes one string.
    for (UINT id = IDS_WVCD_DISC_STATUS_FIRST; id <= IDS_WVCD_DISC_STATUS_LAST; ++id) {
        CString text;
        ASSERT_TRUE(LoadPluginText(id, text)) << id;
        EXPECT_EQ(Conversions(text), "%s") << id;
    }
    EXPECT_STREQ(FormatPluginText(35934, "disc"), "Writing the disc");
    EXPECT_STREQ(FormatPluginText(4017, 2, 5, "Writing the disc"), "Step 2 of 5: Writing the disc");
    EXPECT_STREQ(FormatPluginText(4030), "SLIDESHOW") << "a default volume label of at most 32 characters";
    CString untouched = "kept";
    // A failed load must leave the caller's string as it was, which is why it starts out
    // non-empty.
    EXPECT_FALSE(LoadPluginText(4001, untouched)) << "an id without a text";
    EXPECT_STREQ(untouched, "kept");
}

TEST(PluginTexts, EveryEngineFailureAndBuilderStatusHasItsText) {
    ASSERT_TRUE(snvtest::UsePluginTexts());
    // These texts are shown without arguments, so a conversion in one of them would have nothing
    // to format.
    for (UINT id = IDS_WVCD_ENGINE_FIRST; id <= IDS_WVCD_ENGINE_LAST; ++id) {
        CString text;
        ASSERT_TRUE(LoadPluginText(id, text)) << id;
        EXPECT_EQ(Conversions(text), "") << id;
    }
    // The engine's own words, at low 16 bits + 30001.
    EXPECT_STREQ(FormatPluginText((0x800414B5 & 0xFFFF) + IDS_WVCD_ENGINE_TEXT_BASE),
                 "A video file is not an MPEG stream that this kind of disc takes as it is.");
    // 5002 + 30001 = 35003 still gives a general sentence, so a failure without words of its own
    // does not come out empty.
    EXPECT_STREQ(FormatPluginText(5002 + IDS_WVCD_ENGINE_TEXT_BASE), "The recording engine reported an error.")
        << "an id the engine has no text for";
    // Builder statuses go through the same offset as failures: 5902 is looked up at 35903.
    for (UINT status : {5902, 5908, 5944, 5946, 5949}) {
        CString text;
        EXPECT_TRUE(LoadPluginText(status + IDS_WVCD_ENGINE_TEXT_BASE, text)) << status;
    }
    EXPECT_STREQ(FormatPluginText(5949 + IDS_WVCD_ENGINE_TEXT_BASE), "Building the DVD folder");
}

}  // namespace
