// The erase and format workers on virtual recorders: quick and full blanks,
// formats, cancel midway, faults, and the erase the disc checks offer.
#include "DataDiscWorld.h"

#include "DiscReadyChecks.h"
#include "EraseWorkers.h"
#include "progress_ids.h"

#include <engine/EngineInterfaces.h>

using namespace datadisc;

namespace {


// Both helpers run a worker on recorder E and hand back two outcomes: the return value is what
// RunJob received from the job, and stored is what the worker left in the request. The tests
// compare both, since a caller may rely on either.
class EraseFormatTest : public DataDiscWorld {
protected:
    HRESULT Blank(DWORD mode, HRESULT* stored, BOOL cancellable = FALSE) {
        ERASE_REQUEST request = {};
        request.cbSize = sizeof request;
        request.dwMode = mode;
        request.nDrive = 'E';
        // A value none of the tests expects. If it comes back in stored, the worker never wrote
        // its result.
        request.hrResult = (HRESULT)0x12345678;
        const HRESULT sent = RunJob(&gfnBlankDiscThreadProc, &request, cancellable);
        *stored = request.hrResult;
        return sent;
    }
    // Works like Blank, with a kind and options in place of the mode.
    HRESULT Format(DWORD kind, DWORD options, HRESULT* stored, BOOL cancellable = FALSE) {
        FORMAT_REQUEST request = {};
        request.cbSize = sizeof request;
        request.dwKind = kind;
        request.dwOptions = options;
        request.nDrive = 'E';
        request.hrResult = (HRESULT)0x12345678;
        const HRESULT sent = RunJob(&gfnFormatDiscThreadProc, &request, cancellable);
        *stored = request.hrResult;
        return sent;
    }
};

TEST_F(EraseFormatTest, RewritableDiscsAreBlankedAndFormatted) {
    struct Case {
        const char* name;
        const char* medium;
        BOOL format;
        DWORD modeOrKind;
        // Searched for in the call log. The CD-RW row with format set expects Erase here, as the
        // format worker blanks such a disc and leaves it unformatted.
        const char* operation;  // as the call log names it, with its detail
        const char* state;
        const char* formatted;
    } const cases[] = {
        {"CD-RW quick", "CD-RW", FALSE, 0, "Erase", "blank", "0"},
        {"CD-RW full", "CD-RW", FALSE, ENGINE_ERASE_FULL, "Erase", "blank", "0"},
        {"DVD-RW quick", "DVD-RW", FALSE, 0 | 0x2, "Erase", "blank", "0"},
        {"DVD-RW full", "DVD-RW", FALSE, ENGINE_ERASE_FULL, "Erase", "blank", "0"},
        {"CD-RW through the format command", "CD-RW", TRUE, 0, "Erase", "blank", "0"},
        {"DVD+RW format", "DVD+RW", TRUE, 0x20000, "Format", "appendable", "1"},
        {"DVD-RW format", "DVD-RW", TRUE, 0x30000, "Format", "appendable", "1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, World({Writer(c.medium, "appendable", "iso9660")})) << c.name;
        // Gives the disc old data, so that a blank has something to remove.
        CurrentWorld().writeContent('E', std::string(4096, 'x'));
        HRESULT stored = E_FAIL;
        const HRESULT sent = c.format ? Format(c.modeOrKind, 0, &stored) : Blank(c.modeOrKind, &stored);
        EXPECT_EQ(S_OK, sent) << c.name;
        EXPECT_EQ(S_OK, stored) << c.name;
        EXPECT_EQ(c.state, Key('E', "State")) << c.name;
        // The key may be missing on a disc that was never formatted, which counts as 0.
        EXPECT_EQ(c.formatted, Key('E', "Formatted").empty() ? "0" : Key('E', "Formatted")) << c.name;
        EXPECT_NE(std::string::npos, CurrentWorld().logText().find(c.operation)) << c.name;
        // Checked for blanks only; for a format the table looks at the state, the formatted mark
        // and the log.
        if (!c.format) {
            EXPECT_FALSE(testkit::fileExists(ContentPath('E'))) << c.name << ": old data left";
        }
        EXPECT_TRUE(ui.prompts().empty()) << c.name;
    }
}

TEST_F(EraseFormatTest, CancelMidwayLeavesTheDiscAsItWas) {
    // Runs the erase worker first and the format worker second, through the same steps.
    for (BOOL format : {FALSE, TRUE}) {
        // Slow enough to be cancelled by hand: the world's clock at 1/50.
        ::SetEnvironmentVariableA("TXENGINE_TIMESCALE", "0.02");
        ASSERT_EQ(S_OK, World({Writer(format ? "DVD+RW" : "CD-RW", "appendable", "iso9660")}));
        CurrentWorld().writeContent('E', std::string(4096, 'x'));
        // Has to be set before the job starts. It is put back to 0 after the run so that the next
        // job is not cancelled.
        window().cancelAt = 30;
        HRESULT stored = S_OK;
        const HRESULT sent = format ? Format(0x20000, 0, &stored, TRUE) : Blank(0, &stored, TRUE);
        window().cancelAt = 0;
        ::SetEnvironmentVariableA("TXENGINE_TIMESCALE", nullptr);
        EXPECT_EQ(E_ABORT, sent) << format;
        EXPECT_EQ(E_ABORT, stored) << format;
        // At least 30 shows that the job was under way when it was cancelled, and less than 100
        // that it did not run to its end.
        EXPECT_GE(window().highestPercent, 30) << format;
        EXPECT_LT(window().highestPercent, 100) << format;
        EXPECT_EQ("appendable", Key('E', "State")) << format;
        // The contents are compared byte for byte, because an unchanged state alone would not show
        // that the data survived.
        EXPECT_EQ(std::string(4096, 'x'), ContentBytes('E')) << format;
    }
}

TEST_F(EraseFormatTest, FaultsEndWithTheirResult) {
    // The same code as in the fault rows of the table. A fault of the recorder comes back as it
    // is, while a refusal by the readiness check ends with S_FALSE.
    const HRESULT kFault = (HRESULT)0x8004146E;
    struct Case {
        const char* name;
        const char* medium;
        BOOL format;
        const char* key;
        const char* value;
        testkit::FaultSetup fault;
        HRESULT result;
        UINT prompt;  // the message the readiness check shows
    } const cases[] = {
        {"held by another program", "CD-RW", FALSE, "Busy", "1", {}, S_FALSE, IDS_RECORDER_BUSY},
        {"no disc", "CD-RW", FALSE, "Medium", "none", {}, S_FALSE, IDS_INSERT_DISC},
        {"write-once disc", "CD-RW", FALSE, "Medium", "CD-R", {}, S_FALSE, IDS_WRONG_DISC},
        {"removed", "CD-RW", FALSE, "Present", "0", {}, S_FALSE, kAnyMessage},
        {"erase error at 50", "CD-RW", FALSE, nullptr, nullptr, {"Erase", 'E', 0x8004146EUL, 50, 1}, kFault, 0},
        {"format held", "DVD+RW", TRUE, "Busy", "1", {}, S_FALSE, IDS_RECORDER_BUSY},
        {"format error at 99", "DVD+RW", TRUE, nullptr, nullptr, {"Format", 'E', 0x8004146EUL, 99, 1}, kFault, 0},
        {"finish error", "DVD-RW", TRUE, nullptr, nullptr, {"Finish", 'E', 0x8004146EUL, 0, 1}, kFault, 0},
    };
    // Cancel ends the questions of the readiness check. With OK it could go on asking, as the disc
    // or the busy mark does not change by itself.
    ui.setDefaultAnswer(IDCANCEL);
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, World({Writer(c.medium, "appendable", "iso9660")}));
        if (c.key) CurrentWorld().setKey('E', c.key, c.value);
        // An empty operation name means that the row has no fault.
        if (!c.fault.operation.empty()) CurrentWorld().addFault(c.fault);
        HRESULT stored = S_OK;
        const size_t shown = ui.prompts().size();
        const HRESULT sent = c.format ? Format(0x20000, 0, &stored) : Blank(0, &stored);
        EXPECT_EQ(c.result, sent) << c.name;
        EXPECT_EQ(c.result, stored) << c.name << ": the request holds the outcome";
        if (c.prompt) {
            // At least one new prompt must exist before the list is indexed with the old count.
            // Further prompts are allowed, and just the first new one is compared.
            ASSERT_LT(shown, ui.prompts().size()) << c.name;
            if (c.prompt != kAnyMessage) {
                EXPECT_EQ(c.prompt, ui.prompts()[shown].promptId) << c.name;
            }
        }
        // Rows that change a key are left out, and so is the finish error, whose fault comes from
        // Finish and not from the erase or format itself. An erase failing at 50 or a format
        // failing at 99 leaves the disc as it was.
        if (!c.key && std::string(c.name) != "finish error") {
            EXPECT_EQ("appendable", Key('E', "State")) << c.name;
            EXPECT_EQ("iso9660", Key('E', "FileSystem")) << c.name;
        }
    }
}

TEST_F(EraseFormatTest, NestedBlankLeavesTheProgressWindowToItsCaller) {
    ASSERT_EQ(S_OK, World({Writer("CD-RW", "appendable", "iso9660")}));
    ERASE_REQUEST request = {};
    request.cbSize = sizeof request;
    // Type 3 marks an erase started by another job. The Blank helper leaves this field at 0 and
    // gets a result from RunJob.
    request.nType = 3;
    request.nDrive = 'E';
    // No result reaches the window, so the caller's job can go on using it. The request is then
    // the one place that holds the outcome.
    EXPECT_EQ(kNoResult, RunJob(&gfnBlankDiscThreadProc, &request));
    EXPECT_EQ(S_OK, request.hrResult);
    EXPECT_EQ("blank", Key('E', "State"));
}

TEST_F(EraseFormatTest, DiscCheckOffersTheEraseAndBlanks) {
    // A closed DVD+RW holding data cannot be written as it is: the check
    // offers to erase it, and says yes only once the erase worked.
    ASSERT_EQ(S_OK, World({Writer("DVD+RW", "closed", "iso9660")}));
    // This fault strikes once: the first check fails on it and leaves the disc closed, and the
    // second erases the disc without adding or removing anything here.
    CurrentWorld().addFault({"Erase", 'E', 0x8004146EUL, 40, 1});
    EXPECT_FALSE(gfnCheckWritableDisc('E', TRUE, TRUE));
    EXPECT_EQ("closed", Key('E', "State"));
    EXPECT_TRUE(gfnCheckWritableDisc('E', TRUE, TRUE));
    EXPECT_EQ("blank", Key('E', "State"));
    for (const auto& p : ui.prompts()) EXPECT_EQ((UINT)IDS_ERASE_REWRITABLE, p.promptId);
    // One question for each of the two checks; a failed erase is not offered again within the same
    // call.
    EXPECT_EQ(2u, ui.prompts().size());
}

TEST_F(EraseFormatTest, RewriteEraseOfTheTargetCheckIsFull) {
    // An appendable DVD-RW holding UDF cannot be continued; the erase
    // offered for it is a full one.
    ASSERT_EQ(S_OK, World({Writer("DVD-RW", "appendable", "udf102")}));
    // Recorder 0 is refused as an argument, before a disc is involved.
    EXPECT_EQ(E_INVALIDARG, gfnEraseRewritableDisc(0, FALSE, FALSE));
    REWRITE_ERASE_REQUEST request = {};
    request.cbSize = sizeof request;
    request.nType = 2;
    request.nDrive = 'E';
    // Starts as a failure, so the S_OK below must have been written by the worker.
    request.hrResult = E_FAIL;
    EXPECT_EQ(S_OK, RunJob(&gfnRewriteEraseThreadProc, &request));
    EXPECT_EQ(S_OK, request.hrResult);
    EXPECT_EQ("blank", Key('E', "State"));
    // The log has to name EraseDisc, which a search for Erase alone would not tell apart from the
    // plain Erase of the blank worker.
    EXPECT_NE(std::string::npos, CurrentWorld().logText().find("EraseDisc"));
}

}  // namespace
