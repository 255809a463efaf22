// DvdShared's settings: the INI files, the program's name and version, the
// libraries' message box and the path helper.
#include <DvdSettings.h>
#include <gtest/gtest.h>

#include <string>

#include "afx/AfxTestSeam.h"
#include "q32Comm.h"

namespace {

// Checks the settings calls against the same system services they use: the application-data
// folders, the test program's own version resource and the class library's message boxes. Expected
// INI paths are built from the q32 helpers, and the file is then written and read through the
// profile calls. The INI test works on the file GetDVDAPIniFile names and deletes it before and
// after. Message boxes are caught by a hook, so none waits for a user.
TEST(DvdSettings, IniFilesLieInTheApplicationDataFolders) {
    char user[MAX_PATH] = "", shared[MAX_PATH] = "", name[MAX_PATH] = "";
    ASSERT_TRUE(q32GetAppDataFolder(user, MAX_PATH, 0, TRUE));
    ASSERT_TRUE(q32GetAppDataFolder(shared, MAX_PATH, 1, TRUE));
    ASSERT_TRUE(q32GetAppIni(name, MAX_PATH));
    const CString program = GetDVDAPIniFile(DVDAP_INI_PROGRAM);
    EXPECT_STREQ(std::string(std::string(user) + "DVDKinetra.ini").c_str(), (LPCTSTR)program);
    EXPECT_STREQ(std::string(std::string(shared) + name).c_str(), (LPCTSTR)GetDVDAPIniFile(DVDAP_INI_SHARED));
    // 7 is neither of the two kinds, which gives an empty path.
    EXPECT_TRUE(GetDVDAPIniFile(7).IsEmpty());
    // The section the conversion reads: a value written there is read back
    // from the same file, and a missing one gives the reader's default.
    ::DeleteFileA(program);
    EXPECT_EQ(0u, ::GetPrivateProfileIntA("Convert", "AlwaysConvert", 0, program));
    ASSERT_TRUE(::WritePrivateProfileStringA("Convert", "AlwaysConvert", "1", program));
    EXPECT_EQ(1u, ::GetPrivateProfileIntA("Convert", "AlwaysConvert", 0, GetDVDAPIniFile(DVDAP_INI_PROGRAM)));
    // The file and section exist by now, so this covers a missing key, where the read above
    // covered a missing file.
    EXPECT_EQ(0u, ::GetPrivateProfileIntA("Convert", "AlwaysConvertAudio", 0, GetDVDAPIniFile(DVDAP_INI_PROGRAM)));
    ::DeleteFileA(program);
}

TEST(DvdSettings, KeyNameAndVersionComeFromTheProgramsVersionResource) {
    // Starting from "x" shows that the calls really replace the strings.
    CString name = "x", version = "x";
    ASSERT_TRUE(DVDGetAPPKeyName(name));
    ASSERT_TRUE(DVDGetAPPVersion(version));
    EXPECT_STREQ("Talix DVD Kinetra", (LPCTSTR)name);
    EXPECT_STREQ("3.0", (LPCTSTR)version);
}

// Stands in for the message box: records what would be shown and returns the preset answer. The
// hook gets the Box through its context pointer, so the Box must outlive the hook's registration.
struct Box {
    std::string text, caption;
    UINT type = 0;
    int answer = IDYES;
    static int Hook(void* context, HWND, LPCTSTR text, LPCTSTR caption, UINT type, UINT) {
        Box* box = (Box*)context;
        box->text = text;
        box->caption = caption;
        box->type = type;
        return box->answer;
    }
};

TEST(DvdSettings, MessagesCarryTheLibrarysCaptionAndGiveTheAnswer) {
    Box box;
    AfxSetMessageBoxHook(&Box::Hook, &box);
    EXPECT_EQ(IDYES, ShowMessage(nullptr, "The file C:\\a.mpg is missing.", MB_YESNO));
    EXPECT_EQ("The file C:\\a.mpg is missing.", box.text);
    EXPECT_EQ("Talix DVD Kinetra", box.caption);
    EXPECT_EQ((UINT)MB_YESNO, box.type);
    box.answer = IDOK;
    // The library has no string 17999, so the number itself becomes the caption.
    EXPECT_EQ(IDOK, ShowMessage(nullptr, "x", MB_OK, 17999));
    EXPECT_EQ("17999", box.caption);
    // Taken out before box goes out of scope, since the hook points to it.
    AfxSetMessageBoxHook(nullptr, nullptr);
}

TEST(DvdSettings, AddSlashEndsNonEmptyPathsWithOneBackslash) {
    // The last case is 259 characters long, too long for a slash within MAX_PATH, so the buffer
    // form returns it unchanged.
    struct Case {
        std::string in, out;
    } cases[] = {{"C:\\Video", "C:\\Video\\"}, {"C:\\Video\\", "C:\\Video\\"}, {"", ""},
                 {std::string(MAX_PATH - 1, 'a'), std::string(MAX_PATH - 1, 'a')}};
    for (const Case& c : cases) {
        char buffer[MAX_PATH + 1] = "";
        lstrcpynA(buffer, c.in.c_str(), sizeof buffer);
        _dvdAddSlash(buffer);
        EXPECT_EQ(c.out, buffer);
        CString text = c.in.c_str();
        _dvdAddSlash(text);
        // The CString form has no such limit: the 259 characters do get their backslash here.
        EXPECT_EQ(c.in.empty() ? "" : (c.in.back() == '\\' ? c.in : c.in + "\\"), std::string((LPCTSTR)text));
    }
}

}  // namespace
