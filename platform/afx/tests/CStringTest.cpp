/*
 * Pins down the string class: formatting, extraction, searching, editing, direct buffer access,
 * and text loaded from string tables. Within a test the same string is often changed step by step,
 * so an expected value can depend on the calls before it. The last test adds a second module to
 * the places searched for strings and takes it out again.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>
#include <string>

#include "AfxTestRes.h"

TEST(CString, FormatTakesCStringArgumentsAndLongResults) {
    CString name("disc");
    CString s;
    // The CString is passed through the variable arguments without a cast, which works only while
    // the object consists of a single pointer to its characters.
    s.Format("%s-%d-%s", name, 42, "x");
    EXPECT_STREQ(s, "disc-42-x");

    std::string big(1000, 'a');
    // 1000 letters, two brackets and the one percent sign that "%%" yields make 1003.
    s.Format("[%s]%%", big.c_str());
    EXPECT_EQ(s.GetLength(), 1003);
    EXPECT_EQ(s.Left(2), "[a");
    EXPECT_EQ(s.Right(2), "]%");

    s.Format("");
    EXPECT_TRUE(s.IsEmpty());

    // A format from the string table, with the string itself as argument.
    s = "tracks";
    // The argument is the target's own text, so the result must be complete before the old text is
    // let go.
    s.Format(IDS_FORMAT, 3, s);
    EXPECT_STREQ(s, "3 of tracks");
}

TEST(CString, ExtractionClampsOutOfRangeArguments) {
    CString s("abcdef");
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 2), "cd");
    EXPECT_EQ(s.Mid(4, 10), "ef");
    EXPECT_EQ(s.Mid(10), "");
    // A negative start becomes 0 while the count stays 2, so two characters come back.
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(100), "abcdef");
    EXPECT_EQ(s.Right(0), "");
    EXPECT_EQ(s.Right(100), "abcdef");
}

TEST(CString, SearchAndEdit) {
    CString path("C:\\dir\\sub\\file.iso");
    EXPECT_EQ(path.Find('\\'), 2);
    // The search begins at index 3, past the first backslash, but the result still counts from the
    // start of the string.
    EXPECT_EQ(path.Find('\\', 3), 6);
    EXPECT_EQ(path.ReverseFind('\\'), 10);
    EXPECT_EQ(path.Find("sub"), 7);
    EXPECT_EQ(path.Find("none"), -1);
    EXPECT_EQ(path.Find('x', 100), -1);
    EXPECT_EQ(path.FindOneOf(".:"), 1);

    CString s("a.b.c");
    EXPECT_EQ(s.Replace(".", "::"), 2);
    EXPECT_STREQ(s, "a::b::c");
    EXPECT_EQ(s.Replace("::", ""), 2);
    EXPECT_STREQ(s, "abc");
    // Empty text would match at every position, so it counts as no match and the string stays as
    // it is.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace('b', 'B'), 1);
    EXPECT_STREQ(s, "aBc");
    EXPECT_EQ(s.Remove('a'), 1);
    EXPECT_STREQ(s, "Bc");
    // Insert and Delete return the new length: 2 + 2 gives 4, then a delete of 10 from index 1 is
    // cut to the 3 characters there and leaves 1.
    EXPECT_EQ(s.Insert(1, "--"), 4);
    EXPECT_STREQ(s, "B--c");
    EXPECT_EQ(s.Delete(1, 10), 1);
    EXPECT_STREQ(s, "B");

    CString t("  \tpadded text \r\n");
    t.TrimLeft();
    t.TrimRight();
    EXPECT_STREQ(t, "padded text");
    CString u("xxvaluexx");
    u.TrimLeft('x');
    u.TrimRight("x");
    EXPECT_STREQ(u, "value");
    EXPECT_STREQ(u.MakeUpper(), "VALUE");
    EXPECT_STREQ(u.MakeLower(), "value");
}

TEST(CString, BufferAccessAndOperators) {
    CString s;
    LPTSTR p = s.GetBuffer(10);
    lstrcpy(p, "written");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 7);
    // The text is kept even though fewer characters are asked for, so a null at index 3 cuts
    // "written" to "wri". ReleaseBuffer finds the new length from that null.
    p = s.GetBuffer(3);
    p[3] = 0;
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "wri");
    // Sets the length itself, so no ReleaseBuffer follows.
    s.GetBufferSetLength(2);
    EXPECT_STREQ(s, "wr");

    CString a("abc"), b("ABD");
    // Without case "c" sorts before "d"; with case "a" (97) sorts after "A" (65), so the two
    // results have opposite signs.
    EXPECT_LT(a.CompareNoCase(b), 0);
    EXPECT_GT(a.Compare(b), 0);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != b);
    CString c = a + "-" + b + '!';
    EXPECT_STREQ(c, "abc-ABD!");
    c += c;  // appending itself
    EXPECT_STREQ(c, "abc-ABD!abc-ABD!");
    c = c.Mid(4);  // assigning a part of itself
    EXPECT_STREQ(c, "ABD!abc-ABD!");
    // The cast picks one constructor, since a bare null could fit several.
    CString d((LPCSTR)nullptr);
    EXPECT_TRUE(d.IsEmpty());
}

TEST(CString, ResourceStringsAndInserts) {
    CString s;
    ASSERT_TRUE(s.LoadString(IDS_LONG));
    EXPECT_GT(s.GetLength(), 256);
    EXPECT_EQ(s.Right(7), "twelve.");
    // No string has this id, and the failed load must also clear the text left from the load
    // before.
    EXPECT_FALSE(s.LoadString(4999));
    EXPECT_TRUE(s.IsEmpty());

    // Every "%1" takes the argument; a missing argument leaves nothing.
    AfxFormatString1(s, IDS_GREETING, "Ann");
    EXPECT_STREQ(s, "Hello Ann, welcome to Ann.");
    AfxFormatString2(s, IDS_TWO_ARGS, "a.iso", "D:");
    EXPECT_STREQ(s, "Copy a.iso to D:?");
    AfxFormatString2(s, IDS_TWO_ARGS, "a.iso", nullptr);
    EXPECT_STREQ(s, "Copy a.iso to ?");
    LPCTSTR args[] = {"x"};
    // A percent sign with no insert number after it stays. "%2" has no argument, as the count is
    // 1, so it vanishes and only the last "%" is left.
    AfxFormatStrings(s, "100% of %1, %2%", args, 1);
    EXPECT_STREQ(s, "100% of x, %");

    CString msg;
    msg.FormatMessage("%1 and %2", "one", "two");
    EXPECT_STREQ(msg, "one and two");

    CString part;
    EXPECT_TRUE(AfxExtractSubString(part, "a\nb\n\nd", 1));
    EXPECT_STREQ(part, "b");
    // Index 2 is the empty field between the two newlines; it counts as found, unlike an index
    // past the last field.
    EXPECT_TRUE(AfxExtractSubString(part, "a\nb\n\nd", 2));
    EXPECT_STREQ(part, "");
    EXPECT_FALSE(AfxExtractSubString(part, "a\nb", 5));
}

TEST(ResourceChain, StringsAreFoundInRegisteredModules) {
    // A string the system's user32 has and this program lacks.
    HMODULE hUser = ::GetModuleHandle("user32.dll");
    ASSERT_NE(hUser, nullptr);
    UINT nID = 0;
    char buf[256];
    // Stops at the first id that only user32 can supply, so a later success must come from the
    // registered module.
    for (UINT id = 1; id < 4096 && nID == 0; id++)
        if (::LoadString(hUser, id, buf, sizeof buf) > 0 && ::LoadString(nullptr, id, buf, sizeof buf) == 0) nID = id;
    ASSERT_NE(nID, 0u);
    ::LoadString(hUser, nID, buf, sizeof buf);

    CString s;
    EXPECT_FALSE(s.LoadString(nID));
    AFX_EXTENSION_MODULE module = {};
    ASSERT_TRUE(AfxInitExtensionModule(module, hUser));
    // The constructor itself adds the module to the search chain, which is why the pointer is not
    // passed on.
    CDynLinkLibrary* pLibrary = new CDynLinkLibrary(module);
    EXPECT_TRUE(s.LoadString(nID));
    EXPECT_STREQ(s, buf);
    EXPECT_TRUE(s.LoadString(IDS_GREETING));  // the program's own strings still come first
    AfxTermExtensionModule(module);
    UNUSED(pLibrary);  // deleted with its module
    EXPECT_FALSE(s.LoadString(nID));
}
