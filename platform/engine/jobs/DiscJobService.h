/*
 * Carries one disc job from its settings to a written disc, behind three interfaces on a single
 * object. A client calls Init, sets the options and output switches, then calls Build, which makes
 * the disc in the work folder plus any DVD folder or image, and then Write, which burns that build
 * on the chosen recorder. Progress and events go to the callback and sink given to Init. m_lock
 * guards the plain state and is held for short copies, not through device work. m_running keeps
 * Build, Write and Erase apart, and m_cancel is polled by the steps under way.
 */
#pragma once
// The job service object: the disc job, the recorder and the job's options.

#include "DiscBuild.h"
#include "JobRegistry.h"
#include "Recorders.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace jobs {

class DiscJobService : public ServiceObject,
                       public IDiscJob,
                       public IDiscRecorder,
                       public IDiscJobOptions,
                       public JobReporter {
public:
    DiscJobService();
    ~DiscJobService() override;

    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;

    // IDiscJob
    BYTE STDMETHODCALLTYPE Init(const char* workPath, IBurnEngineSink* sink, IDiscJobCallback* callback, int one,
                                int reserved1, int reserved2) override;
    BYTE STDMETHODCALLTYPE Uninit(int reserved1, int reserved2) override;
    BYTE STDMETHODCALLTYPE Build(int reserved, IafServiceObject* project, BYTE reuse, const JOB_ENGINE_RECORD* record,
                                 int reserved1, int reserved2, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Erase(int reserved1, int reserved2, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Cancel(int cancel, int reserved1, int reserved2) override;
    BYTE STDMETHODCALLTYPE Estimate(int* parts, int two, int one, const JOB_ENGINE_RECORD* record, int itemCount,
                                    int reserved) override;
    BYTE STDMETHODCALLTYPE IsReusable(BYTE* ok, const JOB_ENGINE_RECORD* record, int level, int reserved,
                                      CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Write(int reserved, CafErrorInfo* error) override;

    // IDiscRecorder
    BYTE STDMETHODCALLTYPE SetMediaClass(int mediaClass, int reserved) override;
    BYTE STDMETHODCALLTYPE Refresh(int reserved1, int reserved2) override;
    BYTE STDMETHODCALLTYPE ListRecorders(WORD* count, JOB_RECORDER_ENTRY* entries, int reserved) override;
    BYTE STDMETHODCALLTYPE ListSpeeds(WORD* count, JOB_SPEED_ENTRY* entries, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE SelectRecorder(int index, int one, int reserved) override;
    BYTE STDMETHODCALLTYPE GetRecorder(int* index, int reserved) override;
    BYTE STDMETHODCALLTYPE SelectSpeed(int index, int reserved) override;
    BYTE STDMETHODCALLTYPE GetDrive(char* drive, int reserved) override;
    BYTE STDMETHODCALLTYPE ShowSettings(HWND owner, int reserved) override;
    BYTE STDMETHODCALLTYPE DeviceChange(int* result, WPARAM wParam, LPARAM lParam, int reserved) override;
    BYTE STDMETHODCALLTYPE CloseTray(const char* drive, int r1, int r2, int r3) override;
    BYTE STDMETHODCALLTYPE OpenTray(const char* drive, int r1, int r2, int r3) override;
    BYTE STDMETHODCALLTYPE GetDiscType(int* type, int reserved) override;
    BYTE STDMETHODCALLTYPE IsDiscReady(BYTE* result, int reserved) override;
    BYTE STDMETHODCALLTYPE IsDiscBlank(BYTE* result, int reserved) override;
    BYTE STDMETHODCALLTYPE IsDiscErasable(BYTE* result, int reserved) override;
    BYTE STDMETHODCALLTYPE GetDiscInfo(BYTE* valid, int* type, int* sizeA, int* sizeB, WORD* state,
                                       CafErrorInfo* error) override;

    // IDiscJobOptions
    BYTE STDMETHODCALLTYPE IsSupported(BYTE* supported, int option, int reserved) override;
    BYTE STDMETHODCALLTYPE SetOption(int flag, const void* value, int option, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE SetMakeImage(BOOL on, int reserved) override;
    BYTE STDMETHODCALLTYPE SetMakeFolder(BOOL on, int reserved) override;
    BYTE STDMETHODCALLTYPE SetBurn(BOOL on, int reserved) override;

    // JobReporter
    void Report(int code, int a) override;
    // Reads the atomic flag without m_lock, so it can be asked at any moment. The answer may be
    // out of date as soon as it is given.
    bool Busy() const override { return m_running.load(); }

private:
    // Copied whole by options() at the start of a job. JOB_OPT_RESET goes back to the defaults
    // written here, so changing one changes what a reset does.
    struct Options {
        std::string name, folderPath, imagePath, workPath;
        int level = JOB_LEVEL_DVD;
        int copies = 1;
        bool underrun = true, testWrite = false, leaveOpen = false, eject = false;
        bool settingsChanged = false, menu = false, shortNames = false, repeat = false;
        // SetOption admits 1 to 3.
        int afterPlay = 1;
        // A fresh object burns and makes neither a folder nor an image.
        bool makeImage = false, makeFolder = false, burn = true;
    };
    // Takes m_lock itself, as workPath, selected and readRecorders do, so none of them may be
    // called with the lock held.
    Options options() const;
    std::string workPath() const;
    // The selected recorder; false (error filled) without one.
    bool selected(Recorder* r, CafErrorInfo* error) const;
    void readRecorders();
    void event(int event, int value);
    void partBegin(const char* text);
    void partEnd(const char* text);
    // Each call starts a new count of the last percentage, so a new part can report a number the
    // previous one ended with.
    PartProgress partProgress();
    // Runs one part of a build or write with its begin and end.
    HRESULT burnImage(const Recorder& r, const std::string& image, bool simulate, int speedKBps, bool underrun,
                      const PartProgress& progress);
    bool waitForBlankDisc(const Recorder& r);

    mutable std::mutex m_lock;  // everything below but the flags
    std::string m_initPath;
    // Plain pointers that are neither counted nor released in this class. The client must keep
    // both objects alive until Uninit and until a running call has returned.
    IBurnEngineSink* m_sink = nullptr;
    IDiscJobCallback* m_callback = nullptr;
    bool m_initialised = false;
    Options m_options;
    int m_mediaClass = 2;
    std::vector<Recorder> m_recorders;
    // Index into m_recorders, or -1 for none. It must be set again whenever that list is replaced.
    int m_selected = -1;
    // Index into the selected recorder's speed list, not a speed in KB/s.
    int m_speed = 0;

    // Atomic because Cancel comes from another thread while Build or Write is busy.
    std::atomic<bool> m_cancel{false};
    // Set and cleared through RunningFlag, which ties it to the length of one call.
    std::atomic<bool> m_running{false};
};

}  // namespace jobs
