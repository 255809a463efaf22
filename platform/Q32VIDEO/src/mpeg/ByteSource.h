#pragma once
// One or more files read as one run of bytes (a DVD title set cut into
// several VOB files is one recording), with a read-ahead window so that the
// small reads of header parsing cost no system call each.

#include <windows.h>

#include <string>
#include <vector>

namespace q32video {

class ByteSource {
public:
    ByteSource() = default;
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // Opens every file for reading; false (with nothing open) when one
    // cannot be opened.
    bool open(const std::vector<std::string>& paths);
    void close();

    unsigned long long size() const { return m_size; }
    size_t fileCount() const { return m_files.size(); }
    const std::string& path(size_t file) const { return m_files[file].path; }
    // Where a file begins in the run.
    unsigned long long fileStart(size_t file) const { return m_files[file].start; }
    // The file holding the byte at `offset` (the last one past the end).
    size_t fileAt(unsigned long long offset) const;

    // Up to `bytes` bytes from `offset`; *got is short only at the end.
    // False when the system fails to read.
    bool read(unsigned long long offset, void* out, size_t bytes, size_t* got);
    // Exactly `bytes` bytes or false.
    bool readExact(unsigned long long offset, void* out, size_t bytes);

private:
    struct File {
        std::string path;
        HANDLE handle;
        unsigned long long start, size;
    };
    bool readDirect(unsigned long long offset, BYTE* out, size_t bytes, size_t* got);

    std::vector<File> m_files;
    unsigned long long m_size = 0;
    std::vector<BYTE> m_window;
    unsigned long long m_windowStart = 0;
    size_t m_windowBytes = 0;
};

}  // namespace q32video
