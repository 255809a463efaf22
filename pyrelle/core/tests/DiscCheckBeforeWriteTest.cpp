// What must happen to the disc in the recorder before a layout is written,
// decided from the disc and the user's answers.
#include "DataDiscWorld.h"

#include "data_ids.h"
#include "progress_ids.h"

using namespace datadisc;

namespace {

// The fixture adds nothing of its own; a type of this name groups the tests below under it in the
// test run.
class DiscCheckBeforeWriteTest : public DataDiscWorld {};

TEST_F(DiscCheckBeforeWriteTest, DecisionsByDiscAndAnswer) {
    struct Case {
        const char* name;
        const char* medium;
        const char* state;
        const char* key;  // changed after the world is made
        const char* value;
        DWORD fileSystem;
        BOOL prompt;
        // Seeds the word that the check reads and writes. With 0x10000 set, the closed DVD+RW is
        // not asked about again, and the word comes back as 0x10100 instead of 0x10101.
        DWORD marks;   // questions answered before
        int answer;    // to the question asked
        HRESULT result;
        // The whole word after the call, seed included. For the UDF rows an OK gives 0x1011 from
        // 0, and a seed of 0x1000 gives 0x1010: the same work without the 0x1 of a fresh answer.
        DWORD actions;
        UINT asked;    // 0: no question
    } const cases[] = {
        {"blank DVD-R", "DVD-R", "blank", nullptr, nullptr, 1, TRUE, 0, IDOK, S_OK, 0, 0},
        {"appendable CD-R", "CD-R", "appendable", nullptr, nullptr, 1, TRUE, 0, IDOK, S_OK, 0, 0},
        {"no disc, insert one", "none", "blank", nullptr, nullptr, 1, TRUE, 0, IDOK, E_FAIL, 0x1, IDS_INSERT_DISC},
        {"no disc, cancel", "none", "blank", nullptr, nullptr, 1, TRUE, 0, IDCANCEL, E_FAIL, 0, IDS_INSERT_DISC},
        {"recorder held", "DVD-R", "blank", "Busy", "1", 1, TRUE, 0, IDOK, ENGINE_E_BUSY, 0, IDS_RECORDER_BUSY},
        {"closed CD-R", "CD-R", "closed", nullptr, nullptr, 1, TRUE, 0, IDCANCEL, E_ABORT, 0, IDS_WRONG_DISC},
        {"DVD+RW with data, OK", "DVD+RW", "closed", nullptr, nullptr, 1, TRUE, 0, IDOK, E_FAIL, 0x10101,
         IDS_ERASE_FIRST},
        {"DVD+RW with data, cancel", "DVD+RW", "closed", nullptr, nullptr, 1, TRUE, 0, IDCANCEL, E_ABORT, 0,
         IDS_ERASE_FIRST},
        {"DVD+RW with data, asked before", "DVD+RW", "closed", nullptr, nullptr, 1, TRUE, 0x10000, IDOK, E_FAIL,
         0x10100, 0},
        // Without prompting nothing is erased: the disc stays as it is.
        {"DVD+RW with data, no prompt", "DVD+RW", "closed", nullptr, nullptr, 1, FALSE, 0, IDOK, E_FAIL, 0, 0},
        {"DVD+RW UDF, OK", "DVD+RW", "closed", nullptr, nullptr, 0x20004, TRUE, 0, IDOK, E_FAIL, 0x1011,
         IDS_ERASE_FIRST},
        {"DVD+RW UDF, asked before", "DVD+RW", "closed", nullptr, nullptr, 0x20004, TRUE, 0x1000, IDOK, E_FAIL,
         0x1010, 0},
        {"blank DVD+RW UDF", "DVD+RW", "blank", nullptr, nullptr, 0x20004, TRUE, 0, IDOK, S_OK, 0, 0},
    };
    // A new world is built for each row, so a disc changed by one row cannot affect the next.
    // Discs that are not blank get an ISO 9660 file system, and blank ones none.
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, World({Writer(c.medium, c.state, std::string(c.state) == "blank" ? "" : "iso9660")}))
            << c.name;
        if (c.key) CurrentWorld().setKey('E', c.key, c.value);
        // Prompts are counted from here, because the list may already hold those of earlier rows.
        const size_t shown = ui.prompts().size();
        // An answer is set just for rows that expect a question, so that none is left waiting for
        // a later row.
        if (c.asked) ui.answerNext(c.answer);
        DWORD actions = c.marks;
        EXPECT_EQ(c.result, gfnCheckDiscBeforeWrite('E', c.fileSystem, c.prompt, &actions)) << c.name;
        EXPECT_EQ(c.actions, actions) << c.name;
        const auto prompts = ui.prompts();
        if (c.asked) {
            // This has to be an ASSERT: it guarantees at least one prompt before back() is called
            // on the list.
            ASSERT_EQ(shown + 1, prompts.size()) << c.name;
            EXPECT_EQ(c.asked, prompts.back().promptId) << c.name;
        } else {
            EXPECT_EQ(shown, prompts.size()) << c.name;
        }
    }
}

}  // namespace
