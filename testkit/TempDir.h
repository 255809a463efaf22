#pragma once
// A folder of its own for one test, removed with everything in it when the
// object goes out of scope.

#include <set>
#include <string>

namespace testkit {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Windows path of the folder, without a trailing backslash.
    const std::string& path() const { return m_path; }
    // Path of a file or folder inside, given relative with '\' or '/'.
    std::string file(const std::string& relative) const;
    // Writes a file inside, making the folders on its way; returns its path.
    std::string writeFile(const std::string& relative, const std::string& content) const;
    // Makes a folder inside, with its parents; returns its path.
    std::string makeDir(const std::string& relative) const;

private:
    std::string m_path;
};

// Reads a whole file; empty when it cannot be opened.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
bool dirExists(const std::string& path);
// Makes a folder and its missing parents.
bool makeDirs(const std::string& path);
// Removes a file or a folder tree; true when nothing is left.
bool removeTree(const std::string& path);
// Every file below a folder, as paths relative to it ("sub\\name").
std::set<std::string> filesBelow(const std::string& folder);

}  // namespace testkit
