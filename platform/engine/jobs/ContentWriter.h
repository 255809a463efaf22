#pragma once
// What the two content writers share: they write into the build folder of
// the work folder named by Prepare and report through that folder's disc
// job; a run stops when Cancel is called from another thread.

#include "JobCommon.h"

#include <atomic>
#include <mutex>
#include <string>

namespace jobs {

class SlideShowProject;

class ContentWriter : public ServiceObject, public IContentWriter {
public:
    BYTE STDMETHODCALLTYPE Prepare(const char* workPath, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Cancel(int reserved) override;

protected:
    // Reports through the disc job of the prepared folder.
    void report(int code, int a);
    bool cancelled() const { return m_cancel.load(); }
    std::string buildFolder() const;
    // Checks the prepare call and the project; clears the stop.
    bool begin(IafServiceObject* project, CafErrorInfo* error, SlideShowProject** out);

    mutable std::mutex m_lock;
    std::string m_workPath;
    std::atomic<bool> m_cancel{false};
};

}  // namespace jobs
