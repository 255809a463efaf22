/*
 * Keeps virtual recorders in world.ini and treats that file as the state shared between processes.
 * A World holds the folder, the settings and the log; a WorldSession takes the folder's named
 * mutex, parses and repairs the file, and writes it back on destruction if anything changed. In
 * between, callers turn sections into RecorderState values, change those copies and hand them to
 * save, which puts them into the session's IniFile. Nothing reaches the disk before the session
 * ends, so a session should be short and a RecorderState should not outlive it as a source for
 * save.
 */
#include "World.h"

#include <engine/EngineInterfaces.h>
#include <engine/WorldErrors.h>

#include <cstdio>
#include <cstring>

#include "WorldCheck.h"
#include "comserver/ServerModule.h"

namespace txengine {

namespace {

const char kWorldFile[] = "world.ini";

// The first call returns the size with the terminating null, the second the length without it: 4
// and then 3 for "abc". If the value grew between the two calls, n is not below the buffer size
// and the result is empty rather than cut.
std::string envVar(const char* name) {
    // As long as the value is: a value cut short would name another world.
    DWORD n = GetEnvironmentVariableA(name, nullptr, 0);
    if (n == 0) return std::string();
    std::string value(n, '\0');
    n = GetEnvironmentVariableA(name, &value[0], n);
    value.resize(n < value.size() ? n : 0);
    return value;
}

// Entries that come out as 0 are dropped, so a list can never carry a 0; for the Features key this
// means that slot 0 cannot be named. A trailing comma adds nothing, because pos then equals the
// text's size and the loop ends.
std::vector<DWORD> parseList(const std::string& text) {
    std::vector<DWORD> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        unsigned long v = parseNumber(text.substr(pos, comma - pos), 0);
        if (v) out.push_back(v);
        pos = comma + 1;
    }
    return out;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    return s.size() >= n && _strnicmp(s.c_str(), prefix, n) == 0;
}

const char* conditionName(DiscCondition c) {
    switch (c) {
    case DiscCondition::Appendable: return "appendable";
    case DiscCondition::Closed: return "closed";
    default: return "blank";
    }
}

// The recorders of a folder that has no description yet: a DVD writer with
// a blank DVD-R and a CD writer with a blank CD-R.
std::string defaultWorld() {
    // Keys left out here take readRecorder's defaults: the capacity comes from the medium, and a
    // blank disc has 0 sessions, 0 tracks and 0 used blocks.
    return "[World]\r\n"
           "TimeScale=0.05\r\n"
           "Log=0\r\n"
           "\r\n"
           "[Recorder1]\r\n"
           "Letter=E\r\n"
           "Vendor=TALIX\r\n"
           "Model=DVDRW DX-1640\r\n"
           "Revision=1.02\r\n"
           "Address=1,0,0\r\n"
           "Caps=0xFF046018\r\n"
           "ReadSpeedsCd=8448\r\n"
           "WriteSpeedsCd=8448,7040,5632,4224,2816\r\n"
           "ReadSpeedsDvd=22160\r\n"
           "WriteSpeedsDvd=22160,16620,11080,5540\r\n"
           "BufferKB=2048\r\n"
           "Tray=closed\r\n"
           "Medium=DVD-R\r\n"
           "State=blank\r\n"
           "\r\n"
           "[Recorder2]\r\n"
           "Letter=F\r\n"
           "Vendor=TALIX\r\n"
           "Model=CDRW CX-5232\r\n"
           "Revision=2.10\r\n"
           "Address=1,1,0\r\n"
           "Caps=0x03002018\r\n"
           "ReadSpeedsCd=9152\r\n"
           "WriteSpeedsCd=9152,8448,7040,5632,4224,2816\r\n"
           "BufferKB=2000\r\n"
           "Tray=closed\r\n"
           "Medium=CD-R\r\n"
           "State=blank\r\n";
}

}  // namespace

// FILETIME counts units of 100 ns, so 10000 of them make a millisecond.
ULONGLONG worldTimeMs() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return u.QuadPart / 10000;
}

// A file that cannot be opened reads as an empty string, just like an empty file. The World
// constructor builds on this: both lead to a world without sections, which it fills with the
// default recorders.
std::string readWholeFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[8192];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

// CREATE_ALWAYS empties an existing file before the new text goes in, so readers need the world
// mutex to avoid seeing it half written. A short write counts as failure.
bool writeWholeFile(const std::string& path, const std::string& content) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    BOOL ok = WriteFile(h, content.data(), (DWORD)content.size(), &n, nullptr);
    CloseHandle(h);
    return ok && n == content.size();
}

// Trailing separators go first, so that "C:\w\" and "C:\w" give the same mutex name and file
// paths. On failure the object still exists, and m_status tells callers that it must not be used.
World::World(const std::string& folder) : m_folder(folder) {
    while (!m_folder.empty() && (m_folder.back() == '\\' || m_folder.back() == '/')) m_folder.pop_back();
    std::string why;
    m_status = prepareWorldFolder(m_folder, &why);
    if (FAILED(m_status)) {
        // No log file can be written there; a debugger still hears it.
        OutputDebugStringA(("TxEngine: " + why + "\n").c_str());
        return;
    }
    {
        // The session derives its mutex name and file path from m_folder, so the folder must be
        // trimmed and prepared by now. The inner block ends the session, and thereby saves the
        // file and frees the mutex, before the environment is looked at.
        WorldSession session(*this);
        // The defaults are parsed after the session took its m_original text, so the destructor
        // sees a difference and writes them to the new world.ini.
        if (session.ini().sectionNames().empty()) session.ini().parse(defaultWorld());
        why = worldProblem(session.ini());
        if (!why.empty()) {
            m_status = ENGINE_E_BAD_WORLD;
            // Without this the destructor would save the repairs the session made on loading into
            // a file that is being refused.
            session.discard();
            note(0, why, m_status);
            return;
        }
        // A TimeScale written in the file has already been brought into range by repairWorld.
        m_timeScale = session.ini().getDouble("World", "TimeScale", 1.0);
        m_log = session.ini().getInt("World", "Log", 0) != 0;
    }
    std::string scale = envVar("TXENGINE_TIMESCALE");
    // The environment wins over world.ini for this World object and is not written to the file.
    if (!scale.empty()) {
        m_timeScale = boundedTimeScale(std::strtod(scale.c_str(), nullptr));
        if (m_timeScale != std::strtod(scale.c_str(), nullptr))
            note(0, "TXENGINE_TIMESCALE " + scale + " is not a number from 0 to 1: taken as " +
                        std::to_string(m_timeScale), S_OK);
    }
    // The variable can only switch logging on; another value leaves the Log setting of world.ini
    // in force.
    if (envVar("TXENGINE_LOG") == "1") m_log = true;
}

// Without the variable, the last component of the module's path is replaced: "C:\app\engine.dll"
// gives "C:\app\world". A path without a separator gives ".\world".
std::string World::folderFromEnvironment() {
    std::string folder = envVar("TXENGINE_WORLD");
    if (!folder.empty()) return folder;
    std::string dir = comserver::serverModule().path();
    size_t slash = dir.find_last_of("\\/");
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    return dir + "\\world";
}

std::string World::file(const std::string& name) const { return m_folder + "\\" + name; }

std::string World::mutexName() const {
    // FNV-1a over the folder's upper-case path: a mutex name may not hold
    // backslashes.
    unsigned long h = 2166136261u;
    // Case and slash direction are evened out, so "c:/w" and "C:\W" lead to one mutex. The name
    // must come out the same in all processes, or they would no longer exclude each other;
    // changing the hash separates new engines from running old ones.
    for (char c : m_folder) {
        char u = (c == '/') ? '\\' : (char)toupper((unsigned char)c);
        h = (h ^ (unsigned char)u) * 16777619u;
    }
    char name[64];
    std::snprintf(name, sizeof name, "TxEngineWorld-%08lX", h);
    return name;
}

void World::log(char letter, const char* operation, const std::string& detail, HRESULT hr) const {
    if (m_log) append(letter, operation, detail, hr);
}

void World::note(char letter, const std::string& text, HRESULT hr) const { append(letter, "World", text, hr); }

// The key includes the letter, so the same text is noted once for E and once for F. The lock
// covers the lookup and the insertion together, so two threads cannot both find the key missing;
// the file is written after it is released.
void World::noteOnce(char letter, const std::string& text, HRESULT hr) const {
    {
        std::lock_guard<std::mutex> hold(m_notedLock);
        std::string key = std::string(1, letter) + text;
        for (const auto& seen : m_noted)
            if (seen == key) return;
        m_noted.push_back(key);
    }
    note(letter, text, hr);
}

// A line reads like "1234 5678 E SelectDevice(0) = 0x00000000": process, thread, drive, operation,
// detail and result, with "-" for a letter of 0. Logging must not disturb the operation it
// reports, so a log that cannot be opened is passed over in silence.
void World::append(char letter, const char* operation, const std::string& detail, HRESULT hr) const {
    std::string line = std::to_string(GetCurrentProcessId()) + " " + std::to_string(GetCurrentThreadId()) + " " +
                       (letter ? letter : '-') + " " + operation + "(" + detail + ") = ";
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX\r\n", (unsigned long)hr);
    line += code;
    // With FILE_APPEND_DATA alone the system puts the write at the current end of the file. The
    // line goes out in a single call, so processes that log at the same time, without the world
    // mutex, do not overwrite each other.
    HANDLE h = CreateFileA(file("engine.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD n = 0;
    WriteFile(h, line.data(), (DWORD)line.size(), &n, nullptr);
    CloseHandle(h);
}

// The mutex must be held before the file is read, or a change saved by another process in between
// would be lost. A Win32 mutex belongs to its thread and lets that thread in again: a nested
// session would not wait but load its own copy, and the outer one could then overwrite what the
// inner one saved. It must also be destroyed on the thread that made it.
WorldSession::WorldSession(const World& world) : m_world(world) {
    m_mutex = CreateMutexA(nullptr, FALSE, world.mutexName().c_str());
    if (m_mutex) WaitForSingleObject(m_mutex, INFINITE);  // an abandoned mutex is ours as well
    m_ini.parse(readWholeFile(world.file(kWorldFile)));
    // Kept as formatted text, not as read, so that a mere difference in layout does not cause a
    // write. It is taken before the repairs, which therefore count as a change.
    m_original = m_ini.format();
    // Values the engine repairs are written back at once, so each repair
    // is noted once.
    std::vector<std::pair<char, std::string>> notes;
    repairWorld(m_ini, worldTimeMs(), &notes);
    for (const auto& n : notes) world.note(n.first, n.second, S_OK);
}

// The file is written before the mutex is released; the other way round, the next session could
// load the old state.
WorldSession::~WorldSession() {
    std::string now = m_ini.format();
    if (!m_discarded && (m_changed || now != m_original)) writeWholeFile(m_world.file(kWorldFile), now);
    if (m_mutex) {
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
    }
}

std::vector<RecorderState> WorldSession::recorders() const {
    std::vector<RecorderState> out;
    for (const auto& name : m_ini.sectionNames())
        if (startsWithNoCase(name, "Recorder")) out.push_back(readRecorder(m_ini, name));
    return out;
}

// The letter must be upper case, since readRecorder raises the one from the file. When nothing
// matches, out is left as it was.
bool WorldSession::findRecorder(char letter, RecorderState* out) const {
    for (const auto& name : m_ini.sectionNames()) {
        if (!startsWithNoCase(name, "Recorder")) continue;
        RecorderState r = readRecorder(m_ini, name);
        if (r.letter == letter) {
            *out = r;
            return true;
        }
    }
    return false;
}

// Keys not listed here, such as Letter, Caps or Layers, stay as the file has them. Values that
// readRecorder filled in by default become explicit: after the first save, a Capacity taken from
// the medium stands in the file and no longer follows a Medium edited by hand. A new run-time
// field needs a line both here and in readRecorder.
void WorldSession::save(const RecorderState& r) {
    const std::string& s = r.section;
    m_ini.setInt(s, "Present", r.present ? 1 : 0);
    m_ini.setInt(s, "Busy", r.busy ? 1 : 0);
    m_ini.set(s, "Tray", r.trayOpen ? "open" : "closed");
    m_ini.set(s, "Medium", r.medium ? r.medium->name : "none");
    m_ini.set(s, "State", conditionName(r.condition));
    m_ini.setInt(s, "Capacity", (long)r.capacity);
    m_ini.setInt(s, "Used", (long)r.used);
    m_ini.setInt(s, "Sessions", r.sessions);
    m_ini.setInt(s, "Tracks", r.tracks);
    m_ini.set(s, "TrackTable", formatTrackTable(r.trackTable));
    m_ini.set(s, "FileSystem", r.fileSystem);
    m_ini.set(s, "Content", r.content);
    m_ini.setInt(s, "Formatted", r.formatted ? 1 : 0);
    m_ini.setInt(s, "VrTitles", r.vrTitles);
    m_ini.setInt(s, "LockPid", (long)r.lockPid);
    // A start time means something only together with its process id, so it is cleared when the id
    // is 0. It is stored as text because a 64-bit value does not fit the long that setInt takes.
    m_ini.set(s, "LockStart", std::to_string(r.lockPid ? r.lockStart : 0));
    m_ini.setInt(s, "LockCount", r.lockCount);
    m_ini.setInt(s, "OpPid", (long)r.opPid);
    m_ini.set(s, "OpStart", std::to_string(r.opPid ? r.opStart : 0));
    m_ini.set(s, "OpName", r.opName);
    m_ini.setInt(s, "JobPid", (long)r.jobPid);
    m_ini.set(s, "JobStart", std::to_string(r.jobPid ? r.jobStart : 0));
    m_ini.setHex(s, "DataState", r.dataState);
    m_ini.setInt(s, "CurrentSpeed", (long)r.currentSpeed);
    m_ini.set(s, "ReadyAt", std::to_string(r.readyAt));
    m_changed = true;
}

// The first matching section in file order wins, and a section without Drive matches any letter.
// The letter is compared in upper case.
bool WorldSession::takeFault(const char* operation, char letter, Fault* fault) {
    for (const auto& name : m_ini.sectionNames()) {
        if (!startsWithNoCase(name, "Fault")) continue;
        if (!equalsNoCase(m_ini.get(name, "Operation"), operation)) continue;
        std::string drive = m_ini.get(name, "Drive");
        if (!drive.empty() && toupper((unsigned char)drive[0]) != letter) continue;
        fault->hr = (HRESULT)m_ini.getHex(name, "HResult", (unsigned long)E_FAIL);
        fault->atPercent = (int)m_ini.getInt(name, "AtPercent", 0);
        // Count says how often the fault strikes: 3 becomes 2, then 1, and the third use removes
        // the section. With 0 or a negative Count the section is never used up.
        long count = m_ini.getInt(name, "Count", 1);
        if (count == 1) m_ini.removeSection(name);
        else if (count > 1) m_ini.setInt(name, "Count", count - 1);
        m_changed = true;
        return true;
    }
    return false;
}

// Builds a recorder from its section, with a default for each missing key. The order matters,
// because later defaults rest on earlier values: Name on the letter and model, Features and
// DoubleLayer on Caps, and the disc's figures on medium and condition.
RecorderState readRecorder(const IniFile& ini, const std::string& s) {
    RecorderState r;
    r.section = s;
    std::string letter = ini.get(s, "Letter");
    r.letter = letter.empty() ? 0 : (char)toupper((unsigned char)letter[0]);
    r.vendor = ini.get(s, "Vendor", "TALIX");
    r.model = ini.get(s, "Model", "VIRTUAL RECORDER");
    r.revision = ini.get(s, "Revision", "1.00");
    // For the first default recorder this gives "<E: TALIX DVDRW DX-1640 1.02".
    std::string defName = std::string("<") + (r.letter ? r.letter : '?') + ": " + r.vendor + " " + r.model +
                          " " + r.revision;
    r.name = ini.get(s, "Name", defName);
    std::string addrText = ini.get(s, "Address", "0,0,0");
    // Parts that do not parse keep their 0: "1,2" gives 1, 2, 0.
    std::sscanf(addrText.c_str(), "%d,%d,%d", &r.address[0], &r.address[1], &r.address[2]);
    r.caps = ini.getHex(s, "Caps", ENGINE_CAP_READ_CD);
    r.readSpeedsCd = parseList(ini.get(s, "ReadSpeedsCd", "7056"));
    r.writeSpeedsCd = parseList(ini.get(s, "WriteSpeedsCd", ""));
    r.readSpeedsDvd = parseList(ini.get(s, "ReadSpeedsDvd", (r.caps & ENGINE_CAP_READ_DVD) ? "11080" : ""));
    r.writeSpeedsDvd = parseList(ini.get(s, "WriteSpeedsDvd", ""));
    r.bufferKB = (int)ini.getInt(s, "BufferKB", 2048);
    r.blockSize = (DWORD)ini.getInt(s, "BlockSize", 2048);

    const DWORD cdWriter = r.caps & (ENGINE_CAP_WRITE_CDR | ENGINE_CAP_WRITE_CDRW);
    // This list, derived from Caps, is only the default: a Features key replaces it as a whole and
    // does not add to it.
    std::string features;
    if (cdWriter) features += "25,27,28,32,35,36,";
    if (r.caps & ENGINE_CAP_BURN_PROOF) features += "29,";
    if (r.caps & ENGINE_CAP_TEST_WRITE) features += "30,";
    if (r.caps & ENGINE_CAP_PACKET_WRITE) features += "33,";
    // Slots from 64 up are skipped, as shifting a 64-bit value that far is undefined.
    for (DWORD slot : parseList(ini.get(s, "Features", features)))
        if (slot < 64) r.features |= 1ull << slot;
    r.featureWord = ini.getHex(s, "FeatureWord", cdWriter ? 0x8001 : 0);
    DWORD dl = 0;
    if (r.caps & ENGINE_CAP_WRITE_DL) {
        if (r.caps & ENGINE_CAP_WRITE_DVDPLUSR) dl |= ENGINE_DL_DVDPLUSR;
        if (r.caps & ENGINE_CAP_WRITE_DVDR) dl |= ENGINE_DL_DVDR | ENGINE_DL_LAYER_JUMP;
    }
    r.doubleLayer = ini.getHex(s, "DoubleLayer", dl);

    r.present = ini.getInt(s, "Present", 1) != 0;
    r.busy = ini.getInt(s, "Busy", 0) != 0;
    r.trayOpen = equalsNoCase(ini.get(s, "Tray", "closed"), "open");
    std::string medium = ini.get(s, "Medium", "none");
    long layers = ini.getInt(s, "Layers", 1);
    // Layers matters for this one medium name; other media ignore it.
    if (equalsNoCase(medium, "DVD-ROM") && layers == 2) medium = "DVD-ROM DL";
    r.medium = findMedium(medium);
    std::string state = ini.get(s, "State", "blank");
    // A rom medium is closed whatever State says, even when the key is missing and would default
    // to blank.
    if (r.medium && r.medium->rom) r.condition = DiscCondition::Closed;
    else if (equalsNoCase(state, "appendable")) r.condition = DiscCondition::Appendable;
    else if (equalsNoCase(state, "closed")) r.condition = DiscCondition::Closed;
    else r.condition = DiscCondition::Blank;
    bool blank = r.condition == DiscCondition::Blank;
    DWORD mediumCapacity = r.medium ? r.medium->capacity : 0;
    if (r.medium && r.medium->rom) {
        // A rom disc is full by default, so Capacity follows Used. For other media Capacity comes
        // from the medium, and Used is 0 when blank and 1000 otherwise.
        r.used = (DWORD)ini.getInt(s, "Used", (long)(r.medium->dvd ? 2000000 : 300000));
        r.capacity = (DWORD)ini.getInt(s, "Capacity", (long)r.used);
    } else {
        r.capacity = (DWORD)ini.getInt(s, "Capacity", (long)mediumCapacity);
        r.used = (DWORD)ini.getInt(s, "Used", blank ? 0 : 1000);
    }
    r.sessions = (int)ini.getInt(s, "Sessions", blank ? 0 : 1);
    r.tracks = (int)ini.getInt(s, "Tracks", blank ? 0 : 1);
    r.trackTable = parseTrackTable(ini.get(s, "TrackTable"));
    r.fileSystem = ini.get(s, "FileSystem", blank ? "none" : "iso9660");
    r.content = ini.get(s, "Content", "data");
    r.vrTitles = (int)ini.getInt(s, "VrTitles", 0);
    r.formatted = ini.getInt(s, "Formatted", 0) != 0;
    r.contentFile = ini.get(s, "ContentFile", std::string("disc-") + (r.letter ? r.letter : 'X') + ".img");
    // Gets the Medium text from the file, because a null r.medium stands both for "none" and for
    // an unknown name. contentFile and medium must be set before this call.
    r.problem = recorderProblem(r, ini.get(s, "Medium", "none"));
    r.lockPid = (DWORD)ini.getInt(s, "LockPid", 0);
    r.lockStart = _strtoui64(ini.get(s, "LockStart", "0").c_str(), nullptr, 10);
    r.lockCount = (int)ini.getInt(s, "LockCount", 0);
    r.opPid = (DWORD)ini.getInt(s, "OpPid", 0);
    r.opStart = _strtoui64(ini.get(s, "OpStart", "0").c_str(), nullptr, 10);
    r.opName = ini.get(s, "OpName");
    r.jobPid = (DWORD)ini.getInt(s, "JobPid", 0);
    r.jobStart = _strtoui64(ini.get(s, "JobStart", "0").c_str(), nullptr, 10);
    r.dataState = ini.getHex(s, "DataState", 0);
    r.currentSpeed = (DWORD)ini.getInt(s, "CurrentSpeed", 0);
    r.readyAt = _strtoui64(ini.get(s, "ReadyAt", "0").c_str(), nullptr, 10);
    return r;
}

}  // namespace txengine
