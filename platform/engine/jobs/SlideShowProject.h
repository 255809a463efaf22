#pragma once
// The engine project of slide shows: the shows (SnvSlide documents), the
// disc kind, name and TV system, and the sizes of the outputs made from
// them.

#include "JobCommon.h"

#include <mutex>
#include <string>
#include <vector>

namespace jobs {

// The object's own face, for the other job objects of this module.
JOB_GUID(IID_SlideShowProjectObject, 0x2F0C5E41, 0x7D19, 0x4B5E, 0x9A, 0x0D, 0x4E, 0x61, 0x2B, 0x8C, 0x33, 0x17);

struct ShowEntry {
    std::string path;
    double seconds = 0;
    int slides = 0;
};

// One show's render mode for a level and TV system (0 for an unknown level).
int RenderMode(int level, bool ntsc);
int LevelOfKind(int kind);

class SlideShowProject : public ServiceObject,
                         public ISlideShowProject,
                         public IEngineProjectItems,
                         public IEngineProjectDisc,
                         public IEngineProjectState,
                         public IProjectDiscModel {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;

    // ISlideShowProject
    BYTE STDMETHODCALLTYPE Clear() override;
    BYTE STDMETHODCALLTYPE AddShow(const char* showPath, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE SetDiscKind(int kind) override;
    BYTE STDMETHODCALLTYPE SetName(const char* name) override;
    BYTE STDMETHODCALLTYPE SetTvSystem(int ntsc) override;
    BYTE STDMETHODCALLTYPE GetShowCount(int* count) override;
    BYTE STDMETHODCALLTYPE EstimateSizes(JOB_PROJECT_SIZES* sizes, int* seconds, CafErrorInfo* error) override;
    // IEngineProjectItems
    BYTE STDMETHODCALLTYPE CountShows(int what, int* value, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE CountLeadTitles(int what, int* value, CafErrorInfo* error) override;
    // IEngineProjectDisc
    BYTE STDMETHODCALLTYPE GetDiscModel(IProjectDiscModel** model) override;
    // IEngineProjectState
    BYTE STDMETHODCALLTYPE IsChanged(BYTE* changed) override;
    BYTE STDMETHODCALLTYPE Update(int reserved) override;
    // IProjectDiscModel
    BYTE STDMETHODCALLTYPE GetLevel(int* level) override;

    // For the writers and the disc job: a copy taken under the lock.
    struct Snapshot {
        std::vector<ShowEntry> shows;
        int kind = JOB_KIND_DVD;
        bool ntsc = false;
        std::string name;
        int level() const { return LevelOfKind(kind); }
    };
    Snapshot snapshot() const;

    // The sizes of a snapshot's outputs; false (error filled) when a show
    // cannot be read.
    static bool Estimate(const Snapshot& s, JOB_PROJECT_SIZES* sizes, CafErrorInfo* error);

private:
    mutable std::mutex m_lock;
    Snapshot m_data;
    bool m_changed = true;
    JOB_PROJECT_SIZES m_sizes = {};
};

// The project behind a service object of this module; NULL for another.
SlideShowProject* ProjectOf(IafServiceObject* object);

}  // namespace jobs
