#pragma once
// A small INI document kept in order: sections and keys come back out in the
// order they were read, and keys this engine does not know survive a save.

#include <string>
#include <utility>
#include <vector>

namespace txengine {

class IniFile {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    void parse(const std::string& text);
    std::string format() const;

    bool hasSection(const std::string& section) const;
    std::vector<std::string> sectionNames() const;
    std::string get(const std::string& section, const std::string& key,
                    const std::string& fallback = std::string()) const;
    long getInt(const std::string& section, const std::string& key, long fallback) const;
    unsigned long getHex(const std::string& section, const std::string& key, unsigned long fallback) const;
    double getDouble(const std::string& section, const std::string& key, double fallback) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
    void setInt(const std::string& section, const std::string& key, long value);
    void setHex(const std::string& section, const std::string& key, unsigned long value);
    void removeSection(const std::string& section);

private:
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;
    std::vector<Section> m_sections;
};

// Numbers in world files may be decimal or 0x-prefixed hexadecimal.
unsigned long parseNumber(const std::string& text, unsigned long fallback);
bool equalsNoCase(const std::string& a, const std::string& b);

}  // namespace txengine
