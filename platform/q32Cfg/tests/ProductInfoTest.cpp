// q32Cfg.dll's product information block, reached as the libraries that
// load it do: by ordinal 15, with the caller's module, a zeroed block, 0, 1.
#include "q32Cfg.h"

#include "testkit/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef BOOL (*ProductInfoProc)(HINSTANCE, void*, int, int);

class ProductInfo : public ::testing::Test {
protected:
    // Loaded once, as the libraries that use it do, and kept to the end.
    static void SetUpTestSuite()
    {
        s_dll = LoadLibraryA((testkit::BinFolder() + "\\q32Cfg.dll").c_str());
        if (s_dll)
            s_proc = (ProductInfoProc)GetProcAddress(s_dll, MAKEINTRESOURCEA(15));
    }
    void SetUp() override
    {
        ASSERT_NE(s_dll, nullptr);
        ASSERT_NE(s_proc, nullptr);
        m_dll = s_dll;
        m_proc = s_proc;
        memset(m_block, 0x5A, sizeof m_block);
    }
    // The NUL-ended text of 64-byte field n (0-based) of the block.
    std::string field(int n) const
    {
        const char* f = m_block + 64 * n;
        return std::string(f, strnlen(f, 64));
    }
    bool allZero() const
    {
        for (char c : m_block)
            if (c)
                return false;
        return true;
    }

    static HMODULE s_dll;
    static ProductInfoProc s_proc;
    HMODULE m_dll = nullptr;
    ProductInfoProc m_proc = nullptr;
    char m_block[440];
};

HMODULE ProductInfo::s_dll = nullptr;
ProductInfoProc ProductInfo::s_proc = nullptr;

TEST_F(ProductInfo, KeyNameAndVersionComeFromTheCallersVersionBlock)
{
    ASSERT_TRUE(m_proc(GetModuleHandleA(nullptr), m_block, 0, 1));
    EXPECT_EQ(field(0), "Talix Picture Disc");
    EXPECT_EQ(field(1), "PictureDisc");
    EXPECT_EQ(field(2), "4.2");
    EXPECT_EQ(field(3), "q32CfgTests");
    EXPECT_EQ(field(4), "Talix Systems");
    EXPECT_EQ(field(5), "4.2.1.77");
    const QLC_PRODUCT_INFO* info = reinterpret_cast<const QLC_PRODUCT_INFO*>(m_block);
    EXPECT_EQ(info->dwFileVersionMS, 0x00040002u);
    EXPECT_EQ(info->dwFileVersionLS, 0x0001004Du);
    // Nothing of the caller's filling is left beyond the fields.
    for (size_t i = offsetof(QLC_PRODUCT_INFO, reserved); i < sizeof m_block; ++i)
        ASSERT_EQ(m_block[i], 0) << "byte " << i;
}

TEST_F(ProductInfo, AModuleWithoutVersionBlockOrUnknownArgumentsGiveAZeroedBlockAndFailure)
{
    // The library itself carries no version block.
    EXPECT_FALSE(m_proc(m_dll, m_block, 0, 1));
    EXPECT_TRUE(allZero());
    memset(m_block, 0x5A, sizeof m_block);
    EXPECT_FALSE(m_proc(GetModuleHandleA(nullptr), m_block, 0, 2));
    EXPECT_TRUE(allZero());
    memset(m_block, 0x5A, sizeof m_block);
    EXPECT_FALSE(m_proc(GetModuleHandleA(nullptr), m_block, 1, 1));
    EXPECT_TRUE(allZero());
    EXPECT_FALSE(m_proc(GetModuleHandleA(nullptr), nullptr, 0, 1));
}

}  // namespace
