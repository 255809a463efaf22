// The host's hook table as the burn page reads it from the environment:
// only decimal digits naming a table in the program's own image whose hooks
// point into its code.

#include <gtest/gtest.h>

#include <string>

#include "DelayLoadHooks.h"

namespace {

FARPROC WINAPI Hook(unsigned, DELAYLOAD_INFO*) { return nullptr; }

BURNPAGE_HOOK_TABLE g_table = {Hook, Hook};
// A missing hook is allowed, so this table must pass too.
BURNPAGE_HOOK_TABLE g_halfTable = {nullptr, Hook};
// The table itself lies in the program's image; the test below points one of its hooks at the
// heap, so the refusal has to come from the check of the hooks.
BURNPAGE_HOOK_TABLE g_heapHooks = {nullptr, nullptr};

// The parser takes at most 32 bits, which is what unsigned long holds on Windows.
std::string Decimal(const void* p) { return std::to_string((unsigned long)(ULONG_PTR)p); }

TEST(HookTable, OnlyAValidTableOfThisProgramIsTaken) {
    HMODULE self = ::GetModuleHandleA(nullptr);
    EXPECT_EQ(BurnPageParseHookAddress(Decimal(&g_table).c_str(), self), (ULONG_PTR)&g_table);
    EXPECT_EQ(BurnPageParseHookAddress(Decimal(&g_halfTable).c_str(), self), (ULONG_PTR)&g_halfTable);

    BURNPAGE_HOOK_TABLE* onHeap = new BURNPAGE_HOOK_TABLE{Hook, Hook};
    void* code = (void*)::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount");
    g_heapHooks.pfnNotify = (PFN_DELAYLOAD_HOOK)(void*)onHeap;  // data, not code
    // An added digit 0 multiplies the address by ten, so it no longer names the table; the headers
    // lie below the first section, so no section holds self + 2.
    const struct {
        std::string text;
        const char* why;
    } refused[] = {
        {"", "empty"},
        {"0", "zero"},
        {"12x4", "not a number"},
        {" " + Decimal(&g_table), "a blank"},
        {"+" + Decimal(&g_table), "a sign"},
        {Decimal(&g_table) + "0", "another address"},
        {"99999999999", "beyond 32 bits"},
        {Decimal(onHeap), "a table on the heap"},
        {Decimal(code), "an address in another module"},
        {Decimal(&g_heapHooks), "a hook that is no code"},
        {Decimal((const BYTE*)self + 2), "the program's headers are no table"},
    };
    for (const auto& r : refused) EXPECT_EQ(BurnPageParseHookAddress(r.text.c_str(), self), 0u) << r.why;
    delete onHeap;
}

TEST(HookTable, ReadFromTheEnvironmentEachTime) {
    BURNPAGE_HOOK_TABLE table = {};
    ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, nullptr);
    // An unset variable reads as length 0.
    EXPECT_FALSE(BurnPageHookTable(&table));
    ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, "0");
    EXPECT_FALSE(BurnPageHookTable(&table));
    ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, Decimal(&g_table).c_str());
    ASSERT_TRUE(BurnPageHookTable(&table));
    // The hooks arrive in the caller's own copy of the table.
    EXPECT_EQ(table.pfnNotify, &Hook);
    EXPECT_EQ(table.pfnFailure, &Hook);
    ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, std::string(300, '1').c_str());
    // 300 digits overrun the MAX_PATH buffer, so the reported length refuses the value before a
    // digit is parsed.
    EXPECT_FALSE(BurnPageHookTable(&table));
    ::SetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, nullptr);
}

}  // namespace
