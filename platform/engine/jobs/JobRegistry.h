#pragma once
// The disc jobs of this process by their work folder: the writers report
// through the job of the folder they were prepared for, and the cleaner
// frees the builds of idle jobs' folders.

#include <string>
#include <vector>

namespace jobs {

class JobReporter {
public:
    virtual ~JobReporter() {}
    // Engine progress to the job's callback (code, *a).
    virtual void Report(int code, int a) = 0;
    virtual bool Busy() const = 0;
};

void RegisterJob(const std::string& workPath, JobReporter* job);
void UnregisterJob(JobReporter* job);
// Calls f for the job of a work folder under the registry's lock (the job
// stays alive during f); false when none is registered.
template <class F>
bool WithJob(const std::string& workPath, F f);
// The work folders of the registered jobs and whether each is busy.
std::vector<std::pair<std::string, bool>> RegisteredFolders();

// The build folder of a work folder.
std::string BuildFolder(const std::string& workPath);

// Implementation detail of WithJob.
void LockRegistry();
void UnlockRegistry();
JobReporter* FindJobLocked(const std::string& workPath);

template <class F>
bool WithJob(const std::string& workPath, F f) {
    LockRegistry();
    JobReporter* job = FindJobLocked(workPath);
    if (job) f(job);
    UnlockRegistry();
    return job != nullptr;
}

}  // namespace jobs
