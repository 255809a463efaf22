#pragma once
// A build in a work folder: the shows' streams that the show writer left,
// the menu page of the menu writer, the disc authored from them (a Video
// CD or SVCD image, or a DVD folder) and the record that says what it was
// made from, so that a later job can take it again.

#include "JobCommon.h"

#include <engine/EngineInterfaces.h>

#include <functional>
#include <string>
#include <vector>

namespace jobs {

// The options that shape the authored disc (not its streams).
struct AuthorOptions {
    std::string name;
    bool menu = false;
    bool repeat = false;
    int afterPlay = 1;  // 1 menu, 2 next show, 3 stop
    bool operator==(const AuthorOptions& o) const {
        return name == o.name && menu == o.menu && repeat == o.repeat && afterPlay == o.afterPlay;
    }
};

struct SourceFile {
    std::string path;
    ULONGLONG size = 0;
    ULONGLONG time = 0;
};

struct BuildRecord {
    int level = 0;
    bool ntsc = false;
    JOB_ENGINE_RECORD record = {};
    AuthorOptions options;
    std::vector<std::string> streams;  // file names in the build folder
    std::vector<SourceFile> sources;   // the shows and their media as they were
};

// The stream file of show n (from 0) and the menu page.
std::string StreamName(int show);
#define JOB_MENU_PAGE_NAME "menu.bmp"
// The authored disc in the build folder: "disc.ixb" or the folder "DVD".
std::string BuiltDiscName(int level);

bool LoadBuildRecord(const std::string& buildFolder, BuildRecord* record);
bool SaveBuildRecord(const std::string& buildFolder, const BuildRecord& record);
void DeleteBuildRecord(const std::string& buildFolder);
// The files of shows as they are now (the documents and their media).
std::vector<SourceFile> SourcesOf(const std::vector<std::string>& shows);
// The record's sources are unchanged and its streams and disc are there.
bool BuildIntact(const std::string& buildFolder, const BuildRecord& record);

// Progress 0 to 100 of one part; false stops the work (E_ABORT).
using PartProgress = std::function<bool(int percent)>;

// Engine progress into a part's percent, cancelling when the part says.
class PartSink : public IEngineProgressEvents2 {
public:
    explicit PartSink(const PartProgress& p) : m_progress(p) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEngineProgressEvents2)) return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override {
        const bool go = m_progress(percent);
        if (cancel) *cancel = go ? FALSE : TRUE;
        return S_OK;
    }

private:
    const PartProgress& m_progress;
};

// Authors the record's disc from its streams (and menu page) into the
// build folder (a Video CD or SVCD ".ixb"/".ixa" at out, or a DVD folder
// out\VIDEO_TS).
HRESULT AuthorDisc(const std::string& buildFolder, const BuildRecord& record, const std::string& out,
                   const PartProgress& progress, std::string* problem);
// Writes a DVD folder (holding VIDEO_TS) as an ISO 9660 + UDF image.
HRESULT WriteDvdImage(const std::string& dvdFolder, const std::string& label, const std::string& image,
                      const PartProgress& progress);
// Cell index of the menu page of count shows (three a row) at a size: the
// picture the menu writer draws there and the button of that show.
void MenuCell(int index, int count, int width, int height, RECT* cell);
// Copies a built VIDEO_TS into target (a path ending in VIDEO_TS, or the
// folder that takes it), with an empty AUDIO_TS beside it; a copy that
// fails or is stopped takes back the files it wrote.
HRESULT CopyDvdFolder(const std::string& builtVideoTs, const std::string& target, const PartProgress& progress);
// The VIDEO_TS folder a DVD folder option names.
std::string VideoTsOf(const std::string& target);
// A volume name of d-characters (A-Z, 0-9, _), at most 32.
std::string VolumeName(const std::string& name, int level);

}  // namespace jobs
