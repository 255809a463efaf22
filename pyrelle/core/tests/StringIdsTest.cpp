// Every string id the programs load has a text in PyrelleRes.dll, so no
// message box or status line comes up empty; a result whose id names no
// text is shown with the general failure text.

#include <gtest/gtest.h>

#include <engine/EngineInterfaces.h>

#include <string>
#include <vector>

#include "ResultMessages.h"
#include "afx/AfxTestSeam.h"
#include "progress_ids.h"

namespace {

struct UsedId {
    UINT id;
    const char* where;
};

// Gathered from the sources when the tests are built.
const UsedId kUsedIds[] = {
#include "UsedStringIds.inc"
};

std::string Text(UINT id) {
    CString text;
    text.LoadString(id);
    return std::string(text);
}

TEST(StringIds, EveryIdTheProgramsLoadHasAText) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dll(path);
    dll = dll.substr(0, dll.find_last_of('\\') + 1) + "PyrelleRes.dll";
    HMODULE resources = LoadLibraryExA(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, resources) << dll;

    std::vector<UsedId> ids(std::begin(kUsedIds), std::end(kUsedIds));
    ASSERT_GT(ids.size(), 50u) << "the ids were not gathered";
    // The statuses the progress window shows on its status line.
    for (UINT id = 5923; id <= 5954; ++id) ids.push_back({id, "engine status"});
    for (UINT id = 20065; id <= 20069; ++id) ids.push_back({id, "program status"});

    std::string missing;
    for (const UsedId& used : ids) {
        char text[4] = {};
        if (LoadStringA(resources, used.id, text, sizeof text) == 0)
            missing += std::to_string(used.id) + " (" + used.where + ")\n";
    }
    FreeLibrary(resources);
    EXPECT_EQ("", missing);
}

TEST(StringIds, AResultWithoutATextShowsTheGeneralFailureText) {
    EXPECT_EQ(Text(5204), std::string(gfnResultMessageText(ENGINE_E_BUSY)));
    EXPECT_FALSE(Text(5204).empty());

    // An engine code whose low word names no string, and a code of no one's.
    for (HRESULT hr : {(HRESULT)0x800415FFL, (HRESULT)0x80070005L}) {
        CString general;
        general.Format(IDS_ERR_CODE, (unsigned)hr);
        EXPECT_EQ(std::string(general), std::string(gfnResultMessageText(hr)));
    }

    struct Shown {
        std::vector<std::string> texts;
        static int Hook(void* self, HWND, LPCTSTR text, LPCTSTR, UINT, UINT) {
            static_cast<Shown*>(self)->texts.push_back(text ? text : "");
            return IDOK;
        }
    } shown;
    AfxSetMessageBoxHook(&Shown::Hook, &shown);
    gfnShowMessage(0x15FF, MB_OK);
    gfnShowMessage(5601, MB_OK);
    AfxSetMessageBoxHook(nullptr, nullptr);
    ASSERT_EQ(2u, shown.texts.size());
    EXPECT_EQ(Text(IDS_ERR_FAIL), shown.texts[0]);
    EXPECT_EQ(Text(5601), shown.texts[1]);
    EXPECT_FALSE(shown.texts[1].empty());
}

}  // namespace
