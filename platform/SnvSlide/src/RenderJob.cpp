/*
 * Estimates a render's size, draws slides and frames of an open show as bitmaps, and writes a
 * show's video or sound on a worker thread or on the caller's. Both ways fill the same job fields
 * and meet in work; start reports through a notifier, runNow through the caller's procedure. A
 * handle runs one render at a time: a new one raises m_abort, waits in join and lowers the flag
 * before it writes the fields the old worker was reading. m_lock guards the error text alone.
 */
#include "RenderJob.h"

#include <algorithm>
#include <cmath>

#include "RenderNotifier.h"

using namespace snvslide;

namespace snvslide {

// Works from the timeline's length and the format's settings, so nothing is drawn or encoded. At
// 75 packs of 2324 bytes a second, 10 s of show and a lead of 0.4 s give ceil(10.5 * 75) = 788
// packs, plus 4, so 792 * 2324 = 1840608 bytes. An unknown mode or a timeline that cannot be built
// gives -1.
__int64 EstimateShowSize(const SlideShowDoc& doc, int mode, bool precise, std::string* error) {
    (void)precise;  // the bound below is as quick as it is close
    ModeInfo m;
    if (!ModeOf(mode, &m)) {
        *error = "Render mode " + std::to_string(mode) + " is not known.";
        return -1;
    }
    ShowTimeline timeline;
    if (!timeline.build(doc, error)) return -1;
    const double fps = FrameRate(m.ntsc);
    // Rounded to whole frames, at least one: at 25 frames a second 10.03 s become 251 frames, or
    // 10.04 s.
    const double seconds = std::max<double>(1, std::llround(timeline.length() * fps)) / fps;
    // Every format's stream runs at a constant number of packs a second,
    // padded where there is nothing to send, from the first picture's
    // start-up delay (at most the time its buffer takes to fill) to the
    // last picture; then the system header packs and the end code's pack.
    const mpegcodec::VideoSettings v = mpegcodec::FormatSettings(m.format, m.ntsc);
    const double lead = v.vbvBytes * 8.0 / (v.fillRate ? v.fillRate : v.maxBitRate);
    double packRate = 75, pack = 2324;
    if (m.format == mpegcodec::DiscFormat::Svcd) packRate = 150;
    if (m.format == mpegcodec::DiscFormat::Dvd) packRate = 10080000.0 / 8 / 2048, pack = 2048;
    return ((__int64)std::ceil((seconds + lead + 0.1) * packRate) + 4) * (__int64)pack;
}

}  // namespace snvslide

SNVSLIDE_T::SNVSLIDE_T(int mode, const RenderOptions& options) : m_mode(mode), m_options(options) {
    InitializeCriticalSection(&m_lock);
}

// The worker uses this object and its lock, so it has to end before either goes. Silencing first
// keeps messages still queued from calling back for a handle that is gone.
SNVSLIDE_T::~SNVSLIDE_T() {
    InterlockedExchange(&m_abort, 1);
    if (m_notifier) m_notifier->silence();
    join();
    DeleteCriticalSection(&m_lock);
}

// Waits without asking the worker to stop, so callers raise m_abort first. The notifier is let go
// only after the thread has ended, because the worker posts through it.
void SNVSLIDE_T::join() {
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_notifier) {
        m_notifier->release();
        m_notifier = nullptr;
    }
}

// Returns at once; the worker sees the flag at its next progress report, or in ThreadMain once the
// writing is done.
void SNVSLIDE_T::abort() { InterlockedExchange(&m_abort, 1); }

std::string SNVSLIDE_T::error() const {
    EnterCriticalSection(&m_lock);
    std::string e = m_error;
    LeaveCriticalSection(&m_lock);
    return e;
}

void SNVSLIDE_T::setError(const std::string& text) {
    EnterCriticalSection(&m_lock);
    m_error = text;
    LeaveCriticalSection(&m_lock);
}

// The handle counts as closed from the first line on, so a failed load leaves no renderer over a
// half-changed document.
bool SNVSLIDE_T::open(const std::string& showPath, std::string* error) {
    m_open = false;
    m_renderer.reset();
    if (!m_doc.load(showPath, error) || !m_timeline.build(m_doc, error)) return false;
    m_renderer.reset(new SlideRenderer(m_doc, m_timeline, m_options));
    m_show = showPath;
    m_open = true;
    return true;
}

// New durations move the slides, so the timeline and the renderer made from it are both rebuilt.
bool SNVSLIDE_T::setStillDurations() {
    if (!m_open) return false;
    m_doc.setStillDurations();
    std::string error;
    if (!m_timeline.build(m_doc, &error)) return false;
    m_renderer.reset(new SlideRenderer(m_doc, m_timeline, m_options));
    return true;
}

int SNVSLIDE_T::slideCount() const { return m_open ? (int)m_timeline.slides().size() : 0; }

double SNVSLIDE_T::slideDuration(int index) const {
    return index >= 0 && index < slideCount() ? m_timeline.slides()[index].duration : 0;
}

double SNVSLIDE_T::length() const { return m_open ? m_timeline.length() : 0; }

// Builds header and pixels as one block in m_dib. The handle owns it and the next picture drawn
// overwrites it, so a caller copies what it wants to keep.
BITMAPINFOHEADER* SNVSLIDE_T::toDib(const mpegcodec::RgbImage& image) {
    const int w = image.width, h = image.height;
    // Rows are padded to a multiple of four bytes, as the format demands: a width of 5 takes 15
    // bytes, stored in 16.
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    m_dib.assign(sizeof(BITMAPINFOHEADER) + stride * h, 0);
    BITMAPINFOHEADER* bih = (BITMAPINFOHEADER*)m_dib.data();
    bih->biSize = sizeof(BITMAPINFOHEADER);
    bih->biWidth = w;
    bih->biHeight = h;
    bih->biPlanes = 1;
    bih->biBitCount = 24;
    bih->biCompression = BI_RGB;
    bih->biSizeImage = (DWORD)(stride * h);
    uint8_t* bits = m_dib.data() + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < h; ++y) {
        // A positive biHeight means bottom-up rows, so the picture's top row goes last.
        uint8_t* row = bits + stride * (h - 1 - y);
        const uint32_t* src = &image.pixels[(size_t)y * w];
        for (int x = 0; x < w; ++x) {
            row[3 * x] = (uint8_t)src[x];
            row[3 * x + 1] = (uint8_t)(src[x] >> 8);
            row[3 * x + 2] = (uint8_t)(src[x] >> 16);
        }
    }
    return bih;
}

BITMAPINFOHEADER* SNVSLIDE_T::slidePicture(int index) {
    if (index < 0 || index >= slideCount()) return nullptr;
    const TimedSlide& s = m_timeline.slides()[index];
    mpegcodec::RgbImage img;
    std::string error;
    // The slide as it stands half-way through its time on screen.
    if (!m_renderer->drawSlide(index, s.duration / 2, &img, &error)) {
        setError(error);
        return nullptr;
    }
    return toDib(img);
}

BITMAPINFOHEADER* SNVSLIDE_T::frameAt(double seconds, int width, int height) {
    if (!m_open || width < 2 || height < 2 || width > 8192 || height > 8192) return nullptr;
    if (width != m_options.width || height != m_options.height) {
        m_options.width = width;
        m_options.height = height;
        m_renderer.reset(new SlideRenderer(m_doc, m_timeline, m_options));
    }
    mpegcodec::RgbImage img;
    std::string error;
    if (!m_renderer->drawFrame(std::max(0.0, seconds), &img, &error)) {
        setError(error);
        return nullptr;
    }
    return toDib(img);
}

namespace {

struct NotifyProgress {
    SNVSLIDE_T* handle;
    RenderNotifier* notifier;
    volatile LONG* abort;
    int code;
};

// Its false is how m_abort reaches the writers, which are not handed the flag itself.
bool PostProgress(void* context, int percent) {
    NotifyProgress* p = (NotifyProgress*)context;
    if (*p->abort) return false;
    p->notifier->progress(p->code, percent);
    return true;
}

struct CallerProgress {
    SNVPROGRESSPROC proc;
    void* user;
    volatile LONG* abort;
};

bool CallProgress(void* context, int percent) {
    CallerProgress* p = (CallerProgress*)context;
    if (*p->abort) return false;
    return !p->proc || p->proc(percent, p->user);
}

}  // namespace

// A video render loads its show afresh from m_show, while sound plays the copy of the open
// document taken at the start. A failed load skips the writing and is reported through the same
// result.
bool SNVSLIDE_T::work(WriteResult* result, ProgressProc progress, void* context) {
    bool ok;
    if (m_kind == RenderJob::kSound) {
        ok = WriteShowSound(m_jobDoc, m_audioMode, m_out, progress, context, result);
    } else {
        ok = m_jobDoc.load(m_show, &result->error) &&
             WriteShowVideo(m_jobDoc, m_mode, m_options, m_out, progress, context, result);
    }
    // A render that did not end well leaves nothing under its name.
    if (!ok && IsLocalPath(m_out)) DeleteFileA(m_out.c_str());
    setError(ok ? "" : result->error);
    return ok;
}

DWORD WINAPI SNVSLIDE_T::ThreadMain(void* self) {
    SNVSLIDE_T* h = (SNVSLIDE_T*)self;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    NotifyProgress p = {h, h->m_notifier, &h->m_abort,
                        h->m_kind == RenderJob::kSound ? SNV_CB_SOUND_PROGRESS : SNV_CB_PROGRESS};
    WriteResult result;
    bool ok = h->work(&result, PostProgress, &p);
    if (ok && h->m_abort) {
        // Stopped at its very end: stopped all the same.
        DeleteFileA(h->m_out.c_str());
        h->setError("The render was stopped.");
        ok = false;
    }
    // Posted after the error text is set, so that the callback can already read it.
    h->m_notifier->finish(ok);
    CoUninitialize();
    return 0;
}

// A failure found once the notifier exists is posted as the final message, so its callback comes
// from the message loop after start has returned false.
bool SNVSLIDE_T::start(RenderJob::Kind kind, LPCSTR outPath, LPCSTR showPath, int audioMode,
                       const SNVRENDER_CALLBACK* callback, int* renderFlag) {
    // A render under way on this handle ends first.
    InterlockedExchange(&m_abort, 1);
    if (m_notifier) m_notifier->silence();
    join();
    // Lowered only now that the old worker has ended: any earlier and it could miss the request
    // and run on.
    InterlockedExchange(&m_abort, 0);
    m_notifier = RenderNotifier::Create(callback, renderFlag);
    if (!m_notifier) {
        // No window on this thread: the failure is told at once.
        setError("The render cannot report to this thread.");
        if (callback && callback->pfn) callback->pfn(SNV_CB_FAILED, 0, 0, callback->pUser);
        return false;
    }
    std::string why;
    if (!outPath || !*outPath) why = "No output file is named.";
    else if (!IsLocalPath(outPath)) why = std::string("The file ") + outPath + " is on a network path, which is not written.";
    else if (kind == RenderJob::kVideo && (!showPath || !*showPath)) why = "No slide show is named.";
    else if (kind == RenderJob::kSound && !m_open) why = "No slide show is open.";
    else if (kind == RenderJob::kVideo && !m_mode) why = "The handle renders no video.";
    if (!why.empty()) {
        setError(why);
        m_notifier->finish(false);
        return false;
    }
    // Written after the old worker was joined and before the new one exists, so these fields need
    // no lock. Sound takes a copy of the document, so later changes to the open one do not reach
    // the worker.
    m_kind = kind;
    m_out = outPath;
    if (kind == RenderJob::kVideo) m_show = showPath;
    else m_jobDoc = m_doc;
    m_audioMode = audioMode;
    setError("");
    m_thread = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (!m_thread) {
        setError("The render thread cannot be started.");
        m_notifier->finish(false);
        return false;
    }
    return true;
}

// Blocks until the render is done, without a notifier. The arguments are checked first, so a call
// that is turned down does not stop a render under way.
bool SNVSLIDE_T::runNow(RenderJob::Kind kind, LPCSTR outPath, LPCSTR showPath, int audioMode, SNVPROGRESSPROC progress,
                        void* user) {
    if (!outPath || (kind == RenderJob::kVideo && (!showPath || !m_mode)) || (kind == RenderJob::kSound && !m_open)) {
        setError("Nothing to render.");
        return false;
    }
    InterlockedExchange(&m_abort, 1);
    join();
    InterlockedExchange(&m_abort, 0);
    m_kind = kind;
    m_out = outPath;
    if (kind == RenderJob::kVideo) m_show = showPath;
    else m_jobDoc = m_doc;
    m_audioMode = audioMode;
    CallerProgress p = {progress, user, &m_abort};
    WriteResult result;
    return work(&result, CallProgress, &p);
}

int StartRender(HSNVSLIDE handle, RenderJob::Kind kind, LPCSTR outPath, LPCSTR showPath, int audioMode,
                const SNVRENDER_CALLBACK* callback, int* renderFlag) {
    if (!handle) {
        // Nothing to report through: the failure is still told, on this thread.
        RenderNotifier* n = RenderNotifier::Create(callback, renderFlag);
        // The creator's hold is dropped right away; the window keeps the notifier until the final
        // message is handled.
        if (n) {
            n->finish(false);
            n->release();
        } else if (callback && callback->pfn) {
            callback->pfn(SNV_CB_FAILED, 0, 0, callback->pUser);
        }
        return 0;
    }
    return handle->start(kind, outPath, showPath, audioMode, callback, renderFlag) ? 1 : 0;
}
