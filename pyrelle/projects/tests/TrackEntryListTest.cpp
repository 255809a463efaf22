// The audio project's track entries: adding, inserting and removing keep
// the count, the current entry and the order as the track list expects.
#include <gtest/gtest.h>

#include "TrackEntryList.h"

namespace {

TRACK_ENTRY Entry(DWORD value) {
    TRACK_ENTRY e = {};
    e.dwValue = value;
    e.bPrepared = 1;
    return e;
}

std::vector<DWORD> Values(const CTrackEntryList& list) {
    std::vector<DWORD> values;
    TRACK_ENTRY e;
    for (int i = 0; i < list.GetCount(); ++i) values.push_back(list.GetAt(&e, i)->dwValue);
    return values;
}

TEST(TrackEntryList, InsertNeverAppendsAndRemoveFollowsTheCurrentEntry) {
    CTrackEntryList list;
    EXPECT_EQ(-1, list.GetCurrent());
    list.InsertAt(0, Entry(9));  // an empty list takes no insertion
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.Add(Entry(1)));
    EXPECT_EQ(0, list.GetCurrent());
    list.Add(Entry(2));
    list.Add(Entry(3));
    list.InsertAt(3, Entry(9));  // at the count: unchanged
    list.InsertAt(-1, Entry(9));
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3}), Values(list));
    list.InsertAt(1, Entry(4));
    EXPECT_EQ((std::vector<DWORD>{1, 4, 2, 3}), Values(list));
    EXPECT_EQ(1, list.GetCurrent());
    // Replacing an entry: insert the copy at i, remove i + 1.
    list.InsertAt(2, Entry(5));
    EXPECT_EQ(4, list.RemoveAt(3));
    EXPECT_EQ((std::vector<DWORD>{1, 4, 5, 3}), Values(list));
    EXPECT_EQ(2, list.GetCurrent());
    EXPECT_EQ(3, list.RemoveAt(0));  // before the current one
    EXPECT_EQ(1, list.GetCurrent());
    EXPECT_EQ(2, list.RemoveAt(1));  // the current one itself
    EXPECT_EQ(1, list.GetCurrent());
    EXPECT_EQ(-1, list.RemoveAt(2));
    EXPECT_EQ(-1, list.RemoveAt(-1));
    EXPECT_EQ((std::vector<DWORD>{4, 3}), Values(list));
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(-1, list.GetCurrent());
    EXPECT_EQ(-1, list.RemoveAt(0));
}

}  // namespace
