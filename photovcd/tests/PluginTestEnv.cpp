/*
 * Gives the tests resource texts, a product identity and a way to write files. UsePluginTexts
 * loads and registers the resource library, then sets the product from TestKeyName and
 * TestVersion; once loaded, later calls just return the kept handle. The process id in the key
 * name keeps simultaneous test processes apart.
 */
#include "PluginTestEnv.h"

#include <ProductInfo.h>
#include <PluginTexts.h>
#include <testkit/ProgramRun.h>
#include <testkit/TempDir.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace snvtest {

std::string TestKeyName() {
    char szName[64];
    std::snprintf(szName, sizeof szName, "SnvWvcdTest%lu", (unsigned long)::GetCurrentProcessId());
    return szName;
}

const char* TestVersion() { return "1.0"; }

HINSTANCE UsePluginTexts() {
    static HINSTANCE hRes = nullptr;
    if (!hRes) {
        hRes = ::LoadLibraryA((testkit::BinFolder() + "\\SNVWVCD_Res.dll").c_str());
        SetPluginTextModule(hRes);
        // Its templates are found as the plug-in's are.
        new CDynLinkLibrary(hRes, hRes);
        QLC_PRODUCT_INFO info = {};
        std::strcpy(info.szProductName, "Picture disc writer test");
        std::strcpy(info.szProductKeyName, TestKeyName().c_str());
        std::strcpy(info.szProductVersion, TestVersion());
        SetProductInfo(info);
    }
    return hRes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    size_t slash = path.find_last_of('\\');
    // A bare file name has no folder part, so nothing is made for it.
    if (slash != std::string::npos) testkit::makeDirs(path.substr(0, slash));
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace snvtest
