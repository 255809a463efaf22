#pragma once
// The jobs of the burn manager, the same for both layouts of the
// engine-client classes: burn an image, a layout or a copied disc, write an
// image file, erase a disc.  A job reports through its host.

#include <windows.h>

#include <memory>
#include <string>

#include <engine/EngineInterfaces.h>

namespace burnmgr {

// What a job reports to: the layout's callback and recorder manager.
class JobHost {
public:
    virtual ~JobHost() {}
    virtual void Post(UINT code, long value) = 0;
    // Posts the percent; true when the user asked to stop.
    virtual bool Percent(long percent) = 0;
    virtual bool Aborted() = 0;
    virtual void SetState(bool burning, bool erasing) = 0;
    virtual void SetActualSpeed(long kbps) = 0;
};

enum class JobKind {
    BurnImage,        // image -> recorder
    BurnLayout,       // layout -> recorder (written straight to the disc)
    BurnCopy,         // source recorder's disc -> temporary image -> recorder
    Erase,            // recorder's disc
    ImageFromLayout,  // layout -> image
    ImageFromDisc,    // source recorder's disc -> image
    ImageFromImage,   // image file copied to image
};

struct JobPlan {
    JobKind kind = JobKind::BurnImage;
    int recorder = -1;        // target recorder (burn, erase)
    int sourceRecorder = -1;  // disc copies
    std::string image;        // the image burned, or the image written
    std::string sourceImage;  // the image copied (ImageFromImage)
    IFileDiscImage* layout = nullptr;  // one reference held by the plan
    long speedKBps = 0;       // 0: the highest
    bool testWrite = false;
    bool leaveOpen = false;   // a layout's disc stays appendable
    bool burnProof = false;
    int copies = 1;
    bool quickErase = true;
    bool framed = true;       // posts codes 5 and 4 before and 2 and 5 after

    JobPlan() = default;
    JobPlan(const JobPlan&) = delete;
    JobPlan& operator=(const JobPlan&) = delete;
    ~JobPlan() {
        if (layout) layout->Release();
    }
};

// Runs the job on the calling thread; returns its result (S_OK or the
// failing HRESULT; E_ABORT when cancelled).
HRESULT RunJob(JobPlan& plan, JobHost& host);
// Runs the job on a thread of its own, which owns plan and host.
HRESULT StartJob(std::unique_ptr<JobPlan> plan, std::unique_ptr<JobHost> host);

// A new file name in the temporary folder with the extension (".iso").
std::string TemporaryImagePath(const char* extension);

}  // namespace burnmgr
