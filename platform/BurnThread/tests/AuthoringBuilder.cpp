/*
 * Fills the play lists an authoring job is built from and gives the base its overrides, which
 * count or list their calls and answer from fields a test sets beforehand. Title indexes come from
 * how many titles the title root already holds, so titles are to be added in the order they should
 * have. The working folder must be set before SetProfile or AddMenuPage, since both use it as it
 * stands at the call.
 */
#include "AuthoringBuilder.h"

#include <cstdio>

#include "testkit/TempDir.h"

namespace bttest {

AuthoringBuilder::AuthoringBuilder() { ResetPlayLists(); }

AuthoringBuilder::~AuthoringBuilder() {}

// The constructor runs this as well, so the base must have left the three pointers null or
// pointing at lists that may be deleted.
void AuthoringBuilder::ResetPlayLists() {
    delete m_pFirstPlayPlayList;
    delete m_pTitlePlayList;
    delete m_pMenuPlayList;
    m_pFirstPlayPlayList = new CPlayListComposite();
    m_pTitlePlayList = new CPlayListComposite();
    m_pMenuPlayList = new CPlayListComposite();
    m_nMenuPageTotal = 0;
}

void AuthoringBuilder::SetProfile(bool pal) {
    m_pReuseMgr->fnSetWorkingDirectory(working.c_str());
    // PAL is numbered 2 here but 1 in m_nTVSystem below; NTSC is 0 in both.
    m_pReuseMgr->fnSetProfile(pal ? 2 : 0, (int)options()->GetDiscFormat(),
                              AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX, 2);
    m_nTVSystem = pal ? 1 : 0;
}

long AuthoringBuilder::GetRomData(ILdvdFileFolder* root, unsigned long, unsigned long) {
    ++romDataCalls;
    // The first file that fails ends the loop with its HRESULT, and the files after it are not
    // added.
    for (const std::string& f : extraFiles) {
        HRESULT hr = root->AddFile(f.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// As the engine proxy decides it.
void AuthoringBuilder::UpdateBuildType() {
    ++updateCalls;
    Options* o = options();
    if (o->GetDiscFormat() != DISC_DVD) {
        if (o->IsRecordToDisc() || o->IsBuildImage()) m_nBuildType = 1;
        return;
    }
    // +VR output wins over the other options. Otherwise an image alone gives 1, an image with
    // recording 3, and no image 2, whether or not a disc is recorded.
    if (BurnIsPlusVROutput(o->GetOutputType())) m_nBuildType = 4;
    else if (!o->IsBuildImage()) m_nBuildType = 2;
    else m_nBuildType = o->IsRecordToDisc() ? 3 : 1;
}

long AuthoringBuilder::OnCheckCacheStatus(unsigned type, long arg) {
    // From type 4 on the argument is read as text and copied; for types 0 to 3 it points at the
    // int that takes the answer.
    cacheCalls.push_back({type, type >= 4 && arg ? std::string((const char*)arg) : std::string()});
    if (type <= 3 && arg) *(int*)arg = cacheAnswer[type];
    return 0;
}

CVideoPlayList* AuthoringBuilder::AddVideo(const std::string& source, DWORD first, DWORD end,
                                           std::vector<DWORD> chapters, bool chapterMenu, CPlayListComposite* parent) {
    if (!parent) parent = m_pTitlePlayList;
    const bool firstPlay = parent == m_pFirstPlayPlayList;
    CVideoPlayList* list = new CVideoPlayList(chapterMenu, firstPlay);
    list->fnSetInOut(first, end);
    list->fnAddElement(source.c_str(), first, end, first, end, "");
    // Counted before the list joins its parent, so the first title gets 0 and the second 1.
    list->fnSetTitleIndex(firstPlay ? -1 : m_pTitlePlayList->fnGetCount());
    list->fnAddToPlayList(parent);
    int n = 1;
    for (DWORD c : chapters) (new CChapterItem(c, c, n++))->fnAddToPlayList(list);
    return list;
}

CImgPlayList* AuthoringBuilder::AddImages(const std::vector<std::string>& pictures, double seconds,
                                          const std::string& music, int rotation) {
    CImgPlayList* list = new CImgPlayList(0, m_pTitlePlayList->fnGetCount(), 2, music.c_str());
    list->fnAddToPlayList(m_pTitlePlayList);
    for (const std::string& p : pictures) {
        CImgFileItem* item = new CImgFileItem();
        item->fnSetItem(p.c_str(), seconds, 10, 0, 0, "");
        item->fnSetRotation(rotation);
        item->fnAddToPlayList(list);
    }
    return list;
}

CMenuPlayList* AuthoringBuilder::AddMenuPage(int track, int page, const std::vector<int>& types, bool still,
                                             const std::string& music) {
    const bool dvd = options()->GetDiscFormat() == DISC_DVD;
    const int width = dvd ? 720 : 352, height = dvd ? 576 : 288;
    CMenuPlayList* list = new CMenuPlayList();
    list->fnSetMenuPage(track, page);
    list->fnSetStill(still ? 1 : 0);
    list->fnSetMotionLength(still ? 0 : 1);
    list->fnSetMainMenu(track == 0);
    list->fnSetTitleIndex(track - 1);
    std::vector<RECT> rects;
    for (size_t b = 0; b < types.size(); ++b) {
        // On a 720 wide page button 1 spans 168 to 288 and button 4 spans 600 to 720, so five
        // buttons fill the row.
        RECT r = {(LONG)(24 + b * width / 5), height / 3, (LONG)(24 + b * width / 5 + width / 6), height / 3 + height / 5};
        rects.push_back(r);
    }
    char name[64];
    sprintf(name, "\\~Menu%03d-%03d.bmp", track, page);
    const std::string image = working + name;
    sprintf(name, "\\~MenuHL%03d-%03d.bmp", track, page);
    const std::string highlight = dvd ? working + name : std::string();
    WriteMenuBitmaps(image, highlight, width, height, rects, track ? 0x203080 : 0x602020);
    list->fnSetMenuImageFileName(image.c_str());
    list->fnSetMenuHLImageFileName(highlight.c_str());
    if (dvd) {
        for (int type = 1; type <= 3; ++type) {
            PLAYLIST_HLCOLOR selected = {RGB(255, 255, 0), 15}, activated = {RGB(255, 0, 0), 15};
            list->fnSetHLColor(type, selected, activated);
        }
    }
    list->fnAddAudioBKFileName(music.c_str());
    list->fnAddToPlayList(m_pMenuPlayList);
    for (size_t b = 0; b < types.size(); ++b) {
        CBtnPlayList* btn = new CBtnPlayList();
        btn->fnSetType(types[b]);
        btn->fnSetRect(rects[b]);
        const int n = (int)types.size();
        // Neighbours are numbered from 1, with 0 at the ends: the middle one of three buttons gets
        // 1 and 3.
        btn->fnSetNeighbours(0, 0, b > 0 ? (int)b : 0, b + 1 < (size_t)n ? (int)b + 2 : 0);
        btn->fnAddToPlayList(list);
    }
    ++m_nMenuPageTotal;
    return list;
}

}  // namespace bttest
