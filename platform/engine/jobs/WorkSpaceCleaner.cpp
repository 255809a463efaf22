// The work-space cleaner: deletes the builds kept in idle jobs' work
// folders.

#include "DiscBuild.h"
#include "JobRegistry.h"
#include "ServiceClasses.h"
#include "SlideShowProject.h"

#include <SnvSlide.h>

#include <cstdio>
#include <new>

namespace jobs {

namespace {

// Deletes the build folders of the registered work folders where no job runs and tells how many
// bytes that freed. Folders come from the job registry alone, so a build folder elsewhere is left
// alone whatever its name.
const GUID* const kJob = &AFDETAIL_DISC_JOB;

class WorkSpaceCleaner : public ServiceObject, public IWorkSpaceCleaner {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override {
        if (!out) return 0;
        *out = nullptr;
        if (Answer(iid, IID_IWorkSpaceCleaner, static_cast<IWorkSpaceCleaner*>(this), out)) return 1;
        SetError(error, JOBERR_UNKNOWN_INTERFACE, kJob);
        return 0;
    }
    BYTE STDMETHODCALLTYPE Clean(int, int* freed, int, int) override {
        ULONGLONG bytes = 0;
        for (const auto& folder : RegisteredFolders()) {
            if (folder.second) continue;  // a job runs there
            const std::string build = BuildFolder(folder.first);
            // The build folder's path ends in a separator, which is cut off before the tree is
            // deleted.
            if (FolderExists(build)) DeleteTree(build.substr(0, build.size() - 1), &bytes);
        }
        // Capped to fit an int: 3,000,000,000 bytes are given as 2,147,483,647.
        if (freed) *freed = bytes > 0x7FFFFFFF ? 0x7FFFFFFF : (int)bytes;
        return 1;
    }
};

}  // namespace

IafServiceObject* NewWorkSpaceCleaner() { return new (std::nothrow) WorkSpaceCleaner; }

}  // namespace jobs
