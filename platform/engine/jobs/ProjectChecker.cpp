// The project checker: the host's items against the project, the playing
// time, the disc in the recorder against the level.

#include "DiscBuild.h"
#include "JobRegistry.h"
#include "ServiceClasses.h"
#include "SlideShowProject.h"

#include <SnvSlide.h>

#include <cstdio>
#include <new>

namespace jobs {

namespace {

const GUID* const kJob = &AFDETAIL_DISC_JOB;

int maxTitles(int level) { return level == JOB_LEVEL_DVD ? 99 : 98; }
// Playing time a disc of the level holds, in seconds: 80 minutes of a
// Video CD or SVCD, nine hours of a DVD at the lowest rates.
int maxSeconds(int level) { return level == JOB_LEVEL_DVD ? 9 * 3600 : 80 * 60; }

class ProjectChecker : public ServiceObject, public IDiscProjectChecker {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override {
        if (!out) return 0;
        *out = nullptr;
        if (Answer(iid, IID_IDiscProjectChecker, static_cast<IDiscProjectChecker*>(this), out)) return 1;
        SetError(error, JOBERR_UNKNOWN_INTERFACE, kJob);
        return 0;
    }
    BYTE STDMETHODCALLTYPE Check(BYTE* ok, int* reason, int level, int count, int itemQuery, const int* items,
                                 int projectTotal, int, int) override {
        if (!ok || !reason || (count > 0 && !items)) return 0;
        *ok = 0;
        *reason = 0;
        int on = 0;
        for (int i = 0; i < count; ++i) on += items[i] != 0;
        if (count <= 0 || projectTotal <= 0 || on == 0) *reason = JOB_REASON_NOTHING;
        else if (itemQuery != level) *reason = JOB_REASON_OTHER_KIND;
        else if (projectTotal > maxTitles(level)) *reason = JOB_REASON_TOO_MANY;
        else if (on != count || count != projectTotal) *reason = JOB_REASON_ITEMS_DIFFER;
        else *ok = 1;
        return 1;
    }
    BYTE STDMETHODCALLTYPE CheckMore(BYTE* ok, int* reason, int level, int value, int, int, int, int) override {
        if (!ok || !reason) return 0;
        *reason = value > maxSeconds(level) ? JOB_REASON_TOO_LONG : 0;
        *ok = *reason == 0;
        return 1;
    }
    BYTE STDMETHODCALLTYPE CheckMedia(BYTE* ok, int* value, int level, int discType, int, int) override {
        if (!ok || !value) return 0;
        const bool cd = discType == JOB_DISC_CD_R || discType == JOB_DISC_CD_RW;
        const bool dvd = discType >= JOB_DISC_DVD_R && discType <= JOB_DISC_DVD_DL;
        *value = cd ? 1 : discType >= JOB_DISC_DVD_ROM && discType <= JOB_DISC_DVD_DL ? 2 : 0;
        *ok = level == JOB_LEVEL_DVD ? dvd : cd;
        return 1;
    }
};

}  // namespace

IafServiceObject* NewProjectChecker() { return new (std::nothrow) ProjectChecker; }

}  // namespace jobs
