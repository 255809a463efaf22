#pragma once
// The two calls of the library as its callers make them: the blocks
// zero-filled, their size set, the fields filled in.
#include <shrinkengine/ShrinkEngine.h>

#include <cstring>
#include <string>

inline int Analyse(const std::string& folder, BYTE drive, SHRINK_ANALYSIS* a)
{
    memset(a, 0, sizeof *a);
    a->cbSize = sizeof *a;
    a->bySourceDrive = drive;
    strcpy(a->szSourceFolder, folder.c_str());
    a->dwRequestFlags = SHRINK_REQUEST_STANDARD;
    return ShrinkEngineAnalyse(a);
}

inline int Shrink(const std::string& folder, BYTE drive, const std::string& output, ULONGLONG limit, SHRINK_JOB* job)
{
    memset(job, 0, sizeof *job);
    job->cbSize = sizeof *job;
    job->bySourceDrive = drive;
    strcpy(job->szSourceFolder, folder.c_str());
    job->ullTargetSize = limit;
    strcpy(job->szOutputFolder, output.c_str());
    return ShrinkEngineShrink(job);
}
