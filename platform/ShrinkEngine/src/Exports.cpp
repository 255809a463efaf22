// The library's ordinals (ShrinkEngine.def).

#include <shrinkengine/ShrinkEngine.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "DvdShrinker.h"
#include "DvdSource.h"
#include "ShrinkPlan.h"
#include "CopyProgress.h"

using namespace shrinkengine;

namespace {

const char kTitle[] = "Shrink";

// The text fields are fixed arrays that need not end in a zero: strnlen stops at size, so a field
// filled to its last byte yields exactly size characters.
std::string Bounded(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

// A folder wins over a drive letter. The letter must be upper case: with an empty folder 'E' opens
// the disc, while 'e' or 0 gives null, which both callers test for.
std::unique_ptr<DvdSource> OpenSource(BYTE drive, const char* folder, size_t size)
{
    const std::string path = Bounded(folder, size);
    if (!path.empty())
        return OpenFolderSource(path);
    if (drive >= 'A' && drive <= 'Z')
        return OpenDiscSource(drive);
    return nullptr;
}

}  // namespace

extern "C" {

int SHRINKENGINE_API ShrinkEngineAnalyse(SHRINK_ANALYSIS* analysis)
{
    // cbSize must match exactly, so a caller built with another layout of the structure is turned
    // away before its other fields are read or written.
    if (!analysis || analysis->cbSize != sizeof(SHRINK_ANALYSIS))
        return -1;
    // Cleared before the source is opened, so a failure from here on leaves no size or flag of an
    // earlier call behind.
    analysis->dwResultFlags = 0;
    analysis->ullVideoSize = 0;
    std::unique_ptr<DvdSource> source =
        OpenSource(analysis->bySourceDrive, analysis->szSourceFolder, sizeof(analysis->szSourceFolder));
    // No source or no VIDEO_TS.IFO gives -1 without a flag; a DVD that ReadDvdInfo fails on also
    // gives -1, but with SHRINK_RESULT_REFUSE set.
    if (!source || !source->find("VIDEO_TS.IFO"))
        return -1;
    DvdInfo info;
    std::string error;
    if (!ReadDvdInfo(*source, &info, &error)) {
        analysis->dwResultFlags |= SHRINK_RESULT_REFUSE;
        return -1;
    }
    analysis->ullVideoSize = info.totalBytes;
    // The call still returns 0 here with the size filled in, so a caller must look at the flag as
    // well as at the return value.
    if (!AnyDiscCanHold(info))
        analysis->dwResultFlags |= SHRINK_RESULT_REFUSE;
    return 0;
}

int SHRINKENGINE_API ShrinkEngineShrink(SHRINK_JOB* job)
{
    if (!job || job->cbSize != sizeof(SHRINK_JOB))
        return -1;
    // Emptied first, so that each later failure leaves no folder and no mark for the writer.
    job->szResultFolder[0] = 0;
    memset(job->burnData, 0, sizeof(job->burnData));
    std::unique_ptr<DvdSource> source = OpenSource(job->bySourceDrive, job->szSourceFolder, sizeof(job->szSourceFolder));
    DvdInfo info;
    std::string message;
    ShrinkResult result;
    bool ok = false;
    if (!source)
        message = "The disc to shrink cannot be read.";
    else if (ReadDvdInfo(*source, &info, &message)) {
        const ShrinkOptions options = ShrinkOptions::FromJob(*job);
        const ShrinkPlan plan = PlanShrink(info, job->ullTargetSize, job->ullTolerance, options);
        // "StopTime": minutes for each hour of the video that is shrunk,
        // never less than one minute.
        uint64_t seconds = 0;
        // For ShrinkBranch::MainTitle just the main title set counts towards the time; otherwise
        // each title set adds its longestSeconds.
        for (const TitleSetInfo& t : info.titleSets)
            if (plan.branch != ShrinkBranch::MainTitle || t.number == info.mainTitleSet)
                seconds += t.longestSeconds;
        // In milliseconds, 0 meaning no limit. Minutes per hour times seconds / 60 gives seconds:
        // 30 minutes per hour for 7200 seconds of video allows 30 * 7200 / 60 = 3600 seconds, kept
        // as 3600000.
        const uint64_t allowed = options.stopMinutesPerHour == 0 || plan.ratio >= 1.0
                                     ? 0
                                     : std::max<uint64_t>(60, options.stopMinutesPerHour * seconds / 60) * 1000;
        bool cancelled = false, late = false;
        {
            // The window lives only in this block, so it is gone before a message box below opens.
            copyengine::CopyProgress window(job->hWnd, kTitle);
            window.SetStage("Shrinking the video DVD...");
            const DWORD started = GetTickCount();
            auto progress = [&](uint64_t done, uint64_t total) {
                BOOL cancel = FALSE;
                window.OnProgress(total ? (int)(done * 100 / total) : 0, &cancel);
                cancelled = cancel != FALSE;
                // The unsigned difference stays right when the tick counter wraps past zero during
                // the run.
                late = allowed != 0 && GetTickCount() - started > allowed;
                return !cancelled && !late;
            };
            ok = ShrinkDvd(*source, info, plan, Bounded(job->szOutputFolder, sizeof(job->szOutputFolder)),
                           job->ullTargetSize + job->ullTolerance, &result, &message, progress);
        }
        // Tested before the time limit: when both flags are set, the user's choice wins and no
        // message appears.
        if (!ok && cancelled)
            return -1;  // the user stopped it and knows
        if (!ok && late)
            message = "The shrink was stopped: it took longer than the " + std::to_string(allowed / 60000) +
                      " minutes it may take. Nothing of the copy was kept.";
    }
    if (!ok) {
        MessageBoxA(job->hWnd, message.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    const std::string videoTs = result.folder + "\\VIDEO_TS";
    // The test is >= because strcpy also writes the closing zero: the path must be at least one
    // character shorter than the field.
    if (videoTs.size() >= sizeof(job->szResultFolder)) {
        MessageBoxA(job->hWnd, "The folder of the copy has too long a path.", kTitle, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    strcpy(job->szResultFolder, videoTs.c_str());
    // What the copy is, for the writer that follows: a mark, whether the
    // whole DVD was kept, and its size in bytes.
    memcpy(job->burnData, "SHRK", 4);
    // Bytes 5 to 7 stay zero from the memset above; the size starts at byte 8, in the machine's
    // own byte order.
    job->burnData[4] = result.whole ? 1 : 0;
    memcpy(job->burnData + 8, &result.bytes, sizeof(result.bytes));
    if (job->nFolderTarget) {
        std::string done = "The copy of the video DVD is in " + result.folder + ".";
        if (!result.whole)
            done += " Only its main title was kept, so that it fits.";
        // A ratio of 0.62 prints as 62 %; at 1.0 or more the sentence is left out.
        if (result.ratio < 1.0) {
            char ratio[96];
            snprintf(ratio, sizeof ratio, " Its video takes %.0f %% of the bytes it took.", result.ratio * 100.0);
            done += ratio;
        }
        MessageBoxA(job->hWnd, done.c_str(), kTitle, MB_OK | MB_ICONINFORMATION);
    }
    return 0;
}
}
