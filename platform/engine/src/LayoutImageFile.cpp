/*
 * Three separate helpers around disc images: one writes a layout to an image file in the format
 * its path implies, one fills a layout root from a DVD-Video folder on disk, and one deletes a
 * disk folder with its contents.
 */
#include "LayoutImageFile.h"

#include <dvdvideo/DvdFolder.h>

#include <engine/EngineInterfaces.h>

#include <cwctype>
#include <vector>

namespace txengine {

HRESULT WriteLayoutImage(const discfs::Layout& layout, const std::wstring& path, uint32_t medium,
                         const discfs::ProgressFn& progress) {
    discfs::ImageFormat format;
    if (!discfs::ImageFormatFromPath(path, &format)) return E_INVALIDARG;
    discfs::WriteOptions options;
    // An ISO file is written straight from the layout; medium matters only to the other formats,
    // which need a track description and a matching writer.
    if (format == discfs::ImageFormat::Iso) return discfs::WriteIsoFile(layout, options, path, progress);
    discfs::ImageInfo info;
    info.medium = medium;
    info.tracks.resize(1);
    std::vector<discfs::TrackWriter> writers(1);
    HRESULT hr = discfs::MakeDataTrack(layout, options, &info.tracks[0], &writers[0]);
    if (SUCCEEDED(hr)) hr = discfs::WriteImageFile(path, format, info, writers, progress);
    return hr;
}

HRESULT AddDvdVideoFolders(discfs::Node* root, const std::wstring& folder) {
    discfs::Node* videoTs = root->addFolder(L"VIDEO_TS");
    if (!videoTs || !root->addFolder(L"AUDIO_TS")) return E_UNEXPECTED;
    // Files are added in the order DiscOrder gives, not in directory order.
    for (const std::wstring& name : dvdvideo::DiscOrder(folder + L"\\VIDEO_TS")) {
        std::wstring source = folder + L"\\VIDEO_TS\\" + name;
        WIN32_FILE_ATTRIBUTE_DATA fa;
        if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &fa)) return ENGINE_E_SOURCE_UNREADABLE;
        std::wstring upper = name;
        // Only the name in the layout is upper case; sourcePath keeps the spelling found on disk.
        for (wchar_t& c : upper) c = (wchar_t)towupper(c);
        discfs::Node* n = videoTs->addFile(upper, ((uint64_t)fa.nFileSizeHigh << 32) | fa.nFileSizeLow);
        if (!n) return E_UNEXPECTED;
        n->sourcePath = source;
    }
    return S_OK;
}

void DeleteFolderTree(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteFolderTree(child);
            } else {
                // Clears the read-only attribute, which would make DeleteFileW fail.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // Comes last because only an empty folder can be removed. Failures are not reported.
    RemoveDirectoryW(path.c_str());
}

}  // namespace txengine
