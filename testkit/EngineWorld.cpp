/*
 * Turns recorder and fault descriptions into the text of world.ini and publishes its folder
 * through an environment variable. Settings gather in memory through the chained calls until
 * write() puts them out. After that, setKey, key and addFault work on the file itself and leave
 * the lists in memory alone, so a second write() discards their changes. The file must therefore
 * be written before it is edited or queried.
 */
#include "testkit/EngineWorld.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace testkit {

namespace {

const char kEnv[] = "TXENGINE_WORLD";

// Accepts LF and CRLF line ends alike; joinLines puts CRLF back on every line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string joinLines(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\r\n";
    return out;
}

// The "=" must follow the key directly, so "Used" does not match "UsedSize=1". Case is ignored,
// blanks are not.
bool keyIs(const std::string& line, const std::string& key) {
    if (line.size() <= key.size() || line[key.size()] != '=') return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (std::tolower((unsigned char)line[i]) != std::tolower((unsigned char)key[i])) return false;
    return true;
}

// The line range [begin, end) of the recorder section with this letter.
bool findSection(const std::vector<std::string>& ls, char letter, size_t* begin, size_t* end) {
    for (size_t i = 0; i < ls.size(); ++i) {
        if (ls[i].empty() || ls[i][0] != '[') continue;
        size_t j = i + 1;
        bool match = false;
        // A section is known by its Letter key, not by its header, so the whole section is scanned
        // up to the next "[". Index 7 is the character after "Letter="; with an empty value it
        // reads the string's terminating NUL and matches no real letter.
        for (; j < ls.size() && (ls[j].empty() || ls[j][0] != '['); ++j)
            if (keyIs(ls[j], "Letter") && std::toupper((unsigned char)ls[j][7]) == std::toupper((unsigned char)letter))
                match = true;
        if (match) {
            *begin = i + 1;
            *end = j;
            return true;
        }
    }
    return false;
}

}  // namespace

EngineWorld::EngineWorld() {
    char buf[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA(kEnv, buf, sizeof buf);
    m_hadPrevious = n > 0 && n < sizeof buf;
    if (m_hadPrevious) m_previous.assign(buf, n);
}

// A null value removes the variable. This body runs before m_dir is destroyed, so the variable
// stops naming the folder while the folder object still exists.
EngineWorld::~EngineWorld() { SetEnvironmentVariableA(kEnv, m_hadPrevious ? m_previous.c_str() : nullptr); }

RecorderSetup EngineWorld::dvdWriter(char letter) {
    RecorderSetup r;
    r.letter = letter;
    return r;
}

// The second address number is 0, 1 and 2 in the three presets, so they can stand in one world
// without sharing an address. The DVD speed lists are emptied because the defaults describe a DVD
// writer.
RecorderSetup EngineWorld::cdWriter(char letter) {
    RecorderSetup r;
    r.letter = letter;
    r.model = "CDRW TEST";
    r.address[1] = 1;
    r.caps = 0x03002018;
    r.readSpeedsDvd.clear();
    r.writeSpeedsDvd.clear();
    r.bufferKB = 2000;
    r.medium = "CD-R";
    return r;
}

RecorderSetup EngineWorld::dvdReader(char letter) {
    RecorderSetup r;
    r.letter = letter;
    r.model = "DVDROM TEST";
    r.address[1] = 2;
    r.caps = 0x00006000;
    r.writeSpeedsCd.clear();
    r.writeSpeedsDvd.clear();
    r.medium = "DVD-ROM";
    return r;
}

EngineWorld& EngineWorld::add(const RecorderSetup& recorder) {
    m_recorders.push_back(recorder);
    return *this;
}

EngineWorld& EngineWorld::fault(const FaultSetup& fault) {
    m_faults.push_back(fault);
    return *this;
}

EngineWorld& EngineWorld::timeScale(double scale) {
    m_timeScale = scale;
    return *this;
}

EngineWorld& EngineWorld::log(bool on) {
    m_log = on;
    return *this;
}

// Takes the next number by raising m_faultCount, so the order of calls decides the section names.
// A drive of 0 leaves the Drive value empty, which stands for any drive.
std::string EngineWorld::faultText(const FaultSetup& f) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "[Fault%d]\r\nOperation=%s\r\nDrive=%s\r\nHResult=0x%08lX\r\nAtPercent=%d\r\nCount=%d\r\n",
                  ++m_faultCount, f.operation.c_str(), f.drive ? std::string(1, f.drive).c_str() : "", f.hr,
                  f.atPercent, f.count);
    return buf;
}

// Rebuilds the whole file from the lists in memory. The variable is set last, when the file is
// already in the folder.
void EngineWorld::write() {
    std::ostringstream out;
    out << "[World]\r\nTimeScale=" << m_timeScale << "\r\nLog=" << (m_log ? 1 : 0) << "\r\n";
    int n = 0;
    for (const RecorderSetup& r : m_recorders) {
        char caps[16];
        std::snprintf(caps, sizeof caps, "0x%08lX", r.caps);
        out << "\r\n[Recorder" << ++n << "]\r\n"
            << "Letter=" << r.letter << "\r\nVendor=" << r.vendor << "\r\nModel=" << r.model
            << "\r\nRevision=" << r.revision << "\r\nAddress=" << r.address[0] << "," << r.address[1] << ","
            << r.address[2] << "\r\nCaps=" << caps << "\r\nReadSpeedsCd=" << r.readSpeedsCd
            << "\r\nWriteSpeedsCd=" << r.writeSpeedsCd << "\r\nReadSpeedsDvd=" << r.readSpeedsDvd
            << "\r\nWriteSpeedsDvd=" << r.writeSpeedsDvd << "\r\nBufferKB=" << r.bufferKB
            << "\r\nPresent=" << (r.present ? 1 : 0) << "\r\nBusy=" << (r.busy ? 1 : 0)
            << "\r\nTray=" << (r.trayOpen ? "open" : "closed") << "\r\nMedium=" << r.medium
            << "\r\nState=" << r.state << "\r\nLayers=" << r.layers << "\r\nFormatted=" << (r.formatted ? 1 : 0)
            << "\r\nVrTitles=" << r.vrTitles << "\r\n";
        // Negative numbers and empty strings are left out of the file, while 0 is written: used =
        // 0 gives "Used=0", but -1 gives no line.
        if (r.capacity >= 0) out << "Capacity=" << r.capacity << "\r\n";
        if (r.used >= 0) out << "Used=" << r.used << "\r\n";
        if (r.sessions >= 0) out << "Sessions=" << r.sessions << "\r\n";
        if (r.tracks >= 0) out << "Tracks=" << r.tracks << "\r\n";
        if (!r.fileSystem.empty()) out << "FileSystem=" << r.fileSystem << "\r\n";
        if (!r.content.empty()) out << "Content=" << r.content << "\r\n";
        for (const auto& kv : r.extra) out << kv.first << "=" << kv.second << "\r\n";
    }
    std::string text = out.str();
    // Restarting the count makes a repeated write() number its faults from Fault1 again.
    m_faultCount = 0;
    for (const FaultSetup& f : m_faults) text += "\r\n" + faultText(f);
    m_dir.writeFile("world.ini", text);
    SetEnvironmentVariableA(kEnv, m_dir.path().c_str());
}

// Reads the file, changes one line and writes everything back. A letter that no recorder has
// leaves the file as it is, without an error.
void EngineWorld::setKey(char letter, const std::string& key, const std::string& value) {
    std::vector<std::string> ls = lines(readFile(iniPath()));
    size_t begin, end;
    if (!findSection(ls, letter, &begin, &end)) return;
    for (size_t i = begin; i < end; ++i)
        if (keyIs(ls[i], key)) {
            ls[i] = key + "=" + value;
            m_dir.writeFile("world.ini", joinLines(ls));
            return;
        }
    // A key not yet present goes right below the section header, which keeps it inside this
    // recorder's section.
    ls.insert(ls.begin() + (long)begin, key + "=" + value);
    m_dir.writeFile("world.ini", joinLines(ls));
}

// Each attempt runs setKey from the start and so rereads the file, rather than writing back text
// that has gone stale. After 101 failed attempts, with 20 ms between them, the last exception goes
// to the caller.
void EngineWorld::setKeyWhileRunning(char letter, const std::string& key, const std::string& value) {
    for (int attempt = 0;; ++attempt) {
        try {
            setKey(letter, key, value);
            return;
        } catch (const std::exception&) {
            if (attempt == 100) throw;
            Sleep(20);
        }
    }
}

// An empty result can mean an unknown letter, a missing key or a key with an empty value.
std::string EngineWorld::key(char letter, const std::string& key) const {
    std::vector<std::string> ls = lines(readFile(iniPath()));
    size_t begin, end;
    if (!findSection(ls, letter, &begin, &end)) return std::string();
    for (size_t i = begin; i < end; ++i)
        if (keyIs(ls[i], key)) return ls[i].substr(key.size() + 1);
    return std::string();
}

void EngineWorld::addFault(const FaultSetup& fault) {
    std::string text = readFile(iniPath());
    // The jump of 100 keeps added sections clear of the written ones: after two faults from
    // write() the next is Fault103, and the one after that Fault204.
    m_faultCount = 100 + m_faultCount;
    m_dir.writeFile("world.ini", text + "\r\n" + faultText(fault));
}

std::string EngineWorld::logText() const { return readFile(m_dir.file("engine.log")); }

// The letter goes into the name as given: 'E' writes disc-E.img beside world.ini.
void EngineWorld::writeContent(char letter, const std::string& bytes) const {
    m_dir.writeFile(std::string("disc-") + letter + ".img", bytes);
}

}  // namespace testkit
