/*
 * Decides whether a world can be used as written, and mends what can be mended. Problems come in
 * three grades: a bad folder or drive letter refuses the whole world, a bad content file or medium
 * marks a single recorder through its problem text, and an out-of-range value is replaced and
 * noted. The functions that return text report success as an empty string. repairWorld changes
 * just the IniFile it is given; saving it and logging the notes is left to the caller.
 */
#include "WorldCheck.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "Media.h"

namespace txengine {

namespace {

// The longest world folder and content file name: every file of the world
// ("world.ini", "engine.log", "disc-E.img.ixb", a content file and its
// kept image beside it) must fit the system's path length.
const size_t kMaxContentName = 64;
// With MAX_PATH at 260 this gives 260 - 1 - 64 - 4 - 1 = 190: the terminating null, the longest
// content name, a four-character suffix and the separator are taken off.
const size_t kMaxFolder = MAX_PATH - 1 - kMaxContentName - 4 - 1;

bool isRecorderSection(const std::string& name) {
    return name.size() >= 8 && _strnicmp(name.c_str(), "Recorder", 8) == 0;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// CreateDirectoryA makes a single level, so the parent folder must exist already.
HRESULT prepareWorldFolder(const std::string& folder, std::string* why) {
    if (folder.empty()) {
        *why = "the world folder is empty";
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    }
    if (folder.size() > kMaxFolder) {
        *why = "the world folder is longer than " + std::to_string(kMaxFolder) + " characters";
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return S_OK;
        *why = "the world folder " + folder + " is a file";
        return HRESULT_FROM_WIN32(ERROR_DIRECTORY);
    }
    // ERROR_ALREADY_EXISTS here means that another process made the folder after the attribute
    // check, which is just as good.
    if (CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return S_OK;
    // Read before the message is built, since other calls may replace the thread's last error.
    DWORD error = GetLastError();
    *why = "the world folder " + folder + " cannot be made (error " + std::to_string(error) + ")";
    return HRESULT_FROM_WIN32(error);
}

std::string contentFileProblem(const std::string& name) {
    if (name.empty()) return "ContentFile is empty";
    if (name.size() > kMaxContentName)
        return "ContentFile is longer than " + std::to_string(kMaxContentName) + " characters";
    if (name == "." || name == "..") return "ContentFile " + quoted(name) + " is not a file name";
    for (unsigned char c : name) {
        // Refusing separators and colons keeps the file inside the world folder. Testing for
        // control characters first also catches a null, which strchr would find as the end of its
        // string.
        if (c < 32 || std::strchr("\\/:*?\"<>|", c))
            return "ContentFile " + quoted(name) + " is not a plain file name in the world folder";
    }
    // Windows drops trailing dots and spaces, so "a.img." would open "a.img" under a second name.
    if (name.back() == '.' || name.back() == ' ')
        return "ContentFile " + quoted(name) + " ends in a dot or a space";
    // Device names open devices wherever they stand.
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "COM", "LPT", "CONIN$", "CONOUT$"};
    // The part before the first dot decides, because an extension does not stop a device name:
    // "con.img" is refused like "CON".
    std::string stem = name.substr(0, name.find('.'));
    for (const char* device : kDevices) {
        size_t n = std::strlen(device);
        // COM and LPT name a device only with a digit: "COM1.img" is refused, "COM.img" passes.
        bool numbered = n == 3 && (!_stricmp(device, "COM") || !_stricmp(device, "LPT"));
        if (numbered ? (stem.size() == 4 && _strnicmp(stem.c_str(), device, 3) == 0 && isdigit((unsigned char)stem[3]))
                     : _stricmp(stem.c_str(), device) == 0)
            return "ContentFile " + quoted(name) + " names a device";
    }
    return std::string();
}

std::string recorderProblem(const RecorderState& r, const std::string& medium) {
    std::string problem = contentFileProblem(r.contentFile);
    if (!problem.empty()) return problem;
    if (!r.medium && !equalsNoCase(medium, "none")) return "Medium " + quoted(medium) + " is unknown";
    return std::string();
}

// Recorders are looked up by letter, so it must be unique, whatever its case: "e" and "E" clash.
// Removed recorders count too. A text such as "E:" has two characters and is refused.
std::string worldProblem(const IniFile& ini) {
    std::map<char, std::string> seen;
    for (const auto& name : ini.sectionNames()) {
        if (!isRecorderSection(name)) continue;
        std::string letter = ini.get(name, "Letter");
        char c = letter.size() == 1 ? (char)toupper((unsigned char)letter[0]) : 0;
        if (c < 'A' || c > 'Z') return "[" + name + "] Letter " + quoted(letter) + " is no drive letter";
        auto it = seen.find(c);
        if (it != seen.end()) return "[" + it->second + "] and [" + name + "] both have Letter " + letter;
        seen[c] = name;
    }
    return std::string();
}

double boundedTimeScale(double scale) {
    // Comparisons with not-a-number are false, so the negated test catches it; scale < 0 would let
    // it through.
    if (!(scale >= 0)) return 0;  // negative and not-a-number
    return scale > kMaxTimeScale ? kMaxTimeScale : scale;
}

void repairWorld(IniFile& ini, ULONGLONG nowMs, std::vector<std::pair<char, std::string>>* notes) {
    std::string scaleText = ini.get("World", "TimeScale");
    if (!scaleText.empty()) {
        // What is no number at all takes the default, real time.
        double scale = ini.getDouble("World", "TimeScale", NAN);
        double bounded = std::isnan(scale) ? 1.0 : boundedTimeScale(scale);
        // Not-a-number differs from everything, so it is replaced too: "abc" ends up as "1", "-2"
        // as "0".
        if (bounded != scale) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", bounded);
            ini.set("World", "TimeScale", text);
            notes->push_back({0, "TimeScale " + scaleText + " is not a number from 0 to " +
                                     std::to_string((int)kMaxTimeScale) + ": set to " + text});
        }
    }
    for (const auto& name : ini.sectionNames()) {
        if (!isRecorderSection(name)) continue;
        RecorderState r = readRecorder(ini, name);
        // A recorder that is refused anyway keeps its section as written.
        if (!r.problem.empty()) continue;
        // Compares the values after defaults: Used=5000 with Capacity=4000 becomes 4000.
        if (r.used > r.capacity) {
            notes->push_back({r.letter, "Used " + std::to_string(r.used) + " is above Capacity " +
                                            std::to_string(r.capacity) + ": set to " + std::to_string(r.capacity)});
            ini.setInt(name, "Used", (long)r.capacity);
        }
        // A ready time is a spin-up from now: one in the past is simply
        // ready; one further ahead than a spin-up, or no time at all, would
        // keep the disc from ever being ready.
        std::string ready = ini.get(name, "ReadyAt");
        if (ready.empty() || ready == "0") continue;
        char* end = nullptr;
        ULONGLONG at = _strtoui64(ready.c_str(), &end, 10);
        // _strtoui64 also takes signs and leading spaces, and "-5" would wrap to a huge number, so
        // the text is checked for plain digits as well.
        bool digits = ready.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || (end && *end) || at > nowMs + kSpinUpMs) {
            notes->push_back({r.letter, "ReadyAt " + ready + " is not within a spin-up from now: the disc is ready"});
            ini.set(name, "ReadyAt", "0");
        }
    }
}

}  // namespace txengine
