// The command line mapped to the start project and recorder, and the
// splash switch.
#include "KVSCommandLineInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string.h>
#include <vector>

namespace {

// One word as the command line parser receives it: flag tells a switch from plain text, and the
// text comes without its switch character.
struct Word {
    const char* text;
    bool flag;
};

// The words to parse, then the values expected in the parsed info (type to n3), then those
// expected in the application once it has been applied (family to preset).
struct Case {
    std::vector<Word> words;
    int type;
    BOOL hide;
    int numberCount;
    int n1, n2, n3;
    int family, kind;
    BOOL existing;
    BOOL skip;
    int preset;
};

// Feeds the words one by one in order and marks the final one as last, in the form ParseParam
// expects.
void parse(CKVSCommandLineInfo& info, const std::vector<Word>& words)
{
    for (size_t i = 0; i < words.size(); ++i)
        info.ParseParam(words[i].text, words[i].flag, i + 1 == words.size());
}

}  // namespace

TEST(CommandLine, FlagsNumbersAndStartProject)
{
    const Case cases[] = {
        {{{"dc", true}}, 0, FALSE, 0, 0, 0, 0, 1, 0, FALSE, TRUE, 1},
        {{{"DD", true}}, 1, FALSE, 0, 0, 0, 0, 1, 1, FALSE, TRUE, 1},
        {{{"mc", true}}, 2, FALSE, 0, 0, 0, 0, 2, 0, FALSE, TRUE, 1},
        {{{"md", true}}, 3, FALSE, 0, 0, 0, 0, 2, 1, FALSE, TRUE, 1},
        {{{"ac", true}}, 4, FALSE, 0, 0, 0, 0, 3, 0, FALSE, TRUE, 1},
        {{{"ad", true}}, 5, FALSE, 0, 0, 0, 0, 3, 1, FALSE, TRUE, 1},
        {{{"AdVd", true}}, 6, FALSE, 0, 0, 0, 0, 3, 2, FALSE, TRUE, 1},
        {{{"de", true}}, 7, FALSE, 0, 0, 0, 0, 1, 0, TRUE, TRUE, 1},
        {{{"me", true}}, 8, FALSE, 0, 0, 0, 0, 2, 0, TRUE, TRUE, 1},
        {{{"hide", true}}, 10, TRUE, 0, 0, 0, 0, 1, 0, FALSE, TRUE, 1},
        // A later flag replaces an earlier one.
        {{{"dc", true}, {"ad", true}}, 5, FALSE, 0, 0, 0, 0, 3, 1, FALSE, TRUE, 1},
        // Numbers before the first flag are ignored, a fourth too; leading digits count.
        {{{"7", false}, {"dd", true}, {"1", false}, {"2", false}}, 1, FALSE, 2, 1, 2, 0, 1, 1, FALSE, TRUE, 1},
        {{{"md", true}, {"12abc", false}, {"x", false}, {"3", false}, {"4", false}}, 3, FALSE, 3, 12, 0, 3, 2, 1, FALSE,
         TRUE, 1},
        // A file name alone, or an unknown flag: the chooser decides.
        {{{"C:\\disc\\project.txt", false}}, -1, FALSE, 0, 0, 0, 0, 0, 0, FALSE, FALSE, 0},
        {{{"zz", true}, {"5", false}}, -1, FALSE, 0, 0, 0, 0, 0, 0, FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0].text);
        CKVSCommandLineInfo info;
        parse(info, c.words);
        EXPECT_EQ(c.type, info.m_nType);
        EXPECT_EQ(c.hide, info.m_bHide);
        EXPECT_EQ(c.numberCount, info.m_nNumberCount);
        // Start at -1, a value no case expects. A word without leading digits still takes its
        // place as 0: "12abc", "x", "3" give 12, 0, 3, and the "4" is dropped.
        int n1 = -1, n2 = -1, n3 = -1;
        // GetNumbers reports whether there are any numbers at all; with none, the three values are
        // not compared.
        EXPECT_EQ(c.numberCount > 0, info.GetNumbers(&n1, &n2, &n3) != FALSE);
        if (c.numberCount > 0) {
            EXPECT_EQ(c.n1, n1);
            EXPECT_EQ(c.n2, n2);
            EXPECT_EQ(c.n3, n3);
        }

        pyrelle_test::AppFixture fx;
        // A recorder is chosen beforehand, so the check at the end can tell a cleared selection
        // from an untouched one.
        fx.app.m_nRecorder = 'E';
        ASSERT_TRUE(fx.app.ApplyCommandLine(&info));
        EXPECT_EQ(c.family, fx.app.m_nProjectFamily);
        EXPECT_EQ(c.kind, fx.app.m_nDiscKind);
        EXPECT_EQ(c.existing, fx.app.m_bExistingDisc);
        EXPECT_EQ(c.skip, fx.app.m_bSkipChooser);
        EXPECT_EQ(c.preset, fx.app.m_nPresetStart);
        // Numbers name the recorder by address; none matches here, so no
        // recorder is selected; without numbers the recorder stays.
        EXPECT_EQ(c.numberCount > 0 ? 0 : 'E', fx.app.m_nRecorder);
    }
}

TEST(CommandLine, UnknownTypeEndsStartUp)
{
    // Type 9 is set directly, since none of the flags tested above leads to it. Applying it must
    // return false and leave the preset start at 0.
    CKVSCommandLineInfo info;
    info.m_nType = 9;
    pyrelle_test::AppFixture fx;
    EXPECT_FALSE(fx.app.ApplyCommandLine(&info));
    EXPECT_EQ(0, fx.app.m_nPresetStart);
}

TEST(CommandLine, SplashSwitch)
{
    // Only the two characters of the switch are cut out: "/N dd" keeps its blank and gives " dd",
    // and "a/nb" closes up to "ab". The dash form "-n" does not count, and "-x/n" stays whole.
    struct {
        const char* line;
        BOOL suppressed;
        const char* rest;
    } cases[] = {
        {"/n", TRUE, ""},
        {"/N dd", TRUE, " dd"},
        {"-n", FALSE, "-n"},
        {"a/nb", TRUE, "ab"},
        {"/p /n", TRUE, "/p "},
        {"/nx", TRUE, "x"},
        {"-x/n", FALSE, "-x/n"},
        {"", FALSE, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        char line[64];
        // ScanSplashSwitch shortens the text in place, so it needs a writable copy and not the
        // literal.
        strcpy(line, c.line);
        EXPECT_EQ(c.suppressed, CKVSApp::ScanSplashSwitch(line));
        EXPECT_STREQ(c.rest, line);
    }
}
