// What the content writers share.

#include "ContentWriter.h"

#include "DiscBuild.h"
#include "JobRegistry.h"
#include "SlideShowProject.h"

namespace jobs {

// Holds the state both writers share: the work folder set by Prepare and a stop flag. Prepare
// comes first, since begin refuses to start without a stored folder, then finds the project and
// makes the build folder. Cancel only raises the flag, which the running writer has to poll.
BYTE ContentWriter::Prepare(const char* workPath, CafErrorInfo* error) {
    if (!workPath || !*workPath) {
        SetError(error, JOBERR_BAD_ARGUMENT, &AFDETAIL_CONTENT_WRITER, 0, 0);
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_workPath = workPath;
    return 1;
}

BYTE ContentWriter::Cancel(int) {
    m_cancel = true;
    return 1;
}

void ContentWriter::report(int code, int a) {
    WithJob(m_workPath, [&](JobReporter* job) { job->Report(code, a); });
}

std::string ContentWriter::buildFolder() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return BuildFolder(m_workPath);
}

bool ContentWriter::begin(IafServiceObject* projectObject, CafErrorInfo* error, SlideShowProject** project) {
    m_cancel = false;
    {
        // The lock is dropped at the end of this block because buildFolder below takes the same
        // mutex, and a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_workPath.empty()) {
            SetError(error, JOBERR_PREPARE_MISSING, &AFDETAIL_CONTENT_WRITER, 0, 1);
            return false;
        }
    }
    *project = ProjectOf(projectObject);
    if (!*project) {
        SetError(error, JOBERR_NO_PROJECT, &AFDETAIL_CONTENT_WRITER, 0, 1);
        return false;
    }
    if (!MakeFolders(buildFolder())) {
        SetError(error, JOBERR_WORK_FOLDER, &AFDETAIL_CONTENT_WRITER, GetLastError(), 1);
        return false;
    }
    return true;
}

}  // namespace jobs
