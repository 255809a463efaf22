// Registration of the server in the prefix, its removal and its type
// library, as a client that knows only the ids finds them.

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>
#include <shlwapi.h>

#include <string>

#include "LogClient.h"
#include "testkit/TempDir.h"

using tracelog_test::Ref;

namespace {

const char kClassKey[] = "CLSID\\{9885A107-6FB9-4D28-8864-8DB73413B7E9}";
// Stands for a value that could not be read, so that it differs from one that is present but
// empty.
const char kMissing[] = "<missing>";

// Reads a string under HKEY_CLASSES_ROOT: the key's default value when name is null, otherwise the
// named one. Every failure gives kMissing, including a value too long for the buffer.
std::string value(const std::string& key, const char* name = nullptr) {
    char data[1024] = {};
    LONG size = sizeof data;
    if (!name) {
        if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), data, &size) != ERROR_SUCCESS)
            return kMissing;
        return data;
    }
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return kMissing;
    DWORD bytes = sizeof data;
    LONG rc = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? data : kMissing;
}

// Any failure to open counts as absent, so a key that exists but may not be read also gives false.
bool keyExists(const std::string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

std::string sub(const std::string& name) { return std::string(kClassKey) + "\\" + name; }

// Looks the path up afresh on each call, so while HKEY_CLASSES_ROOT is redirected it reads the
// scratch key.
std::string serverPath() { return value(sub("InprocServer32")); }

// Every key and value of the registration.
void expectRegistered() {
    // Serves both the real registration and the scratch one, since its lookups go through
    // HKEY_CLASSES_ROOT as it stands at the time. A failed ASSERT in here leaves only this
    // function, and the calling test goes on.
    const std::string clsid = "{9885A107-6FB9-4D28-8864-8DB73413B7E9}";
    EXPECT_EQ("TXXLogCObj Class", value("TraceLog.TXXLogCObj.1"));
    EXPECT_EQ(clsid, value("TraceLog.TXXLogCObj.1\\CLSID"));
    EXPECT_EQ("TXXLogCObj Class", value("TraceLog.TXXLogCObj"));
    EXPECT_EQ(clsid, value("TraceLog.TXXLogCObj\\CLSID"));
    EXPECT_EQ("TraceLog.TXXLogCObj.1", value("TraceLog.TXXLogCObj\\CurVer"));
    EXPECT_EQ("TXXLogCObj Class", value(kClassKey));
    EXPECT_EQ("TraceLog.TXXLogCObj.1", value(sub("ProgID")));
    EXPECT_EQ("TraceLog.TXXLogCObj", value(sub("VersionIndependentProgID")));
    EXPECT_TRUE(keyExists(sub("Programmable")));
    EXPECT_EQ("Apartment", value(sub("InprocServer32"), "ThreadingModel"));
    EXPECT_EQ("{10B6B294-243F-4217-B1A1-E30898AC2E2D}", value(sub("TypeLib")));

    std::string path = serverPath();
    EXPECT_TRUE(testkit::fileExists(path)) << path;
    BSTR libPath = nullptr;
    // Asks for version 1.0 in the neutral language. The string is allocated for the caller, who
    // frees it once it has been converted.
    ASSERT_EQ(S_OK, QueryPathOfRegTypeLib(LIBID_TRACELOGLib, 1, 0, 0, &libPath));
    char libPathA[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, libPath, -1, libPathA, sizeof libPathA, nullptr, nullptr);
    SysFreeString(libPath);
    // The type library must be registered from the same file as the server. Case is ignored, as
    // Windows file names do not depend on it.
    EXPECT_EQ(0, lstrcmpiA(path.c_str(), libPathA)) << libPathA;
    // The dual interface is marshalled by the automation marshaller.
    EXPECT_EQ("{00020424-0000-0000-C000-000000000046}",
              value("Interface\\{B95CA65C-9F1A-4ECB-983B-7069B3691EFD}\\ProxyStubClsid32"));

    CLSID fromProgId = {};
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"TraceLog.TXXLogCObj", &fromProgId));
    EXPECT_TRUE(IsEqualCLSID(CLSID_TXXLogCObj, fromProgId));
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"TraceLog.TXXLogCObj.1", &fromProgId));
    EXPECT_TRUE(IsEqualCLSID(CLSID_TXXLogCObj, fromProgId));
}

TEST(RegistrationTest, ServerIsRegisteredWithItsTypeLibrary) { expectRegistered(); }

// Registers and unregisters through the DLL's own entry points, loaded by
// full path, with HKEY_CLASSES_ROOT of this process turned to a scratch
// key: the prefix's registration, which other test programs running at the
// same time rely on, is never touched.
class ReregistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before the redirection below, since the scratch key starts without any
        // registration.
        path = serverPath();
        dll = LoadLibraryA(path.c_str());
        ASSERT_NE(nullptr, dll) << path;
        registerServer = reinterpret_cast<Entry>(GetProcAddress(dll, "DllRegisterServer"));
        unregisterServer = reinterpret_cast<Entry>(GetProcAddress(dll, "DllUnregisterServer"));
        ASSERT_NE(nullptr, registerServer);
        ASSERT_NE(nullptr, unregisterServer);

        // The process id keeps test programs that run at the same time from sharing a scratch key.
        scratchPath = "Software\\TalixSuiteTests\\classes-" + std::to_string(GetCurrentProcessId());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, scratchPath.c_str(), 0, nullptr,
                                                 0, KEY_ALL_ACCESS, nullptr, &scratch, nullptr));
        // From here on, registry calls on HKEY_CLASSES_ROOT in this process work on the scratch
        // key. Other processes are not affected.
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CLASSES_ROOT, scratch));
        // Set only after the call has succeeded, so that restore() undoes a redirection only if
        // there is one.
        overridden = true;
        // The class is registered in the prefix, so its absence here shows that the redirection
        // works before anything is registered or removed.
        ASSERT_FALSE(keyExists(kClassKey));
    }
    // GoogleTest also calls this when an ASSERT in SetUp or in the test fails, so the redirection
    // does not outlast the test.
    void TearDown() override { restore(); }

    // Runs twice when a test calls it before TearDown does. Each handle is cleared once released,
    // so it is not closed again, and a second delete finds no key. The redirection ends first,
    // while the scratch handle is still open, and the DLL stays loaded until the registry is back
    // in order.
    void restore() {
        if (overridden) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        overridden = false;
        if (scratch) RegCloseKey(scratch);
        scratch = nullptr;
        if (!scratchPath.empty()) SHDeleteKeyA(HKEY_CURRENT_USER, scratchPath.c_str());
        if (dll) FreeLibrary(dll);
        dll = nullptr;
    }

    using Entry = HRESULT(STDAPICALLTYPE*)();
    std::string path;
    std::string scratchPath;
    HKEY scratch = nullptr;
    bool overridden = false;
    HMODULE dll = nullptr;
    Entry registerServer = nullptr;
    Entry unregisterServer = nullptr;
};

TEST_F(ReregistrationTest, UnregisterRemovesWhatRegisterBuilds) {
    ASSERT_EQ(S_OK, registerServer());
    expectRegistered();
    // The left side was read from the prefix before the redirection, the right side comes from the
    // scratch key: the DLL must have registered the very file it was loaded from.
    EXPECT_EQ(path, serverPath());

    // Someone else's keys under the class key go when it is registered again.
    RegSetValueA(HKEY_CLASSES_ROOT, sub("Stray").c_str(), REG_SZ, "x", 1);
    // A stray key one level deeper shows that the old tree is removed as a whole and not just its
    // direct subkeys.
    RegSetValueA(HKEY_CLASSES_ROOT, sub("Programmable\\Stray").c_str(), REG_SZ, "x", 1);
    ASSERT_EQ(S_OK, registerServer());
    expectRegistered();
    EXPECT_FALSE(keyExists(sub("Stray")));
    EXPECT_FALSE(keyExists(sub("Programmable\\Stray")));

    // A neighbouring class that must survive: unregistering may take its own key out of CLSID but
    // not the entries beside it.
    RegSetValueA(HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}", REG_SZ, "x", 1);
    ASSERT_EQ(S_OK, unregisterServer());
    EXPECT_FALSE(keyExists("TraceLog.TXXLogCObj.1"));
    EXPECT_FALSE(keyExists("TraceLog.TXXLogCObj"));
    EXPECT_FALSE(keyExists(kClassKey));
    EXPECT_TRUE(keyExists("CLSID\\{00000000-1111-2222-3333-444444444444}"));
    BSTR libPath = nullptr;
    // The type library and the interface entries that came with it must go as well, not only the
    // class keys.
    EXPECT_NE(S_OK, QueryPathOfRegTypeLib(LIBID_TRACELOGLib, 1, 0, 0, &libPath));
    EXPECT_FALSE(keyExists("TypeLib\\{10B6B294-243F-4217-B1A1-E30898AC2E2D}\\1.0"));
    EXPECT_FALSE(keyExists("Interface\\{B95CA65C-9F1A-4ECB-983B-7069B3691EFD}"));
    // Removing again finds nothing to remove and is no error.
    EXPECT_EQ(S_OK, unregisterServer());

    // The prefix kept its registration all along.
    restore();
    expectRegistered();
    // Creating an object proves that the restored registration works, beyond its values looking
    // right.
    Ref<IUnknown> object;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_TXXLogCObj, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IUnknown, object.outVoid()));
}

TEST(TypeLibraryTest, ClientLogsThroughWhatTheTypeLibraryDescribes) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_TRACELOGLib, 1, 0, 0, lib.out()));
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the documentation of the library itself and not of one of its types. Both
    // strings belong to the caller and are freed before the variables are used again.
    ASSERT_EQ(S_OK, lib->GetDocumentation(-1, &name, &help, nullptr, nullptr));
    EXPECT_STREQ(L"TRACELOGLib", name);
    EXPECT_STREQ(L"TraceLog 1.0 Type Library", help);
    SysFreeString(name);
    SysFreeString(help);

    Ref<ITypeInfo> coclass;
    ASSERT_EQ(S_OK, lib->GetTypeInfoOfGuid(CLSID_TXXLogCObj, coclass.out()));
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(S_OK, coclass->GetTypeAttr(&attr));
    EXPECT_EQ(TKIND_COCLASS, attr->typekind);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FCANCREATE);
    // The attributes belong to the type info that handed them out and must go back to that same
    // object, so this comes before attr is filled from the dual interface.
    coclass->ReleaseTypeAttr(attr);
    ASSERT_EQ(S_OK, coclass->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr));
    EXPECT_STREQ(L"TXXLogCObj", name);
    EXPECT_STREQ(L"TXXLogCObj Class", help);
    SysFreeString(name);
    SysFreeString(help);

    // The default interface is the dual class interface.
    HREFTYPE ref = 0;
    // Entry 0 is the first interface the class lists. The call gives only a reference, which
    // GetRefTypeInfo then turns into the type info.
    ASSERT_EQ(S_OK, coclass->GetRefTypeOfImplType(0, &ref));
    Ref<ITypeInfo> dual;
    ASSERT_EQ(S_OK, coclass->GetRefTypeInfo(ref, dual.out()));
    ASSERT_EQ(S_OK, dual->GetTypeAttr(&attr));
    EXPECT_TRUE(IsEqualIID(IID_ITXXLogCObj, attr->guid));
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    dual->ReleaseTypeAttr(attr);
    ASSERT_EQ(S_OK, dual->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr));
    EXPECT_STREQ(L"ITXXLogCObj Interface", help);
    SysFreeString(help);

    // Creating through the type information gives the factory.
    Ref<IDispatch> dispatch;
    // Goes from type information to object to factory without naming the class in a
    // CoCreateInstance call, as a client holding only the library would.
    ASSERT_EQ(S_OK, coclass->CreateInstance(nullptr, IID_IDispatch, dispatch.outVoid()));
    Ref<ILogFactory> factory;
    ASSERT_EQ(S_OK, dispatch->QueryInterface(IID_ILogFactory, factory.outVoid()));
    // Declared before log and so destroyed after it. The log holds the sink until its own
    // destruction and calls Finish on it then.
    tracelog_test::RecordingSink sink;
    Ref<ILogFile> log;
    ASSERT_EQ(S_OK, factory->CreateSinkLog(log.out(), &sink, TRUE, TRUE, FALSE, FALSE));
    EXPECT_EQ(S_OK, log->WriteLine(0, "hello", TRUE, FALSE));
    EXPECT_EQ("0001:\thello\r\n", sink.text());
}

TEST(ModuleResourcesTest, ProjectNameAndVersion) {
    // Loaded as data only: the string resource can be read without running the DLL's code.
    HMODULE dll = LoadLibraryExA(serverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, dll);
    char text[64] = {};
    EXPECT_GT(LoadStringA(dll, 104, text, sizeof text), 0);
    EXPECT_STREQ("TraceLog", text);
    FreeLibrary(dll);

    std::string path = serverPath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    // Serves as a plain byte buffer. VerQueryValueA returns pointers into it, so it must outlive
    // fixed and description.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, &block[0]));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(&block[0], "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first. The high half is thus 1.1 and the low half, MAKELONG(2,
    // 0), is 0.2, which makes file version 1.1.0.2.
    EXPECT_EQ(MAKELONG(1, 1), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(2, 0), fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(1, 1), fixed->dwProductVersionMS);
    char* description = nullptr;
    // The key names the string table by language and code page: 0409 is US English and 04B0 is
    // 1200, Unicode.
    ASSERT_TRUE(VerQueryValueA(&block[0], "\\StringFileInfo\\040904B0\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
    EXPECT_STREQ("TraceLog Module", description);
}

}  // namespace
