#pragma once
// A world of virtual recorders for tests: builds world.ini (recorders, the
// discs in them, injected faults) in a folder of its own and points
// TXENGINE_WORLD at it, so that engine objects made afterwards see it.
// Plain file writing: no engine link needed.  The format is described in
// platform/engine/WORLD.md.

#include <string>
#include <utility>
#include <vector>

#include "testkit/TempDir.h"

namespace testkit {

// One recorder and the disc in it.  Values left at -1 or empty take the
// engine's defaults for the medium and state.
struct RecorderSetup {
    char letter = 'E';
    std::string vendor = "TALIX";
    std::string model = "DVDRW TEST";
    std::string revision = "1.00";
    int address[3] = {1, 0, 0};
    unsigned long caps = 0xFF046018;  // reads CD and DVD, writes every kind
    std::string readSpeedsCd = "8448";
    std::string writeSpeedsCd = "8448,7040,5632,4224";
    std::string readSpeedsDvd = "22160";
    std::string writeSpeedsDvd = "22160,16620,11080,5540";
    int bufferKB = 2048;
    bool present = true;
    bool busy = false;
    bool trayOpen = false;
    std::string medium = "DVD-R";  // "none" for an empty drive
    std::string state = "blank";   // blank, appendable, closed
    int layers = 1;
    long capacity = -1;
    long used = -1;
    int sessions = -1;
    int tracks = -1;
    std::string fileSystem;  // none, iso9660, udf102, udf150, udf200, iso9660+udf102
    std::string content;     // data, audio, video, vr
    int vrTitles = 0;
    bool formatted = false;
    // Further keys, written as they stand.
    std::vector<std::pair<std::string, std::string>> extra;
};

// A fault: the named engine operation fails with hr, at once or when its
// progress reaches atPercent; count 0 keeps it for every call.
struct FaultSetup {
    std::string operation;
    char drive = 0;  // 0: any drive
    unsigned long hr = 0x80004005;
    int atPercent = 0;
    int count = 1;
};

class EngineWorld {
public:
    // An empty world: no recorders, operations without delay, call log on.
    EngineWorld();
    ~EngineWorld();
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    // A DVD writer with a blank DVD-R, a CD writer with a blank CD-R, a
    // DVD reader with a DVD-ROM.
    static RecorderSetup dvdWriter(char letter = 'E');
    static RecorderSetup cdWriter(char letter = 'F');
    static RecorderSetup dvdReader(char letter = 'G');

    EngineWorld& add(const RecorderSetup& recorder);
    EngineWorld& fault(const FaultSetup& fault);
    EngineWorld& timeScale(double scale);
    EngineWorld& log(bool on);
    // Writes world.ini and sets TXENGINE_WORLD to the folder.
    void write();

    // Changes one key of a recorder in the written world, as another party
    // would (remove the disc, open the tray, make the drive busy...).
    void setKey(char letter, const std::string& key, const std::string& value);
    // The same while a job's engine calls read and write the world: the
    // world file may be held for a moment, so the change is tried again.
    void setKeyWhileRunning(char letter, const std::string& key, const std::string& value);
    // A key of a recorder as the world file holds it now.
    std::string key(char letter, const std::string& key) const;
    // Adds a fault to the written world.
    void addFault(const FaultSetup& fault);

    const std::string& folder() const { return m_dir.path(); }
    std::string iniPath() const { return m_dir.file("world.ini"); }
    // The engine's call log so far (one line per call).
    std::string logText() const;
    // Writes a disc's content file (2048-byte sectors from block 0).
    void writeContent(char letter, const std::string& bytes) const;

private:
    std::string faultText(const FaultSetup& fault);
    TempDir m_dir;
    std::string m_previous;
    bool m_hadPrevious = false;
    double m_timeScale = 0;
    bool m_log = true;
    std::vector<RecorderSetup> m_recorders;
    std::vector<FaultSetup> m_faults;
    int m_faultCount = 0;
};

}  // namespace testkit
