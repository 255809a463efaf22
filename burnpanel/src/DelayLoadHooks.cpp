// The host's hook table, read from the environment and checked: a value
// from outside this library becomes an address we call only when it points
// where the host's own code and data are.

#include "DelayLoadHooks.h"

namespace {

const IMAGE_NT_HEADERS32* Headers(HMODULE image) {
    const BYTE* base = reinterpret_cast<const BYTE*>(image);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (!image || dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const IMAGE_NT_HEADERS32* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

// [address, address + size) lies in one section of the image that has all
// of the flags.
bool InSection(HMODULE image, ULONG_PTR address, DWORD size, DWORD flags) {
    const IMAGE_NT_HEADERS32* nt = Headers(image);
    if (!nt) return false;
    const ULONG_PTR base = reinterpret_cast<ULONG_PTR>(image);
    if (address < base) return false;
    const ULONG_PTR rva = address - base;
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        const ULONG_PTR start = section->VirtualAddress;
        const ULONG_PTR end = start + (section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData);
        if (rva >= start && rva + size <= end && rva + size >= rva) return (section->Characteristics & flags) == flags;
    }
    return false;
}

}  // namespace

ULONG_PTR BurnPageParseHookAddress(LPCSTR text, HMODULE image) {
    if (!text || !*text) return 0;
    unsigned long long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (unsigned)(*c - '0');
        if (value > 0xFFFFFFFFull) return 0;
    }
    const ULONG_PTR address = (ULONG_PTR)value;
    if (!address || !InSection(image, address, sizeof(BURNPAGE_HOOK_TABLE), IMAGE_SCN_MEM_READ)) return 0;
    const BURNPAGE_HOOK_TABLE* table = reinterpret_cast<const BURNPAGE_HOOK_TABLE*>(address);
    for (PFN_DELAYLOAD_HOOK hook : {table->pfnNotify, table->pfnFailure})
        if (hook && !InSection(image, reinterpret_cast<ULONG_PTR>(hook), 1, IMAGE_SCN_MEM_EXECUTE)) return 0;
    return address;
}

BOOL BurnPageHookTable(BURNPAGE_HOOK_TABLE* table) {
    char text[MAX_PATH] = "";
    const DWORD n = ::GetEnvironmentVariableA(BURNPAGE_HOOK_VARIABLE, text, sizeof(text));
    if (n == 0 || n >= sizeof(text)) return FALSE;
    const ULONG_PTR address = BurnPageParseHookAddress(text, ::GetModuleHandleA(nullptr));
    if (!address) return FALSE;
    *table = *reinterpret_cast<const BURNPAGE_HOOK_TABLE*>(address);
    return TRUE;
}
