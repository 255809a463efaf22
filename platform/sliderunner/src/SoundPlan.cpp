/*
 * Turns a show into independent sources, each with a start, a time limit and a run of files, and
 * keeps at most one file of each playing. Preparing reads the show once and keeps the opened file
 * infos; after that, updates with the show's clock compare the file due with the one playing and
 * switch only when they differ. Stopping ends playback but keeps the layout, so the next update
 * resumes from the clock.
 */
#include "SoundPlan.h"

#include <cstring>

namespace sliderunner {

SoundPlan::~SoundPlan() {
    // Playback ends first, because the players work on the infos freed below.
    stop();
    for (Source& s : m_sources)
        for (File& f : s.files) m_libs.uVideoFreeFileInfo(f.info.get());
}

void SoundPlan::prepare(const std::string& showPath, const std::vector<double>& starts, std::string* problem) {
    problem->clear();
    HSNVSHOW show = m_libs.snvLoadShow(showPath.c_str());
    if (!show || starts.empty()) {
        if (show) m_libs.snvFreeShow(show);
        return;
    }
    const double end = starts.back();
    // A file the source plays: false when it has no sound that can be read.
    auto add = [&](Source& s, const std::string& path, bool optional) {
        File f;
        f.info.reset(new MEDIA_FILE_INFO());
        f.info->cbSize = sizeof(MEDIA_FILE_INFO);
        lstrcpynA(f.info->szPath, path.c_str(), sizeof f.info->szPath);
        // A rejected file is freed here, since the destructor reaches only stored ones. It takes
        // up no time: the next file of the source follows the previous one directly.
        if (!m_libs.uVideoGetFileInfo(f.info.get()) || !f.info->wHasAudio || !f.info->dwSampleRate) {
            if (!optional && problem->empty()) problem->assign("The sound " + path + " cannot be played.");
            m_libs.uVideoFreeFileInfo(f.info.get());
            return;
        }
        f.length = (double)f.info->dwSampleCount / f.info->dwSampleRate;
        s.files.push_back(std::move(f));
    };
    char name[MAX_PATH];
    for (int i = 0, n = m_libs.snvGetSoundCount(show); i < n; ++i) {
        Source s;
        s.start = m_libs.snvGetSoundStart(show, i);
        s.limit = end - s.start;
        for (int k = 0, m = m_libs.snvGetSoundFileCount(show, i); k < m; ++k)
            if (m_libs.snvGetSoundFile(show, i, k, name, sizeof name)) add(s, name, false);
        if (!s.files.empty() && s.limit > 0) m_sources.push_back(std::move(s));
    }
    // Each slide needs its own start and the next entry, so the last entry serves only as an end.
    for (int i = 0, n = m_libs.snvGetItemCount(show); i < n && i + 1 < (int)starts.size(); ++i) {
        SNVSLIDE_ITEM item = {};
        item.cbSize = sizeof item;
        if (!m_libs.snvGetItem(show, i, &item)) continue;
        auto slideSound = [&](const char* path, bool optional) {
            Source s;
            s.start = starts[i];
            s.limit = starts[i + 1] - starts[i];
            add(s, path, optional);
            if (!s.files.empty()) m_sources.push_back(std::move(s));
        };
        if (item.nKind == SNV_ITEM_VIDEO) slideSound(item.szFile, true);
        if (item.nFile2Kind == SNV_FILE2_SOUND && item.szFile2[0]) slideSound(item.szFile2, false);
    }
    m_libs.snvFreeShow(show);
}

void SoundPlan::end(Source& s) {
    if (s.current >= 0) m_libs.uVideoPlayEnd(s.files[s.current].info.get(), 0);
    s.current = -1;
}

void SoundPlan::update(double seconds) {
    for (Source& s : m_sources) {
        double at = seconds - s.start;
        int file = -1;
        // The limit is exclusive: a slide's sound ends at the very moment the next slide begins.
        if (at >= 0 && at < s.limit) {
            for (size_t i = 0; i < s.files.size(); ++i) {
                if (at < s.files[i].length) {
                    file = (int)i;
                    break;
                }
                // Leaves the offset within the file due. With files of 4 s and 6 s and 7 s
                // elapsed, the second is due at 3 s, sample 132300 at 44100 Hz.
                at -= s.files[i].length;
            }
        }
        // A jump within the same file goes unnoticed here, so stop() must come before the update
        // that follows a jump.
        if (file == s.current) continue;
        end(s);
        if (file < 0 || file == s.refused) continue;
        MEDIA_FILE_INFO* info = s.files[file].info.get();
        const DWORD sample = (DWORD)(at * info->dwSampleRate);
        if (!m_libs.uVideoPlayBegin(info, nullptr, nullptr)) {
            s.refused = file;
            continue;
        }
        if (!m_libs.uVideoPlayAction(info, 1, 0, 0, (DWORD_PTR)sample, 0)) {
            m_libs.uVideoPlayEnd(info, 0);
            s.refused = file;
            continue;
        }
        s.current = file;
    }
}

void SoundPlan::stop() {
    for (Source& s : m_sources) end(s);
}

int SoundPlan::playing() const {
    int n = 0;
    for (const Source& s : m_sources) n += s.current >= 0 ? 1 : 0;
    return n;
}

}  // namespace sliderunner
