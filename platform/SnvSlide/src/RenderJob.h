#pragma once
// A render handle: a renderer's layout, an open document of pictures, and
// the render that runs on a worker thread and reports to the thread that
// started it.

#include <SnvSlide.h>

#include <memory>
#include <string>
#include <vector>

#include "ShowWriter.h"

namespace snvslide {

struct RenderJob {
    enum Kind { kVideo, kSound };
};

// The bytes a render of a show for a mode writes (precise: measured).
__int64 EstimateShowSize(const SlideShowDoc& doc, int mode, bool precise, std::string* error);

}  // namespace snvslide

class RenderNotifier;

struct SNVSLIDE_T {
    SNVSLIDE_T(int mode, const snvslide::RenderOptions& options);
    ~SNVSLIDE_T();

    bool open(const std::string& showPath, std::string* error);
    bool setStillDurations();
    int slideCount() const;
    double slideDuration(int index) const;
    double length() const;
    BITMAPINFOHEADER* slidePicture(int index);
    BITMAPINFOHEADER* frameAt(double seconds, int width, int height);

    // Starts the worker; false (the failure already on its way to the
    // callback) when it cannot.
    bool start(snvslide::RenderJob::Kind kind, LPCSTR outPath, LPCSTR showPath, int audioMode,
               const SNVRENDER_CALLBACK* callback, int* renderFlag);
    bool runNow(snvslide::RenderJob::Kind kind, LPCSTR outPath, LPCSTR showPath, int audioMode,
                SNVPROGRESSPROC progress, void* user);
    void abort();
    std::string error() const;
    void setError(const std::string& text);

private:
    static DWORD WINAPI ThreadMain(void* self);
    bool work(snvslide::WriteResult* result, snvslide::ProgressProc progress, void* context);
    BITMAPINFOHEADER* toDib(const mpegcodec::RgbImage& image);
    void join();

    int m_mode;
    snvslide::RenderOptions m_options;
    // The open document and its renderer.
    bool m_open = false;
    snvslide::SlideShowDoc m_doc;
    snvslide::ShowTimeline m_timeline;
    std::unique_ptr<snvslide::SlideRenderer> m_renderer;
    std::vector<uint8_t> m_dib;
    // The render under way.
    snvslide::RenderJob::Kind m_kind = snvslide::RenderJob::kVideo;
    std::string m_out, m_show;
    int m_audioMode = 0;
    snvslide::SlideShowDoc m_jobDoc;
    HANDLE m_thread = nullptr;
    RenderNotifier* m_notifier = nullptr;
    volatile LONG m_abort = 0;
    mutable CRITICAL_SECTION m_lock;
    std::string m_error;
};

int StartRender(HSNVSLIDE handle, snvslide::RenderJob::Kind kind, LPCSTR outPath, LPCSTR showPath, int audioMode,
                const SNVRENDER_CALLBACK* callback, int* renderFlag);
