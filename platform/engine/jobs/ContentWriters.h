#pragma once
// The two content writers: the show writer renders every show as a stream
// of the disc's format with SnvSlide's renderer; the menu writer draws the
// menu page of the shows when the content mode asks for one.  Both write
// into the build folder of the work folder named by Prepare and report
// through that folder's disc job.

#include "JobCommon.h"

#include <atomic>
#include <mutex>
#include <string>

namespace jobs {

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
    bool begin(IafServiceObject* project, CafErrorInfo* error, class SlideShowProject** out);

    mutable std::mutex m_lock;
    std::string m_workPath;
    std::atomic<bool> m_cancel{false};
};

class ShowWriter : public ContentWriter {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Run(IafServiceObject* project, HWND notify, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Estimate(IafServiceObject* project, int* parts, CafErrorInfo* error) override;
};

class MenuWriter : public ContentWriter, public IContentWriterMode {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Run(IafServiceObject* project, HWND notify, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Estimate(IafServiceObject* project, int* parts, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE SetMode(int contentMode, int reserved) override;

private:
    std::atomic<int> m_mode{0};
};

}  // namespace jobs
