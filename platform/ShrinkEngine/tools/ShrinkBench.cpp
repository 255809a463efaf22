// ShrinkBench: shrinks a DVD folder to a size through the library's
// ordinal, as Replikon calls it, and prints the seconds it took.
//   ShrinkBench <DVD folder> <output folder> <target bytes>
#include <shrinkengine/ShrinkEngine.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: ShrinkBench <DVD folder> <output folder> <target bytes>\n");
        return 2;
    }
    SHRINK_JOB job;
    memset(&job, 0, sizeof job);
    job.cbSize = sizeof job;
    strncpy(job.szSourceFolder, argv[1], sizeof job.szSourceFolder - 1);
    strncpy(job.szOutputFolder, argv[2], sizeof job.szOutputFolder - 1);
    job.ullTargetSize = _strtoui64(argv[3], nullptr, 10);
    job.ullTolerance = job.ullTargetSize / 10;
    job.fMinRatio = 50.0f;
    job.fUNoRatio = 80.0f;
    job.byStopTime = 0;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const int result = ShrinkEngineShrink(&job);
    QueryPerformanceCounter(&end);
    printf("result %d in %.2f s: %s\n", result, (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart,
           job.szResultFolder);
    return result == 0 ? 0 : 1;
}
