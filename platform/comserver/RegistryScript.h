#pragma once
// Registration of a COM server from a small script of registry lines, kept
// as a resource of the server and applied under one root key (HKCR for a
// server, any key for tests).
//
// One statement per line; '#' or ';' starts a comment line:
//
//   key    <path> [= "<default value>"]   created on register, deleted with
//                                         its subtree on unregister
//   force  <path> [= "<default value>"]   like key, but deleted with its
//                                         subtree before it is created, so
//                                         it is rebuilt from scratch
//   keep   <path>                         created when missing, never deleted
//                                         (shared keys such as CLSID)
//   value  <path> <name> = "<data>"       a named string value of a key
//
// Paths are relative to the root, with '\' between key names; a path or
// name with spaces is written in double quotes.  Values are strings.
// %NAME% in a path, name or value is replaced from the substitutions given
// when the script is applied (%MODULE% for the server's path); %% is '%'.
// Unregistering walks the lines backwards.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace comserver {

using Substitutions = std::map<std::string, std::string>;

class RegistryScript {
public:
    enum class Kind { Key, Force, Keep, Value };
    struct Line {
        Kind kind;
        std::string path;
        std::string name;   // Value lines only
        std::string data;
        bool hasData;       // a default value (key, force) is given
        int number;         // line of the script, from 1
    };

    // Parses a script; on a malformed line returns false and describes it.
    bool parse(const std::string& text, std::string* error = nullptr);
    // Loads and parses the resource of type "REGISTRY" and the given id.
    static HRESULT fromResource(HMODULE module, UINT id, RegistryScript& script);

    HRESULT apply(HKEY root, const Substitutions& vars) const;
    HRESULT remove(HKEY root, const Substitutions& vars) const;

    const std::vector<Line>& lines() const { return m_lines; }

private:
    // The lines with their substitutions made; false on a bad one.
    bool expand(const Substitutions& vars, std::vector<Line>& lines) const;

    std::vector<Line> m_lines;
};

}  // namespace comserver
