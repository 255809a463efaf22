#pragma once
// The world of virtual recorders: a folder holding world.ini (the recorders,
// their discs and the injected faults) and the discs' content files.  Every
// read and change happens under a named mutex and goes straight to the file,
// so that all processes using the same folder see the same drives.

#include <windows.h>

#include <string>
#include <vector>

#include "IniFile.h"
#include "Media.h"
#include "TrackExtent.h"

namespace txengine {

enum class DiscCondition { Blank, Appendable, Closed };

// One recorder as world.ini describes it, with the disc in it.
struct RecorderState {
    std::string section;
    char letter = 0;
    std::string name;
    std::string vendor, model, revision;
    int address[3] = {0, 0, 0};
    DWORD caps = 0;
    std::vector<DWORD> readSpeedsCd, writeSpeedsCd, readSpeedsDvd, writeSpeedsDvd;
    int bufferKB = 0;
    DWORD blockSize = 2048;  // block size the recorder reports for its disc
    ULONGLONG features = 0;  // bit n: the disc-information query slot n answers TRUE
    DWORD featureWord = 0;  // drive feature word
    DWORD doubleLayer = 0;  // double-layer word
    bool present = true;
    bool busy = false;      // held by another program
    bool trayOpen = false;
    const MediumInfo* medium = nullptr;
    DiscCondition condition = DiscCondition::Blank;
    DWORD capacity = 0;
    DWORD used = 0;
    int sessions = 0;
    int tracks = 0;
    std::vector<TrackExtent> trackTable;  // where the engine wrote each track
    std::string fileSystem;  // none, iso9660, udf102, udf150, udf200, iso9660+udf102
    std::string content;     // data, audio, video, vr
    int vrTitles = 0;
    bool formatted = false;
    std::string contentFile;
    // Run-time state kept by the engine.
    DWORD lockPid = 0;
    int lockCount = 0;
    DWORD opPid = 0;
    std::string opName;
    DWORD currentSpeed = 0;  // selected write speed, KB/s; 0 = highest
    ULONGLONG readyAt = 0;   // world time (ms) at which a loaded disc is ready

    bool hasDisc() const { return medium != nullptr && !trayOpen; }
};

// A fault that a test injected: the named operation fails with hr, at once
// or when its progress reaches atPercent.
struct Fault {
    HRESULT hr = E_FAIL;
    int atPercent = 0;
};

class World {
public:
    // Opens the world in folder, filling an empty folder with the default
    // recorders.
    explicit World(const std::string& folder);
    // The folder that TXENGINE_WORLD names, else "world" beside the engine.
    static std::string folderFromEnvironment();

    const std::string& folder() const { return m_folder; }
    std::string file(const std::string& name) const;
    std::string mutexName() const;
    double timeScale() const { return m_timeScale; }
    bool logging() const { return m_log; }
    // Appends one line to the call log when logging is on.
    void log(char letter, const char* operation, const std::string& detail, HRESULT hr) const;

private:
    std::string m_folder;
    double m_timeScale = 1.0;
    bool m_log = false;
};

// The world loaded under its mutex; saved on destruction when changed.
class WorldSession {
public:
    explicit WorldSession(const World& world);
    ~WorldSession();
    WorldSession(const WorldSession&) = delete;
    WorldSession& operator=(const WorldSession&) = delete;

    IniFile& ini() { return m_ini; }
    // Recorders in file order, also those marked removed.
    std::vector<RecorderState> recorders() const;
    bool findRecorder(char letter, RecorderState* out) const;
    // Writes the engine-kept keys of one recorder back.
    void save(const RecorderState& state);
    // Takes the first fault injected for this operation and drive.
    bool takeFault(const char* operation, char letter, Fault* fault);

private:
    const World& m_world;
    HANDLE m_mutex = nullptr;
    IniFile m_ini;
    std::string m_original;
    bool m_changed = false;
};

RecorderState readRecorder(const IniFile& ini, const std::string& section);
// Milliseconds on a clock that all processes share.
ULONGLONG worldTimeMs();
bool processAlive(DWORD pid);
std::string readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& content);

}  // namespace txengine
