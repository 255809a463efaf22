/*
 * Holds INI text in memory as ordered sections of ordered key and value pairs, matched without
 * regard to case. parse replaces the whole content, the getters and setters look sections up
 * through find, and format writes the result back as text. Numbers are stored as text and
 * converted on each read, with the caller's fallback standing in for what does not parse. Comments
 * and lines that are not understood are dropped by parse, so a parse and format round trip loses
 * them.
 */
#include "IniFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace txengine {

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

// The sizes are compared first because _stricmp stops at an embedded null character.
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

// Base 0 lets the prefix choose the radix: "0x1F" gives 31, "010" gives 8. The whole text must be
// consumed, so "12abc" gives the fallback. Values out of range are clamped by the C library, not
// rejected.
unsigned long parseNumber(const std::string& text, unsigned long fallback) {
    std::string t = trim(text);
    if (t.empty()) return fallback;
    char* end = nullptr;
    unsigned long v;
    // Negative text is read as signed and then wrapped, so "-1" becomes the largest unsigned long
    // and getInt's cast turns it back into -1.
    if (t[0] == '-') v = (unsigned long)std::strtol(t.c_str(), &end, 0);
    else v = std::strtoul(t.c_str(), &end, 0);
    return (end && *end == '\0') ? v : fallback;
}

void IniFile::parse(const std::string& text) {
    m_sections.clear();
    Section* current = nullptr;
    size_t pos = 0;
    // The test is <= so that text without a final newline still ends cleanly: the last pass sets
    // pos to size + 1.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // For "[ab]" close is 3, so two characters are taken from index 1. Without a closing
            // bracket the rest of the line is the name.
            std::string name = trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            // A repeated section name continues the earlier section. The pointer is set afresh at
            // each header because push_back may move the sections.
            current = find(name);
            if (!current) {
                m_sections.push_back(Section{name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". Keys before the
        // first section header are skipped.
        size_t eq = line.find('=');
        if (!current || eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        bool replaced = false;
        // A repeated key keeps its first position and spelling but takes the last value.
        for (auto& kv : current->keys)
            if (equalsNoCase(kv.first, key)) { kv.second = value; replaced = true; }
        if (!replaced) current->keys.emplace_back(key, value);
    }
}

std::string IniFile::format() const {
    std::string out;
    for (const auto& s : m_sections) {
        // Puts a blank line between sections, but none before the first.
        if (!out.empty()) out += "\r\n";
        out += "[" + s.name + "]\r\n";
        for (const auto& kv : s.keys) out += kv.first + "=" + kv.second + "\r\n";
    }
    return out;
}

IniFile::Section* IniFile::find(const std::string& section) {
    for (auto& s : m_sections)
        if (equalsNoCase(s.name, section)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(const std::string& section) const {
    for (const auto& s : m_sections)
        if (equalsNoCase(s.name, section)) return &s;
    return nullptr;
}

bool IniFile::hasSection(const std::string& section) const { return find(section) != nullptr; }

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    for (const auto& s : m_sections) names.push_back(s.name);
    return names;
}

std::string IniFile::get(const std::string& section, const std::string& key, const std::string& fallback) const {
    const Section* s = find(section);
    if (!s) return fallback;
    for (const auto& kv : s->keys)
        if (equalsNoCase(kv.first, key)) return kv.second;
    return fallback;
}

long IniFile::getInt(const std::string& section, const std::string& key, long fallback) const {
    return (long)parseNumber(get(section, key), (unsigned long)fallback);
}

unsigned long IniFile::getHex(const std::string& section, const std::string& key, unsigned long fallback) const {
    return parseNumber(get(section, key), fallback);
}

// Trailing text makes the value invalid: "1.5x" gives the fallback.
double IniFile::getDouble(const std::string& section, const std::string& key, double fallback) const {
    std::string v = trim(get(section, key));
    if (v.empty()) return fallback;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    return (end && *end == '\0') ? d : fallback;
}

// Creates the section or key at the end when it is missing; an existing key keeps its place and
// spelling.
void IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
    Section* s = find(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    for (auto& kv : s->keys)
        if (equalsNoCase(kv.first, key)) { kv.second = value; return; }
    s->keys.emplace_back(key, value);
}

void IniFile::setInt(const std::string& section, const std::string& key, long value) {
    set(section, key, std::to_string(value));
}

void IniFile::setHex(const std::string& section, const std::string& key, unsigned long value) {
    // Windows' 32-bit long needs 11 bytes here, including the terminator; 255 becomes
    // "0x000000FF", which getHex reads back through the prefix.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", value);
    set(section, key, buf);
}

void IniFile::removeSection(const std::string& section) {
    // Returns right after the erase, since the iterator is no longer valid then.
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        if (equalsNoCase(it->name, section)) { m_sections.erase(it); return; }
}

}  // namespace txengine
