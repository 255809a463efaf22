/*
 * Stores values, strings and linked objects in temporary files and loads them back, then checks
 * how archives and files report truncated data, missing files and changed attributes. CTrack
 * supplies the object graph, and its Serialize serves both directions. Loads are matched to stores
 * by position alone, so both sides must keep the same order.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>
#include <string>

#include "testkit/TempDir.h"

namespace {
class CTrack : public CObject {
    DECLARE_SERIAL(CTrack)
public:
    // Loading needs a default constructor, because the archive creates the object before Serialize
    // fills it.
    CTrack() {}
    CString m_strName;
    DWORD m_dwLength = 0;
    CTrack* m_pNext = nullptr;
    // WriteObject and ReadObject call back into Serialize for the next track, so a chain is
    // handled by recursion that ends at a null or at an object already seen.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_strName << m_dwLength;
            ar.WriteObject(m_pNext);
        } else {
            ar >> m_strName >> m_dwLength;
            m_pNext = (CTrack*)ar.ReadObject(RUNTIME_CLASS(CTrack));
        }
    }
};
IMPLEMENT_SERIAL(CTrack, CObject, 1)
}  // namespace

TEST(CArchive, RoundTripOfValuesStringsAndObjects) {
    testkit::TempDir dir;
    std::string path = dir.file("data.bin");
    // Longer than 65535, so its length does not fit in 16 bits and needs the widest length form.
    std::string huge(70000, 'h');
    CTrack a, b;
    a.m_strName = "first";
    a.m_dwLength = 123;
    a.m_pNext = &b;
    // 300 characters are too many for a one-byte length, which covers the middle form.
    b.m_strName = CString(std::string(300, 'b').c_str());
    b.m_dwLength = 456;
    b.m_pNext = &a;  // a cycle: written once, then by reference
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 64);  // a small buffer to cross its edges
        ar << (BYTE)7 << (WORD)0xBEEF << (LONG)-5 << 2.5 << CString("") << CString(huge.c_str());
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
        // Flushes what is left in the buffer while the file is still open.
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load, 64);
    BYTE by;
    WORD w;
    LONG l;
    double d;
    CString empty, big;
    ar >> by >> w >> l >> d >> empty >> big;
    EXPECT_EQ(by, 7);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(big.GetLength(), 70000);
    CTrack* pA = nullptr;
    ar >> pA;
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pA->m_pNext, nullptr);
    EXPECT_STREQ(pA->m_strName, "first");
    EXPECT_EQ(pA->m_pNext->m_strName.GetLength(), 300);
    EXPECT_EQ(pA->m_pNext->m_dwLength, 456u);
    // The reference back must give the same object, not a second copy.
    EXPECT_EQ(pA->m_pNext->m_pNext, pA);
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    // CTrack does not delete its link, so each track of the cycle is deleted once, the linked one
    // first while pA can still be read.
    delete pA->m_pNext;
    delete pA;
}

TEST(CArchive, TruncatedDataThrowsEndOfFile) {
    testkit::TempDir dir;
    // A length byte of 5 with only two characters after it. The literal is split because "a" and
    // "b" are hex digits and would otherwise join the \x escape.
    std::string path = dir.writeFile("short.bin", std::string("\x05" "ab", 3));
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CString s;
    int cause = -1;
    try {
        ar >> s;
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::endOfFile);
}

TEST(CFile, OpenFailureIsReportedAndOperationsThrow) {
    testkit::TempDir dir;
    CFile file;
    CFileException fe;
    EXPECT_FALSE(file.Open(dir.file("missing.txt").c_str(), CFile::modeRead, &fe));
    EXPECT_EQ(fe.m_cause, CFileException::fileNotFound);

    std::string path = dir.file("f.txt");
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Four back from the end of ten is offset 6. The read asks for 8 bytes and gets the 4 that
    // remain; the zeroed buffer ends the string.
    file.Seek(-4, CFile::end);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, 8), 4u);
    EXPECT_STREQ(buf, "6789");
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_STREQ(file.GetFileName(), "f.txt");
    file.Close();

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 3u);
    status.m_attribute |= CFile::readOnly;
    CFile::SetStatus(path.c_str(), status);
    EXPECT_TRUE(::GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    // Windows refuses to delete a read-only file, so the flag is cleared before the directory is
    // cleaned up.
    status.m_attribute &= ~CFile::readOnly;
    CFile::SetStatus(path.c_str(), status);

    // The library's TRY/CATCH releases the caught exception.
    BOOL bCaught = FALSE;
    TRY {
        CFile::Remove(dir.file("missing.txt").c_str());
    }
    CATCH(CFileException, e) {
        bCaught = e->m_cause == CFileException::fileNotFound;
    }
    END_CATCH
    EXPECT_TRUE(bCaught);
}
