/*
 * Turns the line-based text of a slide show into slides and sound sections, and writes them back
 * as text. Loading refuses network paths and oversized files, works out the document's folder and
 * hands the text to the parser, which reads it line by line with one state: top level, in a slide,
 * or in a sound section. The first bad line empties the document, so a failed load leaves no
 * half-read show. Saving builds the text in memory, writes it to a second file and moves that over
 * the target. The data flag is raised on reading and writing whenever a slide needs video.
 */
#include "SlideShowDoc.h"

#include <windows.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace snvslide {

namespace {

const char kMagic[] = "TalixSlideShow";
const int kVersion = 1;

// Takes digits with an optional leading minus and leaves `out` alone on failure. The cap of 11
// characters fits "-2147483648"; a longer value such as 99999999999 saturates in strtol and then
// falls to the range check, as the callers' upper bounds are far smaller.
bool ParseInt(const std::string& s, int lo, int hi, int* out) {
    if (s.empty() || s.size() > 11) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    long v = strtol(s.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    *out = (int)v;
    return true;
}

// A plain decimal number: digits, at most one point, no exponent or sign
// other than a leading minus.
bool ParseNumber(const std::string& s, double lo, double hi, double* out) {
    // Every character is checked before strtod sees the text, so forms it would accept, such as
    // "1e5", "inf" or "0x10", are refused. "5." and ".5" pass; "." and "-" fail for want of a
    // digit.
    if (s.empty() || s.size() > 24) return false;
    int points = 0, digits = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        char c = s[k];
        if (c == '-' && k == 0) continue;
        if (c == '.') {
            if (++points > 1) return false;
            continue;
        }
        if (c < '0' || c > '9') return false;
        ++digits;
    }
    if (!digits) return false;
    double v = strtod(s.c_str(), nullptr);
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Six decimals with the tail trimmed: 2.5 goes from "2.500000" to "2.5", and 10 from "10.000000"
// to "10." to "10". The point stops the trimming, so zeros of the whole part stay. There is no
// exponent, which ParseNumber would refuse.
std::string FormatNumber(double v) {
    char buf[40];
    snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Captions keep line breaks and backslashes as \n and \\.
std::string EscapeCaption(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

// Undoes EscapeCaption. A backslash at the very end, or before anything but n or another
// backslash, fails the whole caption.
bool UnescapeCaption(const std::string& s, std::string* out) {
    out->clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            *out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        if (s[i] == 'n') *out += '\n';
        else if (s[i] == '\\') *out += '\\';
        else return false;
    }
    return true;
}

bool HasControl(const std::string& s) {
    // The unsigned type matters: as signed chars, bytes from 128 up would be negative and accented
    // letters would count as control characters.
    for (unsigned char c : s)
        if (c < 32) return true;
    return false;
}

}  // namespace

bool IsLocalPath(const std::string& path) {
    // Two leading separators of either kind, even mixed, mark a network or device path. An empty
    // path is refused as well.
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) return false;
    return !path.empty();
}

std::string ResolvePath(const std::string& folder, const std::string& field) {
    // An empty field stays empty rather than becoming the bare folder, so that parse can still
    // tell that a slide names no file.
    if (field.empty()) return field;
    const bool absolute = (field.size() >= 2 && field[1] == ':') || field[0] == '\\' || field[0] == '/';
    if (absolute) return field;
    return folder + field;
}

bool SlideShowDoc::parse(const std::string& text, const std::string& docFolder, std::string* error) {
    items.clear();
    sounds.clear();
    dataFlag = false;
    folder = docFolder;
    size_t at = 0;
    int lineNo = 0;
    // Captures by reference, so the message carries the line reached when it is called. It empties
    // what was read so far and returns false, letting each check end with `return fail(...)`.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        items.clear();
        sounds.clear();
        dataFlag = false;
        return false;
    };
    enum { kTop, kInItem, kInSound } where = kTop;
    bool sawHeader = false, sawData = false;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Without a final newline, `end` is the text's size and `at` goes one past it, which ends
        // the loop.
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Escaping can double a caption, so 500 characters may take 1000; the other 32 leave room
        // for the key, giving a limit of 1032.
        if (line.size() > 2 * kMaxCaption + 32) return fail("the line is too long");
        // Only the first space separates key from value, so file names and captions keep their own
        // spaces.
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (!sawHeader) {
            int version = 0;
            // The version is read with a wide range so that a later one gets its own message
            // instead of "not a slide show".
            if (key != kMagic || !ParseInt(value, 1, 1000000, &version)) return fail("not a slide show");
            if (version > kVersion) return fail("a slide show of a later version (" + value + ")");
            sawHeader = true;
            continue;
        }
        // Looks at the raw value: a caption's line break is still a backslash and an n here, and
        // passes.
        if (HasControl(value)) return fail("a control character");
        if (where == kTop) {
            int v = 0;
            if (key == "Data") {
                if (sawData || !ParseInt(value, 0, 1, &v)) return fail("a bad data flag");
                dataFlag = v != 0;
                sawData = true;
            } else if (key == "Item" && value.empty()) {
                if (items.size() >= kMaxItems) return fail("too many slides");
                // The new slide starts with its default values; the lines up to End change
                // `items.back()`, and a field given twice keeps the last value.
                items.emplace_back();
                where = kInItem;
            } else if (key == "Sound" && value.empty()) {
                if (sounds.size() >= kMaxSections) return fail("too many sound sections");
                sounds.emplace_back();
                where = kInSound;
            } else {
                return fail("unknown entry \"" + key.substr(0, 40) + "\"");
            }
            continue;
        }
        if (key == "End" && value.empty()) {
            where = kTop;
            continue;
        }
        if (where == kInSound) {
            SoundSection& s = sounds.back();
            if (key == "Start") {
                if (!ParseNumber(value, 0, 24 * 3600, &s.start)) return fail("a bad start time");
            } else if (key == "File") {
                if (value.empty() || value.size() > kMaxPath) return fail("a bad sound file name");
                if (s.files.size() >= kMaxSectionFiles) return fail("too many sound files");
                // Files are kept in the order of their lines, which is the order they play in.
                s.files.push_back(ResolvePath(folder, value));
            } else {
                return fail("unknown sound entry \"" + key.substr(0, 40) + "\"");
            }
            continue;
        }
        SlideItem& it = items.back();
        if (key == "Kind") {
            if (!ParseInt(value, 0, 2, &it.kind)) return fail("a bad kind");
        } else if (key == "File") {
            if (value.size() > kMaxPath) return fail("a file name that is too long");
            it.file = ResolvePath(folder, value);
        } else if (key == "File2") {
            if (value.size() > kMaxPath) return fail("a file name that is too long");
            it.file2 = ResolvePath(folder, value);
        } else if (key == "File2Kind") {
            if (!ParseInt(value, 0, 2, &it.file2Kind)) return fail("a bad second-file kind");
        } else if (key == "Duration") {
            if (!ParseNumber(value, 0, kMaxDuration, &it.duration)) return fail("a bad duration");
        } else if (key == "Caption") {
            std::string caption;
            // The length limit applies to the caption after unescaping, where a line break counts
            // as one character.
            if (!UnescapeCaption(value, &caption) || caption.size() > kMaxCaption) return fail("a bad caption");
            it.caption = caption;
        } else if (key == "Rotation") {
            // The range alone would let 45 through; the remainder test leaves 0, 90, 180 and 270.
            if (!ParseInt(value, 0, 270, &it.rotation) || it.rotation % 90) return fail("a bad rotation");
        } else if (key == "Transition") {
            // Kind and seconds share the value: "1 1.5" is a cross-fade of 1.5 seconds. A second
            // space ends up in the number and is refused there.
            const size_t sp = value.find(' ');
            if (sp == std::string::npos || !ParseInt(value.substr(0, sp), 0, 2, &it.transition) ||
                !ParseNumber(value.substr(sp + 1), 0, kMaxDuration, &it.transitionTime))
                return fail("a bad transition");
        } else {
            return fail("unknown slide entry \"" + key.substr(0, 40) + "\"");
        }
    }
    if (!sawHeader) return fail("not a slide show");
    if (where != kTop) return fail("the file ends inside an entry");
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].file.empty()) {
            lineNo = 0;
            return fail("slide " + std::to_string(i + 1) + " names no file");
        }
    // A show that cannot be written as still pictures says so, whatever
    // the file claimed.
    dataFlag = dataFlag || needsVideo();
    return true;
}

bool SlideShowDoc::load(const std::string& path, std::string* error) {
    // Cleared before the path is checked, so a refused or unreadable file also leaves an empty
    // document.
    items.clear();
    sounds.clear();
    dataFlag = false;
    if (!IsLocalPath(path)) {
        *error = path + ": a network path is not opened";
        return false;
    }
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = path + " cannot be opened";
        return false;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        // Checked after each block, so reading stops at most one buffer past the limit.
        if (text.size() > kMaxFileBytes) {
            fclose(f);
            *error = path + " is too large for a slide show";
            return false;
        }
    }
    fclose(f);
    char full[MAX_PATH];
    char* name = nullptr;
    std::string dir;
    // `name` points into `full` at the file name, so the folder keeps its trailing backslash, as
    // ResolvePath needs: C:\shows\a.txt gives C:\shows\.
    if (GetFullPathNameA(path.c_str(), MAX_PATH, full, &name) && name) dir.assign(full, name - full);
    std::string why;
    if (!parse(text, dir, &why)) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}

// Fields at their defaults are left out, because parse starts each slide with the same defaults. A
// cut that has a time is still written, so the time survives a round trip.
std::string SlideShowDoc::text() const {
    std::string t = std::string(kMagic) + " " + std::to_string(kVersion) + "\r\n";
    t += "Data " + std::string(dataFlag || needsVideo() ? "1" : "0") + "\r\n";
    for (const SlideItem& it : items) {
        t += "Item\r\n";
        t += "Kind " + std::to_string(it.kind) + "\r\n";
        t += "File " + it.file + "\r\n";
        if (!it.file2.empty()) t += "File2 " + it.file2 + "\r\n";
        if (it.file2Kind) t += "File2Kind " + std::to_string(it.file2Kind) + "\r\n";
        t += "Duration " + FormatNumber(it.duration) + "\r\n";
        if (!it.caption.empty()) t += "Caption " + EscapeCaption(it.caption) + "\r\n";
        if (it.rotation) t += "Rotation " + std::to_string(it.rotation) + "\r\n";
        if (it.transition || it.transitionTime > 0)
            t += "Transition " + std::to_string(it.transition) + " " + FormatNumber(it.transitionTime) + "\r\n";
        t += "End\r\n";
    }
    for (const SoundSection& s : sounds) {
        t += "Sound\r\n";
        t += "Start " + FormatNumber(s.start) + "\r\n";
        for (const std::string& f : s.files) t += "File " + f + "\r\n";
        t += "End\r\n";
    }
    return t;
}

bool SlideShowDoc::save(const std::string& path, std::string* error) const {
    if (!IsLocalPath(path)) {
        *error = path + ": a network path is not written";
        return false;
    }
    // Written beside it first: a document that was there stays whole
    // until the new one is complete.
    const std::string t = text(), part = path + ".part";
    FILE* f = fopen(part.c_str(), "wb");
    bool ok = f && fwrite(t.data(), 1, t.size(), f) == t.size();
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write. The file must also be closed before it is moved.
    if (f && fclose(f)) ok = false;
    ok = ok && MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        *error = path + " cannot be written";
        DeleteFileA(part.c_str());
    }
    return ok;
}

bool SlideShowDoc::needsVideo() const {
    // A fade of 0 seconds counts as a cut and does not ask for video.
    for (const SlideItem& it : items)
        if (it.kind != kPicture || (it.transition != kCut && it.transitionTime > 0)) return true;
    return false;
}

void SlideShowDoc::setStillDurations() {
    for (SlideItem& it : items) {
        // Halves go up and nothing falls below one second: 2.5 gives 3, 2.4 gives 2 and 0.2 gives
        // 1. The extra millionth lifts values a hair under a half, such as 2.4999995, to the next
        // second.
        it.duration = std::max(1.0, std::floor(it.duration + 0.500001));
        it.transition = kCut;
        it.transitionTime = 0;
    }
}

}  // namespace snvslide
