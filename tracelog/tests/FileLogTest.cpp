// File logs through the registered class, as a client uses them.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Banner.h"
#include "LogClient.h"
#include "testkit/TempDir.h"

using tracelog_test::Ref;

namespace {

// The fraction's first place may hold a digit or a space, so both ".42" and ". 7" match.
const char kStamp[] = R"(\[\d{4}/\d\d/\d\d\]\[\d\d:\d\d:\d\d\.[ \d]\d\])";

class FileLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, tracelog_test::createFactory(factory)); }

    // Opens a log on the fixture's path. The banner defaults to off, so in most tests the first
    // record is the first thing in the file. out() releases whatever the Ref held before, so the
    // previous log goes before the new one is created.
    HRESULT open(Ref<ILogFile>& log, BOOL append, BOOL numbering, BOOL stamping,
                 BOOL banner = FALSE) {
        return factory->CreateFileLog(log.out(), path.c_str(), append, numbering, stamping,
                                      banner);
    }
    // Reads the file from disk. Where a test has created a log, it closes or releases it before
    // calling this.
    std::string content() const { return testkit::readFile(path); }

    Ref<ILogFactory> factory;
    testkit::TempDir dir;
    // Must stay below dir: members are initialised in declaration order, and this initialiser
    // calls dir.
    std::string path = dir.file("trace.log");
};

TEST_F(FileLogTest, RecordLayoutFollowsSwitchesRequestsAndIndent) {
    struct Case {
        // The first two are switches fixed when the log is created, the last two are requests made
        // with each record. A number or stamp appears only when its switch and its request are
        // both TRUE.
        BOOL numbering, stamping, numbered, stamped;
        // Adds one tab per level to the tab that already follows a number or stamp. A negative
        // indent takes that tab away and stops at none: with a number, 2 gives three tabs, 0 gives
        // one and -1 gives none. The cap of 64 applies to the indent alone, which is why the
        // numbered case expects 65.
        int indent;
        std::string expected;  // a regular expression; "S" stands for the stamp
    } cases[] = {
        {TRUE, TRUE, TRUE, TRUE, 0, "0001:\tS\tStart\r\n"},
        {FALSE, TRUE, TRUE, TRUE, 0, "S\tStart\r\n"},
        {TRUE, FALSE, TRUE, TRUE, 0, "0001:\tStart\r\n"},
        {FALSE, FALSE, TRUE, TRUE, 0, "Start\r\n"},
        {TRUE, TRUE, FALSE, FALSE, 0, "Start\r\n"},
        {TRUE, TRUE, FALSE, TRUE, 1, "S\t\tStart\r\n"},
        {FALSE, FALSE, FALSE, FALSE, 2, "\t\tStart\r\n"},
        {TRUE, FALSE, TRUE, FALSE, 2, "0001:\t\t\tStart\r\n"},
        {FALSE, FALSE, FALSE, FALSE, -1, "Start\r\n"},
        {TRUE, FALSE, TRUE, FALSE, -1, "0001:Start\r\n"},
        {FALSE, TRUE, FALSE, TRUE, -3, "SStart\r\n"},
        // Deeper than any log nests: held at 64 tabs.
        {FALSE, FALSE, FALSE, FALSE, 100000000, "\t{64}Start\r\n"},
        {TRUE, FALSE, TRUE, FALSE, 0x7FFFFFFF, "0001:\t{65}Start\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Ref<ILogFile> log;
        // Opening without append empties the file, so no case sees the output of the one before,
        // and each new log numbers from 0001 again.
        ASSERT_EQ(S_OK, open(log, FALSE, c.numbering, c.stamping));
        EXPECT_EQ(S_OK, log->WriteLine(c.indent, "Start", c.numbered, c.stamped));
        log.reset();
        // The lookahead spares the S of "Start". In "SStart" only the first S becomes the stamp
        // pattern, because the second is followed by "tart". The replacement text must hold no
        // dollar sign, which regex_replace would treat as a reference.
        std::string pattern = std::regex_replace(c.expected, std::regex("S(?!tart)"), kStamp);
        EXPECT_TRUE(std::regex_match(content(), std::regex(pattern))) << content();
    }
}

TEST_F(FileLogTest, UnnumberedLineRestartsNumberingButUnnumberedWriteDoesNot) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, open(log, FALSE, TRUE, FALSE));
    log->WriteLine(0, "a", TRUE, FALSE);
    log->WriteLine(0, "b", TRUE, FALSE);
    // This line carries no number and sets the count back, so "c" becomes 0001 again.
    log->WriteLine(0, "plain", FALSE, FALSE);
    log->WriteLine(0, "c", TRUE, FALSE);
    // Write adds no line end and, unnumbered, leaves the count alone. The next record therefore
    // continues the same line as "part 0002:".
    log->Write(0, "part ", FALSE, FALSE);
    log->WriteLine(0, "d", TRUE, FALSE);
    // A text ending in a line break carries no number; an empty one does.
    log->Write(0, "lf\n", TRUE, FALSE);
    log->Write(0, "cr\r", TRUE, FALSE);
    // The two texts before this one used up no number, so the empty text takes 0003 and writes
    // just the number and its tab. "tail" then follows as 0004 on the same line.
    log->Write(0, "", TRUE, FALSE);
    log->Write(0, "tail", TRUE, FALSE);
    log.reset();
    EXPECT_EQ("0001:\ta\r\n0002:\tb\r\nplain\r\n0001:\tc\r\npart 0002:\td\r\n"
              "lf\ncr\r0003:\t0004:\ttail",
              content());
}

TEST_F(FileLogTest, TenThousandthNumberWidens) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, open(log, FALSE, TRUE, FALSE));
    for (int i = 0; i < 10000; ++i) log->WriteLine(0, "x", TRUE, FALSE);
    log.reset();
    std::string text = content();
    // Four digits are a minimum width, not a limit. The last two records take 9 and 10 characters
    // with their line ends, hence 19.
    EXPECT_EQ("9999:\tx\r\n10000:\tx\r\n", text.substr(text.size() - 19));
}

TEST_F(FileLogTest, AppendKeepsContentAndOverwriteEmptiesIt) {
    for (BOOL append : {TRUE, FALSE}) {
        testkit::TempDir own;
        // Points the fixture's path at this round's own folder, so that open() and content() both
        // use the prepared file.
        path = own.writeFile("old.log", "old\r\n");
        Ref<ILogFile> log;
        ASSERT_EQ(S_OK, open(log, append, TRUE, FALSE));
        log->WriteLine(0, "new", TRUE, FALSE);
        log.reset();
        // The count belongs to the log object and not to the file: a record appended after old
        // content still starts at 0001.
        EXPECT_EQ(append ? "old\r\n0001:\tnew\r\n" : "0001:\tnew\r\n", content());
    }
}

TEST_F(FileLogTest, RawTextAndPrintf) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, open(log, FALSE, TRUE, FALSE));
    EXPECT_EQ(S_OK, log->WriteRaw("raw", FALSE));
    // Raw text gets no number although numbering is on, and uses none up: the Printf below is
    // still 0001. The flag asks for the line end, so the two calls make one line.
    EXPECT_EQ(S_OK, log->WriteRaw(" text", TRUE));
    // The arguments before the format are indent, numbered and stamped. Indent 1 and the number's
    // own tab give the two tabs expected below, and Printf ends the line itself.
    EXPECT_EQ(S_OK, log->Printf(1, TRUE, FALSE, "%s=%d", "count", 42));
    // Longer text is cut at 1023 characters.
    std::string longText(3000, 'y');
    // Cutting the text is not reported: the result is still S_OK and the line end still follows
    // the 1023 characters.
    EXPECT_EQ(S_OK, log->Printf(0, FALSE, FALSE, "%s", longText.c_str()));
    log.reset();
    EXPECT_EQ("raw text\r\n0001:\t\tcount=42\r\n" + std::string(1023, 'y') + "\r\n", content());
}

TEST_F(FileLogTest, ClosedLogRefusesWrites) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, open(log, FALSE, TRUE, TRUE));
    log->WriteLine(0, "kept", FALSE, FALSE);
    EXPECT_EQ(S_OK, log->Close());
    // Closing a second time is allowed and reports success.
    EXPECT_EQ(S_OK, log->Close());
    EXPECT_EQ(E_FAIL, log->WriteLine(0, "lost", TRUE, TRUE));
    EXPECT_EQ(E_FAIL, log->Write(0, "lost", TRUE, TRUE));
    EXPECT_EQ(E_FAIL, log->WriteRaw("lost", TRUE));
    // Printf does not pass the failure on. It returns S_OK on a closed log, though nothing reaches
    // the file.
    EXPECT_EQ(S_OK, log->Printf(0, TRUE, TRUE, "lost %d", 1));
    EXPECT_EQ("kept\r\n", content());
}

TEST_F(FileLogTest, NullTextWritesNothing) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, open(log, FALSE, TRUE, TRUE));
    EXPECT_EQ(E_FAIL, log->WriteLine(0, nullptr, TRUE, TRUE));
    EXPECT_EQ(E_FAIL, log->Write(0, nullptr, TRUE, TRUE));
    EXPECT_EQ(E_FAIL, log->WriteRaw(nullptr, TRUE));
    // The refused calls wrote no prefix and used up no number, so this record is 0001.
    log->WriteLine(0, "first", TRUE, FALSE);
    log.reset();
    EXPECT_EQ("0001:\tfirst\r\n", content());
}

TEST_F(FileLogTest, PathThatCannotBeOpenedFails) {
    const std::string missingFolder = dir.file("no such folder\\x.log");
    const std::string folder = dir.makeDir("sub");
    // The cast gives every element the same type; with a bare nullptr the list would not compile.
    for (const char* bad : {missingFolder.c_str(), folder.c_str(), "", (const char*)nullptr}) {
        // A junk value shows that the creator itself sets the pointer to null on failure. A plain
        // pointer is used because a Ref would call Release on the junk.
        ILogFile* log = reinterpret_cast<ILogFile*>(1);
        EXPECT_EQ(E_FAIL, factory->CreateFileLog(&log, bad, FALSE, TRUE, TRUE, TRUE));
        EXPECT_EQ(nullptr, log);
        log = reinterpret_cast<ILogFile*>(1);
        EXPECT_EQ(E_FAIL, factory->CreateFileLog2(&log, bad, TRUE, TRUE, TRUE, TRUE));
        EXPECT_EQ(nullptr, log);
    }
    EXPECT_FALSE(testkit::fileExists(missingFolder));
}

TEST_F(FileLogTest, NullOutPointerLeavesTheFileAlone) {
    dir.writeFile("trace.log", "old\r\n");
    // Append is FALSE, so merely opening the file would empty it. The out pointer has to be
    // checked before the file is touched.
    EXPECT_EQ(E_POINTER, factory->CreateFileLog(nullptr, path.c_str(), FALSE, TRUE, TRUE, TRUE));
    EXPECT_EQ(E_POINTER, factory->CreateFileLog2(nullptr, path.c_str(), FALSE, TRUE, TRUE, TRUE));
    EXPECT_EQ("old\r\n", content());
}

TEST_F(FileLogTest, BothCreatorsHandOutALogWithBothIds) {
    Ref<ILogFile> first, second;
    ASSERT_EQ(S_OK, factory->CreateFileLog(first.out(), path.c_str(), FALSE, FALSE, FALSE, FALSE));
    ASSERT_EQ(S_OK, factory->CreateFileLog2(second.out(), dir.file("2.log").c_str(), FALSE, FALSE,
                                            FALSE, FALSE));
    for (ILogFile* log : {first.get(), second.get()}) {
        // The caller holds the only reference.
        EXPECT_EQ(2u, log->AddRef());
        EXPECT_EQ(1u, log->Release());
        Ref<IUnknown> a, b, unknown, none;
        EXPECT_EQ(S_OK, log->QueryInterface(IID_ILogFile, a.outVoid()));
        EXPECT_EQ(S_OK, log->QueryInterface(IID_ILogFile2, b.outVoid()));
        EXPECT_EQ(S_OK, log->QueryInterface(IID_IUnknown, unknown.outVoid()));
        // Both ids must give the same pointer as the log itself, not a separate object or a second
        // base.
        EXPECT_EQ(static_cast<IUnknown*>(log), a.get());
        EXPECT_EQ(a.get(), b.get());
        EXPECT_EQ(E_NOINTERFACE, log->QueryInterface(IID_ILogFactory, none.outVoid()));
        EXPECT_EQ(E_NOINTERFACE, log->QueryInterface(IID_IDispatch, none.outVoid()));
    }
    ILogFile* raw = first.get();
    // Two references now exist. reset() gives one back, so the final Release must return 0; any
    // other value would mean that one had leaked in the queries above.
    raw->AddRef();
    first.reset();
    EXPECT_EQ(0u, raw->Release());
}

TEST_F(FileLogTest, BannerPrecedesTheFirstRecord) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, open(log, FALSE, TRUE, FALSE, TRUE));
    log->WriteLine(0, "first", TRUE, FALSE);
    log.reset();

    tracelog::VersionRecord version;
    ASSERT_TRUE(tracelog::readVersion(version));
    std::string banner;
    // Builds the expected text from the banner functions themselves, so the version and system
    // details need not be written into the test.
    for (const tracelog::BannerPiece& piece : tracelog::bannerPieces(version))
        banner += piece.text + (piece.lineEnd ? "\r\n" : "");
    ASSERT_EQ(VER_PLATFORM_WIN32_NT, version.info.dwPlatformId);
    // The build line ends with its own line feed and the line end.
    EXPECT_TRUE(std::regex_search(banner, std::regex(R"(\(Build \d+\)\n\r\n$)"))) << banner;
    // The banner takes no number even with numbering on: the first record after it is 0001.
    EXPECT_EQ(banner + "0001:\tfirst\r\n", content());
}

}  // namespace
