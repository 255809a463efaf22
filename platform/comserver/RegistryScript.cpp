/*
 * Turns script text into a list of parsed lines and plays that list against a registry root,
 * forwards to register and backwards to unregister. Parsing stores paths, names and data with
 * their %NAME% parts still in place; apply and remove each work on an expanded copy, so one parsed
 * script can serve different substitutions. A script must be parsed first, since one without lines
 * succeeds and changes nothing. Win32 codes from the registry calls are converted to HRESULTs on
 * the way out.
 */
#include "RegistryScript.h"

#include <shlwapi.h>

#include <cctype>
#include <sstream>

namespace comserver {

namespace {

// Splits a line into words, quoted strings and '=' signs.  A token keeps
// whether it was quoted, so that a quoted "=" is text.
struct Token {
    std::string text;
    bool quoted;
};

// A bare word also ends at '=' or at a quote, so A\D="x" needs no blanks and gives three tokens:
// A\D, the equals sign and the quoted x.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '"') {
            // There is no escape inside quotes: the string runs to the very next quote mark, and
            // an empty pair gives an empty quoted token.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated string";
                return false;
            }
            tokens.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else if (c == '=') {
            tokens.push_back({"=", false});
            ++i;
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                   line[i] != '=' && line[i] != '"')
                ++i;
            tokens.push_back({line.substr(start, i - start), false});
        }
    }
    return true;
}

bool isEquals(const Token& t) { return !t.quoted && t.text == "="; }

// Replaces %NAME% from vars and %% by '%'; false on an unknown or open name.
bool substitute(const std::string& in, const Substitutions& vars, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // The name runs up to the next percent sign. In 100%% that name is empty, so the result is
        // 100%.
        size_t end = in.find('%', i + 1);
        if (end == std::string::npos) return false;
        std::string name = in.substr(i + 1, end - i - 1);
        if (name.empty()) {
            out += '%';
        } else {
            auto it = vars.find(name);
            if (it == vars.end()) return false;
            // The inserted text is not scanned again, so a percent sign inside a substituted value
            // stays as it is.
            out += it->second;
        }
        i = end;
    }
    return true;
}

HRESULT fromWin32(LONG rc) { return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc); }

// Opens the key when it exists and leaves its contents alone; otherwise creates it with any
// missing parents. The caller closes the handle.
HRESULT createKey(HKEY root, const std::string& path, HKEY* key) {
    return fromWin32(RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, key, nullptr));
}

// A null name sets the key's default value. The size counts the terminating zero, as REG_SZ data
// should: "Class" is stored as 6 bytes.
HRESULT setString(HKEY key, const char* name, const std::string& data) {
    return fromWin32(RegSetValueExA(key, name, 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>(data.size() + 1)));
}

// A key that is not there counts as deleted, so a force line works on a first registration and
// remove can be run twice.
HRESULT deleteTree(HKEY root, const std::string& path) {
    DWORD rc = SHDeleteKeyA(root, path.c_str());
    if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) return S_OK;
    return fromWin32(static_cast<LONG>(rc));
}

}  // namespace

// Leaves either the whole script or no lines at all: old lines are dropped at the start, and the
// new ones again at the first bad statement.
bool RegistryScript::parse(const std::string& text, std::string* error) {
    m_lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        m_lines.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // getline splits at the newline only. Without this step an empty line of a CRLF text would
        // pass the blank test below and reach t[0] with no tokens.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#' || raw[first] == ';') continue;

        std::vector<Token> t;
        std::string why;
        if (!tokenize(raw, t, why)) return fail(why);
        if (t[0].quoted) return fail("statement expected");
        Line line{Kind::Key, "", "", "", false, number};
        const std::string& verb = t[0].text;
        if (verb == "key" || verb == "force" || verb == "keep") {
            line.kind = verb == "key" ? Kind::Key : verb == "force" ? Kind::Force : Kind::Keep;
            if (t.size() < 2 || isEquals(t[1])) return fail("key path expected");
            line.path = t[1].text;
            // key A = "x" gives four tokens and key A gives two. Three tokens, as in key A "x",
            // end in the error below, and so does a keep line with a value.
            if (t.size() == 4 && isEquals(t[2]) && line.kind != Kind::Keep) {
                line.data = t[3].text;
                // Kept apart from the data so that key A = "" writes an empty default value, while
                // key A leaves the default value alone.
                line.hasData = true;
            } else if (t.size() != 2) {
                return fail(line.kind == Kind::Keep ? "keep takes a path only"
                                                    : "expected: = \"value\"");
            }
        } else if (verb == "value") {
            line.kind = Kind::Value;
            if (t.size() != 5 || isEquals(t[1]) || isEquals(t[2]) || !isEquals(t[3]))
                return fail("expected: value <path> <name> = \"data\"");
            line.path = t[1].text;
            line.name = t[2].text;
            line.data = t[4].text;
            line.hasData = true;
        } else {
            return fail("unknown statement '" + verb + "'");
        }
        if (line.path.empty() || line.path.front() == '\\' || line.path.back() == '\\')
            return fail("bad key path");
        m_lines.push_back(line);
    }
    return true;
}

HRESULT RegistryScript::fromResource(HMODULE module, UINT id, RegistryScript& script) {
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), "REGISTRY");
    if (!res) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    HGLOBAL data = LoadResource(module, res);
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (!bytes) return HRESULT_FROM_WIN32(GetLastError());
    // The length comes from SizeofResource because resource data need not end in a zero. The bytes
    // belong to the loaded module, so nothing is freed here.
    std::string text(bytes, SizeofResource(module, res));
    return script.parse(text) ? S_OK : E_UNEXPECTED;
}

bool RegistryScript::expand(const Substitutions& vars, std::vector<Line>& lines) const {
    lines = m_lines;
    for (Line& line : lines) {
        // Separate strings are needed because substitute clears its output before it reads its
        // input.
        std::string path, name, data;
        if (!substitute(line.path, vars, path) || !substitute(line.name, vars, name) ||
            !substitute(line.data, vars, data))
            return false;
        line.path = path;
        line.name = name;
        line.data = data;
    }
    return true;
}

// Script order matters for force: a parent's force line has to come before the lines of its
// subkeys, or its delete takes away what they wrote. The first failure ends the run and leaves the
// earlier lines applied.
HRESULT RegistryScript::apply(HKEY root, const Substitutions& vars) const {
    // Every line is expanded first, so that a bad one writes nothing.
    std::vector<Line> lines;
    if (!expand(vars, lines)) return E_INVALIDARG;
    for (const Line& line : lines) {
        HRESULT hr = S_OK;
        if (line.kind == Kind::Force) hr = deleteTree(root, line.path);
        HKEY key = nullptr;
        // This runs for all four kinds, so a value line needs no key line before it, and for keep
        // it is the whole job.
        if (SUCCEEDED(hr)) hr = createKey(root, line.path, &key);
        if (SUCCEEDED(hr) && line.hasData)
            hr = setString(key, line.kind == Kind::Value ? line.name.c_str() : nullptr, line.data);
        if (key) RegCloseKey(key);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

// All lines are expanded before anything is deleted, so a name missing from vars fails with the
// registry untouched. Going backwards, subkeys listed after their parent go first. Value lines
// have no step of their own; a value goes with the deleted subtree that holds it.
HRESULT RegistryScript::remove(HKEY root, const Substitutions& vars) const {
    std::vector<Line> lines;
    if (!expand(vars, lines)) return E_INVALIDARG;
    HRESULT result = S_OK;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->kind != Kind::Key && it->kind != Kind::Force) continue;
        // Carry on past a failure so that as much as possible goes.
        HRESULT hr = deleteTree(root, it->path);
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    return result;
}

}  // namespace comserver
