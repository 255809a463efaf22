// The playback control a player follows: the first list, the menu pages'
// selections, what a title does when it has played, and the PSD and LOT
// bytes that hold the lists.

#include "Playback.h"

#include <gtest/gtest.h>

using namespace vcdvideo;

namespace {

// Two titles (the first with three chapters), a first play, two pages.
PlaybackInput Disc() {
    // Items follow from these numbers: track 1 is not a title's, the first play takes track 2, and
    // the titles take 3 and 4.
    PlaybackInput in;
    in.firstPlay = true;
    in.titles = {AfterPlay::Menu, AfterPlay::NextTitle};
    // One entry number per chapter and title, counted through the disc: title 1 has entries 1 to
    // 3, title 2 has entry 4.
    in.chapterEntries = {{1, 2, 3}, {4}};
    MenuPage main, more;
    // A selection is {title, chapter, page}, all counted from 1, with 0 for none. {2, 1, 0} plays
    // title 2 from its first chapter, and {0, 1, 2} opens page 2.
    main.selections = {{1, 1, 0}, {2, 1, 0}, {0, 1, 2}};
    main.next = 2;
    more.selections = {{1, 3, 0}};
    more.previous = 1;
    in.pages = {main, more};
    // Segment numbers count from 0 and appear in the lists as 1000 plus the number, so the pages
    // become items 1000 and 1002.
    in.pageSegments = {0, 2};
    return in;
}

// List ids count from 1, so id 1 is lists[0]. An id of 0 stands for no list and must not be passed
// here.
const PlaybackList& List(const Playback& p, int lid) { return p.lists[(size_t)lid - 1]; }

// Reads a big-endian 16-bit number: the bytes 0x12 0x34 give 0x1234. The caller makes sure that at
// + 1 is still inside the vector.
uint16_t Be16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

}  // namespace

// Walks the plan as a player would, from list 1 along the ids it finds, instead of assuming which
// id the planner gave to which list.
TEST(Playback, ListsLeadWhereTheProjectSays) {
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat" : "once");
        PlaybackInput in = Disc();
        in.repeat = repeat;
        Playback p;
        ASSERT_EQ(S_OK, PlanPlayback(in, &p, nullptr));
        // The first play is list 1 and goes on to the main menu.
        const PlaybackList& first = List(p, 1);
        EXPECT_EQ(PlaybackList::Type::Play, first.type);
        EXPECT_EQ(2, first.item);
        const PlaybackList& main = List(p, first.next);
        ASSERT_EQ(PlaybackList::Type::Selection, main.type);
        EXPECT_EQ(1000, main.item);
        ASSERT_EQ(3u, main.choices.size());
        // The main menu's back leads to itself, so going back at the top stays there.
        EXPECT_EQ(main.lid, main.back);
        const PlaybackList& more = List(p, main.next);
        EXPECT_EQ(1002, more.item);
        EXPECT_EQ(main.lid, more.previous);
        EXPECT_EQ(more.lid, main.choices[2]);
        // Title 1 is track 3 (after the first play) and returns to its page.
        const PlaybackList& t1 = List(p, main.choices[0]);
        EXPECT_EQ(3, t1.item);
        EXPECT_EQ(main.lid, t1.next);
        EXPECT_EQ(main.lid, t1.back);
        // Its chapter 3, chosen from the second page, is entry 3 and goes back there.
        const PlaybackList& c3 = List(p, more.choices[0]);
        // Chapter 3 of title 1 is chapterEntries[0][2], which is 3, so the item is 103. A choice
        // of chapter 1 plays the whole track instead, as t1 shows with item 3.
        EXPECT_EQ(100 + 3, c3.item);
        EXPECT_EQ(more.lid, c3.next);
        // Title 2 goes on to the next title: after the last, the end.
        const PlaybackList& t2 = List(p, main.choices[1]);
        EXPECT_EQ(4, t2.item);
        EXPECT_EQ(t1.lid, t2.previous);
        // Only this last step depends on repeat: the disc starts over at list 1, or reaches the
        // end list.
        if (repeat) EXPECT_EQ(1, t2.next);
        else EXPECT_EQ(PlaybackList::Type::End, List(p, t2.next).type);
    }
}

// With no menu to return to, AfterPlay::Menu has to act like going on to the next title. Without a
// first play, title 1 moves up to list 1 and track 2.
TEST(Playback, WithoutPagesTitlesFollowEachOther) {
    PlaybackInput in;
    in.titles = {AfterPlay::Menu, AfterPlay::Stop};
    in.chapterEntries = {{0}, {1}};
    Playback p;
    ASSERT_EQ(S_OK, PlanPlayback(in, &p, nullptr));
    EXPECT_EQ(2, List(p, 1).item);
    const PlaybackList& second = List(p, List(p, 1).next);
    EXPECT_EQ(3, second.item);
    EXPECT_EQ(PlaybackList::Type::End, List(p, second.next).type);
    // No page exists to go back to, so back holds 0.
    EXPECT_EQ(0, second.back);
}

TEST(Playback, PsdAndLotBytes) {
    Playback p;
    PlaybackInput in = Disc();
    in.kind = DiscKind::Vcd;
    ASSERT_EQ(S_OK, PlanPlayback(in, &p, nullptr));
    // The LOT has a fixed size of 32768 two-byte entries, indexed by list id. Entry 0 is 0, and
    // the first entry after the last list is 0xFFFF, which marks it as unused.
    ASSERT_EQ(65536u, p.lot.size());
    EXPECT_EQ(0, Be16(p.lot, 0));
    EXPECT_EQ(0xFFFF, Be16(p.lot, 2 + 2 * p.lists.size()));
    // Each PSD is read through its own LOT, since a list need not lie at the same offset in both.
    for (const std::vector<uint8_t>* psd : {&p.psd, &p.psdX}) {
        const std::vector<uint8_t>& lot = psd == &p.psd ? p.lot : p.lotX;
        EXPECT_EQ(0u, psd->size() % 8);
        for (const PlaybackList& l : p.lists) {
            // Offsets count units of 8 bytes, so an entry of 4 means byte 32. This is also why
            // each PSD's size must be a multiple of 8.
            const size_t at = Be16(lot, 2 * l.lid) * 8u;
            ASSERT_LT(at, psd->size());
            const uint8_t type = (*psd)[at];
            if (l.type == PlaybackList::Type::Play) {
                EXPECT_EQ(0x10, type);
                EXPECT_EQ(l.lid, Be16(*psd, at + 2));
                EXPECT_EQ(l.item, Be16(*psd, at + 14));
                EXPECT_EQ(Be16(lot, 2 * l.next), Be16(*psd, at + 6)) << "next as an offset";
            } else if (l.type == PlaybackList::Type::Selection) {
                EXPECT_EQ(psd == &p.psd ? 0x18 : 0x1A, type);
                EXPECT_EQ(l.choices.size(), (*psd)[at + 2]);
                EXPECT_EQ(1, (*psd)[at + 3]);
                EXPECT_EQ(0xFF, (*psd)[at + 16]) << "waits for the viewer";
                EXPECT_EQ(l.item, Be16(*psd, at + 18));
                // The choices follow from byte 20, two bytes each, also as offsets: the third one
                // is at byte 24.
                for (size_t k = 0; k < l.choices.size(); ++k)
                    EXPECT_EQ(Be16(lot, 2 * l.choices[k]), Be16(*psd, at + 20 + 2 * k));
            } else {
                EXPECT_EQ(0x1F, type);
            }
        }
    }
    // A Super Video CD's selection lists carry their areas in its one PSD.
    const size_t extended = p.psdX.size();
    // Taken from the Video CD plan before the next PlanPlayback call fills p again. The id is used
    // on the new plan too, so both kinds must number their lists alike.
    const int main = List(p, 1).next;
    in.kind = DiscKind::Svcd;
    ASSERT_EQ(S_OK, PlanPlayback(in, &p, nullptr));
    EXPECT_TRUE(p.psdX.empty());
    EXPECT_EQ(extended, p.psd.size());
    const size_t at = Be16(p.lot, 2 * main) * 8u;
    // The type stays 0x18 here, and the 0x01 in the byte after it marks the areas, where a Video
    // CD uses type 0x1A in a PSD of its own.
    EXPECT_EQ(0x18, p.psd[at]);
    EXPECT_EQ(0x01, p.psd[at + 1]);
}

// Each case spoils a fresh Disc() in one place, so the result can only come from that change.
TEST(Playback, ImpossibleProjectsAreRefused) {
    struct Case {
        const char* what;
        void (*change)(PlaybackInput&);
        HRESULT hr;
    };
    // The numbers lie just outside what Disc() holds: title 3 of two, chapter 4 of three. The 100
    // selections all name title 1, chapter 1, which exists, so only their number can be refused.
    const Case cases[] = {
        {"no title", [](PlaybackInput& in) { in.titles.clear(), in.chapterEntries.clear(); }, VCD_E_BAD_PROJECT},
        {"a title that is not there", [](PlaybackInput& in) { in.pages[0].selections[0].title = 3; }, VCD_E_BAD_PROJECT},
        {"a chapter that is not there", [](PlaybackInput& in) { in.pages[1].selections[0].chapter = 4; }, VCD_E_BAD_PROJECT},
        {"a page that is not there", [](PlaybackInput& in) { in.pages[0].next = 5; }, VCD_E_BAD_PROJECT},
        {"a selection leading nowhere", [](PlaybackInput& in) { in.pages[0].selections[2].page = 0; }, VCD_E_BAD_PROJECT},
        {"100 selections", [](PlaybackInput& in) { in.pages[0].selections.assign(100, {1, 1, 0}); }, VCD_E_TOO_MANY},
    };
    for (const Case& c : cases) {
        PlaybackInput in = Disc();
        c.change(in);
        Playback p;
        std::string problem;
        EXPECT_EQ(c.hr, PlanPlayback(in, &p, &problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}
