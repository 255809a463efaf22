// TXDEVMGR's export table is a contract: every name at its ordinal, 13 and
// 30 unused, nothing else exported.  Read from the loaded DLL's PE export
// directory.

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>

#include <kvs/TxDevMgr.h>

namespace {

// The map is keyed by ordinal, so it can be compared in one step with the names map that
// ReadExports builds the same way.
const std::map<WORD, std::string> kContract = {
    {1, "kvsInitDevice"},         {2, "kvsReleaseDevice"},
    {3, "kvsGetTotalDevice"},     {4, "kvsGetDeviceNum"},
    {5, "kvsGetDriveLetter"},     {6, "kvsGetDeviceIndex"},
    {7, "kvsGetDeviceCap"},       {8, "kvsGetDeviceName"},
    {9, "kvsGetDeviceAddr"},      {10, "kvsGetDiscInfo"},
    {11, "kvsGetDiscSpaceInfo"},  {12, "kvsGetInfo"},
    {14, "kvsEraseDisc"},         {15, "kvsGetDeviceClient"},
    {16, "kvsGetDeviceInterface"}, {17, "kvsAutoEject"},
    {18, "kvsShowEngineAboutBox"}, {19, "kvsGetEngineDllPath"},
    {20, "kvsGetDiscInfoEx"},     {21, "kvsDisableTXNUDF"},
    {22, "kvsEnableTXNUDF"},      {23, "kvsGetTXNUDFStatus"},
    {24, "kvsEject"},             {25, "kvsWaitForReady"},
    {26, "kvsIsDeviceBusy"},      {27, "kvsMountUDF"},
    {28, "kvsIsTXNUDEnable"},     {29, "kvsGetDiscInfoWithBookType"},
    {31, "kvsInitVRControl"},     {32, "kvsReleaseVRControl"},
};

// Ordinal to name of every named export of a loaded module, plus the
// ordinals that have code.
struct ExportTable {
    std::map<WORD, std::string> names;
    // Also holds exports that have no name, which the names map cannot show.
    std::map<WORD, FARPROC> functions;
};

// A module handle is the address where the image is mapped, so each relative address in the
// headers becomes a pointer by adding it to base. The 32-bit header types fit only a 32-bit
// process.
ExportTable ReadExports(HMODULE module) {
    ExportTable table;
    BYTE* base = (BYTE*)module;
    auto* dos = (IMAGE_DOS_HEADER*)base;
    auto* nt = (IMAGE_NT_HEADERS32*)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* exports = (IMAGE_EXPORT_DIRECTORY*)(base + dir.VirtualAddress);
    auto* functions = (DWORD*)(base + exports->AddressOfFunctions);
    auto* names = (DWORD*)(base + exports->AddressOfNames);
    auto* nameOrdinals = (WORD*)(base + exports->AddressOfNameOrdinals);
    // The function array has one slot per ordinal, starting at Base, and a gap is a zero slot.
    // With Base 1, slot 12 stands for ordinal 13, and a zero there keeps 13 out of the map.
    for (DWORD i = 0; i < exports->NumberOfFunctions; ++i)
        if (functions[i]) table.functions[(WORD)(exports->Base + i)] = (FARPROC)(base + functions[i]);
    // A name's entry in nameOrdinals is an index into the function array, not an ordinal, so Base
    // must be added: index 0 with Base 1 gives ordinal 1.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        table.names[(WORD)(exports->Base + nameOrdinals[i])] = (const char*)(base + names[i]);
    return table;
}

TEST(ExportTable, EveryNameSitsAtItsOrdinalAndNothingElseIsExported) {
    HMODULE module = GetModuleHandleA("TXDEVMGR.dll");
    ASSERT_NE(module, nullptr) << "the test imports TXDEVMGR";
    ExportTable table = ReadExports(module);
    EXPECT_EQ(table.names, kContract);
    // The names already match here, so a larger count means something is exported by number alone.
    ASSERT_EQ(table.functions.size(), kContract.size());
    for (const auto& entry : kContract) {
        EXPECT_EQ(table.functions.count(entry.first), 1u) << entry.second;
        // Looking up by number and by name must reach the same address.
        EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(entry.first)),
                  GetProcAddress(module, entry.second.c_str()))
            << entry.second;
    }
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(13)), nullptr);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(30)), nullptr);
}

TEST(ExportTable, CallersImportByOrdinal) {
    // Every import of this program from TXDEVMGR is by number, as the
    // programs import it.
    BYTE* base = (BYTE*)GetModuleHandleA(nullptr);
    auto* nt = (IMAGE_NT_HEADERS32*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    bool found = false;
    // A descriptor with a zero Name ends the import list.
    for (auto* imp = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (lstrcmpiA((const char*)(base + imp->Name), "TXDEVMGR.dll") != 0) continue;
        found = true;
        // The loader overwrites the FirstThunk table with function addresses, so the ordinals are
        // read from OriginalFirstThunk where it is set.
        auto* thunk = (IMAGE_THUNK_DATA32*)(base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk
                                                                             : imp->FirstThunk));
        // A zero thunk ends the list. The top bit marks an import by number: 0x80000001 is ordinal
        // 1.
        for (; thunk->u1.Ordinal; ++thunk)
            EXPECT_TRUE(IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) << "import by name";
    }
    // Without this check the test would pass with no import from the library at all.
    EXPECT_TRUE(found);
}

}  // namespace
