// Sink logs: the pieces a client's sink receives, in order.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Banner.h"
#include "LogClient.h"

using tracelog_test::RecordingSink;
using tracelog_test::Ref;

namespace {

class SinkLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, tracelog_test::createFactory(factory)); }

    Ref<ILogFactory> factory;
    // A member of the fixture, so it outlives the logs, which are locals of the tests and still
    // call it while they are destroyed.
    RecordingSink sink;
};

TEST_F(SinkLogTest, RecordArrivesPieceByPiece) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, factory->CreateSinkLog(log.out(), &sink, FALSE, TRUE, TRUE, FALSE));
    EXPECT_EQ(S_OK, log->WriteLine(1, "Start", TRUE, TRUE));
    EXPECT_EQ(S_OK, log->Write(0, "more\n", TRUE, FALSE));
    EXPECT_EQ(S_OK, log->Printf(0, TRUE, FALSE, "n=%d", 7));

    // One Reset on creation, five pieces for the first record, one for the second and three for
    // the third. An ASSERT, because the lines below index into the list.
    ASSERT_EQ(10u, sink.calls.size());
    EXPECT_EQ("Reset", sink.calls[0]);
    EXPECT_EQ("Output(0001:|0)", sink.calls[1]);
    // After a number, the separating tab arrives in the same piece as the stamp.
    EXPECT_TRUE(std::regex_match(
        sink.calls[2],
        std::regex(R"(Output\(\t\[\d{4}/\d\d/\d\d\]\[\d\d:\d\d:\d\d\.[ \d]\d\]\|0\))")))
        << sink.calls[2];
    // One of these two tabs separates the stamp from the text, the other is the indent of 1.
    EXPECT_EQ("Output(\t|0)", sink.calls[3]);
    EXPECT_EQ("Output(\t|0)", sink.calls[4]);
    EXPECT_EQ("Output(Start|1)", sink.calls[5]);
    // Text that ends in a line break gets no number even when one is asked for, and the next
    // record is 0002.
    EXPECT_EQ("Output(more\n|0)", sink.calls[6]);
    EXPECT_EQ("Output(0002:|0)", sink.calls[7]);
    EXPECT_EQ("Output(\t|0)", sink.calls[8]);
    EXPECT_EQ("Output(n=7|1)", sink.calls[9]);
}

TEST_F(SinkLogTest, AppendSkipsResetAndTheSinkIsHeldUntilDestruction) {
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, factory->CreateSinkLog(log.out(), &sink, TRUE, FALSE, FALSE, FALSE));
    EXPECT_TRUE(sink.calls.empty());
    // The count starts at 0, so the log has taken exactly one reference.
    EXPECT_EQ(1, sink.refs);

    // Close finishes the sink but keeps it, so the log goes on writing.
    EXPECT_EQ(S_OK, log->Close());
    EXPECT_EQ(S_OK, log->WriteLine(0, "after", TRUE, TRUE));
    EXPECT_EQ(1, sink.refs);
    log.reset();
    EXPECT_EQ(0, sink.refs);
    // Finish arrives twice, once from Close and once from destruction, so a sink has to bear
    // repeated calls.
    EXPECT_EQ((std::vector<std::string>{"Finish(0,0)", "Output(after|1)", "Finish(0,0)"}),
              sink.calls);
}

TEST_F(SinkLogTest, ErrorsAndTheSinksOwnResult) {
    ILogFile* none = reinterpret_cast<ILogFile*>(1);
    EXPECT_EQ(E_INVALIDARG, factory->CreateSinkLog(&none, nullptr, FALSE, TRUE, TRUE, TRUE));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(E_POINTER, factory->CreateSinkLog(nullptr, &sink, FALSE, TRUE, TRUE, TRUE));
    EXPECT_TRUE(sink.calls.empty());
    // A failed creation must leave no reference behind on the sink.
    EXPECT_EQ(0, sink.refs);

    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, factory->CreateSinkLog(log.out(), &sink, TRUE, TRUE, FALSE, FALSE));
    // Null raw text gives E_INVALIDARG here, where a file log answers E_FAIL. Null records give
    // E_FAIL in both.
    EXPECT_EQ(E_INVALIDARG, log->WriteRaw(nullptr, TRUE));
    EXPECT_EQ(E_FAIL, log->WriteLine(0, nullptr, TRUE, TRUE));
    EXPECT_EQ(E_FAIL, log->Write(0, nullptr, TRUE, TRUE));
    EXPECT_TRUE(sink.calls.empty());

    // WriteRaw reports what the sink says; a record does not.
    sink.outputResult = E_ACCESSDENIED;
    EXPECT_EQ(E_ACCESSDENIED, log->WriteRaw("x", TRUE));
    // The sink still refuses at this point, yet the record reports success. It is numbered 0001
    // because the null records above used up no number.
    EXPECT_EQ(S_OK, log->WriteLine(0, "y", TRUE, FALSE));
    EXPECT_EQ("x\r\n0001:\ty\r\n", sink.text());

    Ref<IUnknown> first, second;
    EXPECT_EQ(S_OK, log->QueryInterface(IID_ILogFile, first.outVoid()));
    EXPECT_EQ(S_OK, log->QueryInterface(IID_ILogFile2, second.outVoid()));
    EXPECT_EQ(first.get(), second.get());
}

TEST_F(SinkLogTest, BannerGoesToTheSinkAsPieces) {
    Ref<ILogFile> log;
    // With append on there is no Reset, so the banner pieces are the first calls the sink sees.
    ASSERT_EQ(S_OK, factory->CreateSinkLog(log.out(), &sink, TRUE, FALSE, FALSE, TRUE));
    tracelog::VersionRecord version;
    ASSERT_TRUE(tracelog::readVersion(version));
    std::vector<std::string> expected;
    for (const tracelog::BannerPiece& piece : tracelog::bannerPieces(version))
        expected.push_back("Output(" + piece.text + "|" + (piece.lineEnd ? "1" : "0") + ")");
    ASSERT_FALSE(expected.empty());
    // Compares the calls one by one, so the way the banner is cut into pieces counts and not just
    // the joined text.
    EXPECT_EQ(expected, sink.calls);
}

}  // namespace
