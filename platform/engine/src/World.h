#pragma once
// The world of virtual recorders: a folder holding world.ini (the recorders,
// their discs and the injected faults) and the discs' content files.  Every
// read and change happens under a named mutex and goes straight to the file,
// so that all processes using the same folder see the same drives.

#include <windows.h>

#include <mutex>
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
    // Why the engine cannot use this recorder's description; empty when it can.
    std::string problem;
    // Run-time state kept by the engine.  A process is its id and its start
    // time (ids are reused).
    DWORD lockPid = 0;
    ULONGLONG lockStart = 0;
    int lockCount = 0;
    DWORD opPid = 0;
    ULONGLONG opStart = 0;
    std::string opName;
    DWORD jobPid = 0;        // the process whose job holds the recorder (busy flag)
    ULONGLONG jobStart = 0;
    DWORD dataState = 0;     // state word the burns keep with the disc's data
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
    // recorders.  A folder or a world.ini the engine cannot use leaves the
    // world unusable (status()) and untouched.
    explicit World(const std::string& folder);
    // The folder that TXENGINE_WORLD names, else "world" beside the engine.
    static std::string folderFromEnvironment();

    // S_OK, or why no engine object can be made in this world.
    HRESULT status() const { return m_status; }

    const std::string& folder() const { return m_folder; }
    std::string file(const std::string& name) const;
    std::string mutexName() const;
    double timeScale() const { return m_timeScale; }
    bool logging() const { return m_log; }
    // Appends one line to the call log when logging is on.
    void log(char letter, const char* operation, const std::string& detail, HRESULT hr) const;
    // Notes a repair or a refusal in the call log, logging on or not: a
    // world that is not used as written always says why.
    void note(char letter, const std::string& text, HRESULT hr) const;
    // The same, once per world object for a recorder that is refused on
    // every call.
    void noteOnce(char letter, const std::string& text, HRESULT hr) const;

private:
    void append(char letter, const char* operation, const std::string& detail, HRESULT hr) const;
    std::string m_folder;
    HRESULT m_status = S_OK;
    mutable std::mutex m_notedLock;
    mutable std::vector<std::string> m_noted;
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
    const IniFile& ini() const { return m_ini; }
    // Recorders in file order, also those marked removed.
    std::vector<RecorderState> recorders() const;
    bool findRecorder(char letter, RecorderState* out) const;
    // Writes the engine-kept keys of one recorder back.
    void save(const RecorderState& state);
    // Takes the first fault injected for this operation and drive.
    bool takeFault(const char* operation, char letter, Fault* fault);
    // Leaves world.ini as it was, whatever changed in this session.
    void discard() { m_discarded = true; }

private:
    const World& m_world;
    HANDLE m_mutex = nullptr;
    IniFile m_ini;
    std::string m_original;
    bool m_changed = false;
    bool m_discarded = false;
};

RecorderState readRecorder(const IniFile& ini, const std::string& section);
// Milliseconds on a clock that all processes share.
ULONGLONG worldTimeMs();
std::string readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& content);

}  // namespace txengine
