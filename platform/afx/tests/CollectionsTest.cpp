/*
 * Checks how the array, list and map classes grow, keep order, iterate and look things up. The
 * array test watches the data pointer to see when storage is replaced, the list test holds
 * positions across removals, and the map test uses a count and a sum because iteration order is
 * not fixed.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>

namespace {
struct Record {
    int a;
    char name[8];
};
}  // namespace

TEST(CArray, GrowsByAnEighthWithinLimitsAndZeroFills) {
    CArray<Record, const Record&> records;
    // Record has no constructor, so the zeros checked below must come from the array.
    records.SetSize(3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(records[i].a, 0);
        EXPECT_EQ(records[i].name[0], 0);
    }
    // Adding one to a full array of n grows it by clamp(n / 8, 4, 1024).
    CArray<int, int> a;
    for (int i = 0; i < 100; i++) a.Add(i);
    // Trims the storage to exactly 100 elements, so the next Add has to grow it, to 100 + 12 =
    // 112.
    a.FreeExtra();
    a.Add(100);  // 100 / 8 = 12 more slots
    const int* grown = a.GetData();
    // Eleven more bring the count from 101 to 112, which just fills the storage.
    for (int i = 0; i < 11; i++) a.Add(101 + i);
    EXPECT_EQ(a.GetData(), grown);  // room for all of them
    // The 113th element does not fit, so the data moves to a new block.
    a.Add(112);
    EXPECT_NE(a.GetData(), grown);
    for (int i = 0; i < 113; i++) ASSERT_EQ(a[i], i);
}

TEST(CArray, InsertAndRemoveKeepOrderOfStrings) {
    CStringArray arr;
    arr.Add("a");
    arr.Add("d");
    arr.InsertAt(1, "b");
    arr.InsertAt(2, "c");
    // The array holds 4 elements, so inserting at 6 leaves indexes 4 and 5 as the gap and makes
    // the size 7.
    arr.InsertAt(6, "g");  // past the end: the gap is filled with empty strings
    ASSERT_EQ(arr.GetSize(), 7);
    EXPECT_STREQ(arr[3], "d");
    EXPECT_TRUE(arr[5].IsEmpty());
    arr.RemoveAt(4, 2);
    ASSERT_EQ(arr.GetSize(), 5);
    EXPECT_STREQ(arr[4], "g");
    // Index 6 lies past the 5 elements, so the array grows while the source still sits in the old
    // storage; its text must survive until it is copied.
    arr.SetAtGrow(6, arr[0]);  // an element of the array itself
    EXPECT_STREQ(arr[6], "a");
    CStringArray copy;
    copy.Copy(arr);
    copy.Append(arr);
    EXPECT_EQ(copy.GetSize(), 14);
    arr.RemoveAll();
    EXPECT_TRUE(arr.IsEmpty());
}

TEST(CList, PositionsStayValidAcrossChanges) {
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.AddTail("d");
    POSITION c = list.InsertAfter(b, "c");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_STREQ(list.GetAt(c), "c");
    // Ends the life of position b only; c still names its own node.
    list.RemoveAt(b);
    EXPECT_STREQ(list.GetAt(c), "c");
    EXPECT_EQ(list.Find("d"), list.GetTailPosition());
    EXPECT_EQ(list.Find("zzz"), nullptr);
    EXPECT_EQ(list.FindIndex(1), c);
    CString joined;
    // GetNext returns the current element and moves pos on, to null after the tail.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) joined += list.GetNext(pos);
    EXPECT_STREQ(joined, "acd");
    EXPECT_STREQ(list.RemoveHead(), "a");
    EXPECT_STREQ(list.RemoveTail(), "d");
    EXPECT_EQ(list.GetCount(), 1);

    // More nodes than one block holds.
    CPtrList ptrs(2);
    // At 2 nodes to a block, 25 nodes take 13 blocks. The walk from the tail tests the backward
    // links, and 25 * 26 / 2 gives 325.
    for (INT_PTR i = 1; i <= 25; i++) ptrs.AddTail((void*)i);
    INT_PTR sum = 0;
    for (POSITION pos = ptrs.GetTailPosition(); pos != nullptr;) sum += (INT_PTR)ptrs.GetPrev(pos);
    EXPECT_EQ(sum, 325);
}

TEST(CMap, LookupReplaceRemoveAndIterate) {
    CMapStringToString names;
    names["a"] = "1";
    names.SetAt("b", "2");
    names.SetAt("a", "3");
    CString value;
    ASSERT_TRUE(names.Lookup("a", value));
    EXPECT_STREQ(value, "3");
    EXPECT_FALSE(names.Lookup("c", value));
    EXPECT_EQ(names.GetCount(), 2);
    EXPECT_TRUE(names.RemoveKey("a"));
    EXPECT_FALSE(names.RemoveKey("a"));

    CMapWordToPtr words;
    // Storing key + 1 gives key 0 a value other than null and lets each pair be checked by itself.
    for (WORD w = 0; w < 200; w++) words[w] = (void*)(UINT_PTR)(w + 1);
    EXPECT_EQ(words.GetCount(), 200);
    int seen = 0;
    UINT_PTR sum = 0;
    // Pairs come in hash order, so the loop checks totals: 200 pairs, with keys adding up to 199 *
    // 200 / 2 = 19900.
    for (POSITION pos = words.GetStartPosition(); pos != nullptr;) {
        WORD key;
        void* p;
        words.GetNextAssoc(pos, key, p);
        EXPECT_EQ((UINT_PTR)p, (UINT_PTR)key + 1);
        sum += key;
        seen++;
    }
    EXPECT_EQ(seen, 200);
    EXPECT_EQ(sum, 19900u);
    words.RemoveAll();
    EXPECT_EQ(words.GetStartPosition(), nullptr);

    CMapPtrToPtr ptrs;
    ptrs[&seen] = &sum;
    void* p = nullptr;
    EXPECT_TRUE(ptrs.Lookup(&seen, p));
    EXPECT_EQ(p, &sum);
}
