// Registry scripts: what they accept and what applying and removing them
// does, under a scratch key of the current user.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <string>

#include "comserver/RegistryScript.h"

using comserver::RegistryScript;

namespace {

// Parses one script that uses all four statements, then a set of bad lines one at a time.
TEST(RegistryScriptTest, ParsesStatementsAndRejectsMalformedLines) {
    RegistryScript script;
    std::string error;
    // Mixes CRLF and LF endings, and writes one key line without blanks around '=' to show that
    // the sign ends a word.
    ASSERT_TRUE(script.parse("# comment\r\n"
                             "; comment too\n"
                             "\n"
                             "keep CLSID\n"
                             "force \"A B\\C\" = \"x = y\"\n"
                             "key A\\D=\"%MODULE%\"\n"
                             "value A\\D \"Threading Model\" = \"Apartment\"\n"
                             "key A\\E\n",
                             &error))
        << error;
    // Eight lines go in, but the two comments and the blank line leave no entry.
    ASSERT_EQ(5u, script.lines().size());
    const auto& l = script.lines();
    EXPECT_EQ(RegistryScript::Kind::Keep, l[0].kind);
    EXPECT_EQ(4, l[0].number);
    EXPECT_EQ(RegistryScript::Kind::Force, l[1].kind);
    EXPECT_EQ("A B\\C", l[1].path);
    // The '=' inside the quotes is text and does not split the data.
    EXPECT_EQ("x = y", l[1].data);
    // Parsing leaves the name in place; it is replaced only on apply or remove.
    EXPECT_EQ("%MODULE%", l[2].data);
    EXPECT_EQ(RegistryScript::Kind::Value, l[3].kind);
    EXPECT_EQ("Threading Model", l[3].name);
    EXPECT_FALSE(l[4].hasData);

    // In the open string case the second quote closes the first string, x becomes a bare word, and
    // the last quote has no partner.
    const char* bad[] = {
        "remove A",             // unknown statement
        "key",                  // no path
        "key A = ",             // no value
        "key A \"x\"",          // no '='
        "keep A = \"x\"",       // keep takes no value
        "value A = \"x\"",      // no value name
        "value A n \"x\"",      // no '='
        "key \"A = \"x\"",      // open string
        "key \\A",              // path from the root's parent
        "key A\\",
        "\"key\" A",
    };
    for (const char* line : bad) {
        std::string text = "key Good\n" + std::string(line) + "\n";
        EXPECT_FALSE(script.parse(text, &error)) << line;
        EXPECT_EQ(0u, error.find("line 2:")) << error;
        EXPECT_TRUE(script.lines().empty());
    }
}

// Gives each test an empty scratch key as root, in place of HKEY_CLASSES_ROOT.
class RegistryScriptApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart.
        rootPath = "Software\\TalixSuiteTests\\comserver-" + std::to_string(GetCurrentProcessId());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, rootPath.c_str(), 0, nullptr,
                                                 0, KEY_ALL_ACCESS, nullptr, &root, nullptr));
    }
    void TearDown() override {
        // root is still null when SetUp could not create the key.
        if (root) RegCloseKey(root);
        SHDeleteKeyA(HKEY_CURRENT_USER, rootPath.c_str());
    }

    bool exists(const char* path) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    }
    // Returns a marker text instead of failing, so a mismatch shows whether the key or only the
    // value was missing. A null name reads the default value.
    std::string value(const char* path, const char* name = nullptr) {
        char data[512] = {};
        DWORD size = sizeof data;
        HKEY k = nullptr;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
        LONG rc = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(k);
        return rc == ERROR_SUCCESS ? data : "<no value>";
    }

    std::string rootPath;
    HKEY root = nullptr;
};

// Runs a full register and unregister cycle with keys of another owner in place, to show which of
// them survive.
TEST_F(RegistryScriptApplyTest, AppliesAndRemovesWithSubstitutions) {
    RegistryScript script;
    ASSERT_TRUE(script.parse("keep Shared\n"
                             "key Prog.1 = \"Class\"\n"
                             "key Prog.1\\CLSID = \"{1}\"\n"
                             "force Shared\\{1} = \"Class\"\n"
                             "force Shared\\{1}\\Programmable\n"
                             "key Shared\\{1}\\Server = \"%MODULE%\"\n"
                             "value Shared\\{1}\\Server Model = \"100%%\"\n"));
    // Someone else's keys: beside the script's, and inside a forced key.
    RegSetValueA(root, "Shared\\Other", REG_SZ, "theirs", 6);
    // Lies inside the key that the script forces, so apply has to clear it away.
    RegSetValueA(root, "Shared\\{1}\\Stale", REG_SZ, "old", 3);

    ASSERT_EQ(S_OK, script.apply(root, {{"MODULE", "C:\\dir\\x.dll"}}));
    EXPECT_EQ("Class", value("Prog.1"));
    EXPECT_EQ("{1}", value("Prog.1\\CLSID"));
    EXPECT_EQ("Class", value("Shared\\{1}"));
    EXPECT_TRUE(exists("Shared\\{1}\\Programmable"));
    // A force line without data creates the key but sets no default value.
    EXPECT_EQ("<no value>", value("Shared\\{1}\\Programmable"));
    EXPECT_EQ("C:\\dir\\x.dll", value("Shared\\{1}\\Server"));
    EXPECT_EQ("100%", value("Shared\\{1}\\Server", "Model"));
    // Gone because force deletes the whole subtree before creating it again, while the key beside
    // it is left alone.
    EXPECT_FALSE(exists("Shared\\{1}\\Stale"));
    EXPECT_EQ("theirs", value("Shared\\Other"));

    // Deletes Server, Programmable, {1}, Prog.1\CLSID and Prog.1 in that order; the keep line for
    // Shared is passed over.
    ASSERT_EQ(S_OK, script.remove(root, {{"MODULE", "C:\\dir\\x.dll"}}));
    EXPECT_FALSE(exists("Prog.1"));
    EXPECT_FALSE(exists("Shared\\{1}"));
    EXPECT_TRUE(exists("Shared"));
    EXPECT_EQ("theirs", value("Shared\\Other"));
    // Nothing left to remove is no error.
    EXPECT_EQ(S_OK, script.remove(root, {{"MODULE", "C:\\dir\\x.dll"}}));
}

// The valid line for A comes first on purpose: if lines were expanded one by one while writing, A
// would exist after the failure.
TEST_F(RegistryScriptApplyTest, UnknownSubstitutionIsRefusedBeforeWriting) {
    RegistryScript script;
    ASSERT_TRUE(script.parse("key A = \"ok\"\nkey B = \"%NOPE%\"\n"));
    EXPECT_EQ(E_INVALIDARG, script.apply(root, {{"MODULE", "x"}}));
    EXPECT_FALSE(exists("A"));
    // The percent sign is never closed. Parsing accepts it, because names are looked at only when
    // the lines are expanded.
    ASSERT_TRUE(script.parse("key A = \"%MODULE\"\n"));
    EXPECT_EQ(E_INVALIDARG, script.apply(root, {{"MODULE", "x"}}));
    EXPECT_FALSE(exists("A"));
}

}  // namespace
