#pragma once
// A file set aside for the length of a test: its content is kept and the
// file removed, and at the end the file is put back as it was (or removed,
// when there was none).

#include <string>

namespace testkit {

class FileAside {
public:
    explicit FileAside(std::string path);
    ~FileAside();
    FileAside(const FileAside&) = delete;
    FileAside& operator=(const FileAside&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_saved;
    bool m_had;
};

}  // namespace testkit
