#pragma once
// A content builder of the authoring face, as the tests' host makes one:
// it fills the play lists, answers the cache questions from a table, adds
// extra files, and keeps what the base asked of it.

#include <burnthread/BurnThread.h>

#include <AvConvert.h>

#include <string>
#include <vector>

#include "BurnThreadFixtures.h"

namespace bttest {

typedef burnthread_options::IBurnUIParamSetting Options;

class AuthoringBuilder : public burnthread_authoring::CuBurnThreadBase {
public:
    AuthoringBuilder();
    ~AuthoringBuilder() override;

    long GetRomData(ILdvdFileFolder* root, unsigned long, unsigned long) override;
    void UpdateBuildType() override;
    void fnUpdateCaptureToDiscInfo() override {}
    long OnCheckCacheStatus(unsigned type, long arg) override;

    Options* options() { return GetBurnUIparamSetting(); }
    // Empty roots, as the builder's play-list set-up makes them.
    void ResetPlayLists();
    // The conversion profile (PAL or NTSC, the option set's format).
    void SetProfile(bool pal);

    // Title adders.
    CVideoPlayList* AddVideo(const std::string& source, DWORD first, DWORD end, std::vector<DWORD> chapters,
                             bool chapterMenu, CPlayListComposite* parent = nullptr);
    CImgPlayList* AddImages(const std::vector<std::string>& pictures, double seconds, const std::string& music,
                            int rotation = 0);
    // A menu page of menu track with buttons: types 1 (scene), 2, 3, 4.
    CMenuPlayList* AddMenuPage(int track, int page, const std::vector<int>& types, bool still = true,
                               const std::string& music = "");

    std::vector<std::string> extraFiles;   // added at the root by GetRomData
    int romDataCalls = 0;
    int updateCalls = 0;
    std::vector<std::pair<unsigned, std::string>> cacheCalls;
    int cacheAnswer[4] = {0, 0, 0, 0};     // usable answers of types 0 to 3
    std::string working;                   // the working folder
};

}  // namespace bttest
