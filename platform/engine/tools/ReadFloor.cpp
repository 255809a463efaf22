// The floors under the image writer: how fast this system lets a program
// walk a tree and open, read and close each of its files, on one or several
// threads; and how fast a plain program copies the same bytes into one file
// on one thread, reading and writing blocks of a given size.  For the
// benchmark beside the engine's figures.
//   ReadFloor <folder> [threads]
//   ReadFloor <folder> write <file> <block KiB>
// Prints the walk's seconds and the reading's (or the copy's) seconds.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

void walk(const std::wstring& folder, std::vector<std::wstring>* files)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring full = folder + L"\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) walk(full, files);
        else files->push_back(full);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

double since(const LARGE_INTEGER& from)
{
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    return double(now.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

// Every file's bytes one after another into `target`, through one buffer.
int copyInto(const std::vector<std::wstring>& files, const wchar_t* target, size_t block)
{
    HANDLE out = CreateFileW(target, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "ReadFloor: cannot make the target file (%lu)\n", GetLastError());
        return 1;
    }
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    std::vector<char> buffer(block);
    unsigned long long bytes = 0;
    unsigned failed = 0;
    for (const std::wstring& name : files) {
        HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        if (h == INVALID_HANDLE_VALUE) {
            ++failed;
            continue;
        }
        DWORD got = 0, put = 0;
        while (ReadFile(h, buffer.data(), DWORD(block), &got, NULL) && got) {
            if (!WriteFile(out, buffer.data(), got, &put, NULL) || put != got) ++failed;
            bytes += got;
        }
        CloseHandle(h);
    }
    CloseHandle(out);
    std::printf("copy %.2f s in blocks of %u KiB (%zu files, %llu MB, %u failed)\n", since(start),
                unsigned(block >> 10), files.size(), bytes >> 20, failed);
    return failed ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ReadFloor <folder> [threads] | <folder> write <file> <block KiB>\n");
        return 2;
    }
    bool copy = argc > 4 && std::wstring(argv[2]) == L"write";
    unsigned threads = argc > 2 && !copy ? unsigned(_wtoi(argv[2])) : 1;
    if (threads == 0) threads = 1;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    std::vector<std::wstring> files;
    walk(argv[1], &files);
    double walked = since(start);
    if (copy) {
        std::printf("walk %.2f s, ", walked);
        return copyInto(files, argv[3], size_t(_wtoi(argv[4]) > 0 ? _wtoi(argv[4]) : 256) << 10);
    }

    QueryPerformanceCounter(&start);
    std::atomic<size_t> next(0);
    std::atomic<unsigned long long> bytes(0);
    std::atomic<unsigned> failed(0);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            std::vector<char> buffer(1 << 20);
            for (size_t i; (i = next++) < files.size();) {
                HANDLE h = CreateFileW(files[i].c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, NULL);
                if (h == INVALID_HANDLE_VALUE) {
                    ++failed;
                    continue;
                }
                DWORD got = 0;
                while (ReadFile(h, buffer.data(), DWORD(buffer.size()), &got, NULL) && got) bytes += got;
                CloseHandle(h);
            }
        });
    for (std::thread& t : pool) t.join();
    std::printf("walk %.2f s, read %.2f s on %u threads (%zu files, %llu MB, %u failed)\n", walked, since(start),
                threads, files.size(), bytes.load() >> 20, failed.load());
    return failed ? 1 : 0;
}
