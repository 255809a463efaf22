/*
 * Reads a file into memory and deletes it on construction; the destructor deletes whatever the
 * test left at that path, then writes the saved bytes back.
 */
#include "testkit/FileAside.h"
#include "testkit/TempDir.h"

#include <windows.h>

#include <stdio.h>

namespace testkit {

FileAside::FileAside(std::string path) : m_path(std::move(path)), m_had(fileExists(m_path))
{
    if (m_had)
        m_saved = readFile(m_path);
    DeleteFileA(m_path.c_str());
}

FileAside::~FileAside()
{
    DeleteFileA(m_path.c_str());
    if (!m_had)
        return;
    if (FILE* f = fopen(m_path.c_str(), "wb")) {
        fwrite(m_saved.data(), 1, m_saved.size(), f);
        fclose(f);
    }
}

}  // namespace testkit
