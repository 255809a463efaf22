// The process's disc jobs by work folder.

#include "JobRegistry.h"

#include "JobCommon.h"

#include <mutex>

namespace jobs {

namespace {

// Maps work folders to live jobs for the whole process. The lock is recursive, so code run by
// WithJob can call the registry again on the same thread. The pointers are not owned: a job has to
// unregister before it is destroyed, and UnregisterJob waits while another thread is inside
// WithJob.
std::recursive_mutex g_lock;
std::vector<std::pair<std::string, JobReporter*>> g_jobs;  // lower-case folder with its slash

// "C:\Work" and "c:\work\" both become "c:\work\", so spelling does not split a folder.
std::string key(const std::string& workPath) { return Lower(WithSlash(workPath)); }

}  // namespace

void RegisterJob(const std::string& workPath, JobReporter* job) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    for (auto& j : g_jobs)
        if (j.second == job) {
            // A job has one entry at most; registering it again moves it to the new folder.
            j.first = key(workPath);
            return;
        }
    g_jobs.emplace_back(key(workPath), job);
}

void UnregisterJob(JobReporter* job) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    for (size_t i = 0; i < g_jobs.size(); ++i)
        if (g_jobs[i].second == job) {
            g_jobs.erase(g_jobs.begin() + i);
            return;
        }
}

void LockRegistry() { g_lock.lock(); }
void UnlockRegistry() { g_lock.unlock(); }

// The caller holds the lock. The search runs backwards, so of two jobs on one folder the entry
// added last wins.
JobReporter* FindJobLocked(const std::string& workPath) {
    const std::string k = key(workPath);
    for (auto it = g_jobs.rbegin(); it != g_jobs.rend(); ++it)
        if (it->first == k) return it->second;
    return nullptr;
}

std::vector<std::pair<std::string, bool>> RegisteredFolders() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    std::vector<std::pair<std::string, bool>> out;
    for (auto& j : g_jobs) {
        bool seen = false;
        for (auto& o : out)
            if (o.first == j.first) {
                // Jobs sharing a folder are merged into one entry, busy as soon as one of them is.
                o.second = o.second || j.second->Busy();
                seen = true;
            }
        if (!seen) out.emplace_back(j.first, j.second->Busy());
    }
    return out;
}

std::string BuildFolder(const std::string& workPath) { return WithSlash(workPath) + "SlideJob\\"; }

}  // namespace jobs
