#pragma once
// One copy job: a disc, an image file or a folder to the disc in a
// recorder or to an image file.  A disc is read into an image first, so
// that a copy within one recorder never writes over its source; a target
// disc must be blank and large enough before anything is written.

#include <copyengine/CopyEngine.h>

#include <string>

struct IEngineDiscImageBase;

namespace copyengine {

class CopyProgress;

class DiscCopier {
public:
    explicit DiscCopier(DISC_COPY_JOB* job);
    // 0 copied, 1 cancelled, -1 failed; the user has been told.
    int Run();

private:
    enum Outcome { kDone = 0, kCancelled = 1, kFailed = -1 };

    // Asks for the image file and writes the copy to it; a target that is
    // the source image is refused.
    Outcome CopyToImageFile(CopyProgress& progress);
    // Writes the source as an image file at path (target: the name shown).
    // A disc an ISO target cannot hold sets needsDiscImage and is not told.
    Outcome WriteImageFile(CopyProgress& progress, const std::string& target, const std::string& path,
                           bool* needsDiscImage);
    Outcome CopyToRecorder(CopyProgress& progress);
    // The source as an image file (read from the source disc when needed).
    Outcome SourceImage(CopyProgress& progress, std::string* image, bool* temporary);
    Outcome WriteImage(CopyProgress& progress, const std::string& image, int copy);
    Outcome WriteFolder(CopyProgress& progress, int copy);
    // The source folder's contents as the layout of a disc or image file,
    // named after the folder; a DVD-Video folder with UDF beside ISO 9660.
    HRESULT FillLayout(IEngineDiscImageBase* image) const;
    // Waits for a blank disc big enough in the target; asks the user to
    // insert one when it holds another.
    Outcome ReadyTarget(CopyProgress& progress, DWORD blocksNeeded, const char* prompt);
    Outcome Fail(HRESULT hr, const char* what);
    Outcome EngineOutcome(HRESULT hr, const char* what, CopyProgress& progress);
    bool AskSavePath(std::string* path);
    std::string TempImagePath() const;
    int Ask(const std::string& text, UINT type) const;
    HWND Owner() const;

    DISC_COPY_JOB* m_job;
    std::string m_source;
};

// The last block an image file's tracks take on a disc, or 0 when the file
// cannot be read as an image.
DWORD ImageEndBlock(const std::string& image);

}  // namespace copyengine
