#pragma once
// The recorders of the engine's world as the job service sees them: the
// list for a media class, the write speeds, the disc in a recorder and
// what it takes, the tray, and the engine objects a write or an erase
// needs.  Every call reads the world afresh.

#include "JobCommon.h"

#include <engine/BurnEngineInterfaces.h>

#include <string>
#include <vector>

namespace jobs {

struct Recorder {
    char letter = 0;
    std::string name;  // "E: VENDOR MODEL REVISION"
    DWORD caps = 0;
    int address2 = 0;
};

struct DiscFacts {
    bool read = false;     // a disc was read
    DWORD flags = 0;       // raw disc-state flags
    int type = JOB_DISC_NONE;
    int capacityMB = 0;    // the whole disc
    int roomMB = 0;        // what it can still take
    int state = JOB_STATE_BLANK;
    bool blank = false;
    bool erasable = false;  // rewritable with data on it
};

struct Speed {
    std::string text;
    bool maximum = false;
    DWORD kbps = 0, perX = 0;
};

// The recorders of a media class (1 DVD writers, 2 CD writers).
HRESULT ListRecorders(int mediaClass, std::vector<Recorder>* out);
// The disc in a recorder.
DiscFacts ReadDisc(const Recorder& r);
// The disc type of raw disc-state flags.
int DiscTypeOf(DWORD flags);
HRESULT ListSpeeds(const Recorder& r, std::vector<Speed>* out);
// The recorder's buffer in KB (0 when it cannot be read).
DWORD BufferKB(const Recorder& r);
HRESULT SetTray(const Recorder& r, bool open);
// The engine's device object of a recorder.
HRESULT FindEngineDevice(char letter, IEngineDevice** device);

}  // namespace jobs
