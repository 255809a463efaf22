/*
 * Copies a layout folder into a discfs tree by recursion, one call for each folder. Subfolders are
 * merged into folders of the same name, and files become nodes that hold the path, size and time
 * of their source, whose data is not read here. The first failure ends the walk at all depths and
 * is returned to the caller; nodes added before it stay in the tree.
 */
#include <vcdvideo/LayoutExtras.h>

#include <string>

namespace vcdvideo {

HRESULT ExtrasFromLayout(ILayoutFolder* folder, discfs::Node* into) {
    if (!folder || !into || !into->isFolder()) return E_POINTER;
    int count = 0;
    HRESULT hr = folder->GetCount(&count);
    for (int i = 0; SUCCEEDED(hr) && i < count; ++i) {
        LAYOUT_ITEM_INFO info = {};
        hr = folder->GetItemInfo(i, &info);
        if (FAILED(hr)) break;
        std::wstring name = info.pwszName ? info.pwszName : std::wstring();
        // The narrow name serves only when the wide one is missing or empty. Each byte becomes the
        // character of the same number (0xE9 gives U+00E9); without the unsigned cast, bytes from
        // 0x80 up could widen as negative values.
        if (name.empty() && info.pszName)
            for (const char* p = info.pszName; *p; ++p) name += (wchar_t)(unsigned char)*p;
        if (info.dwKind == LAYOUT_KIND_FOLDER) {
            discfs::Node* sub = into->findChild(name);
            if (!sub) sub = into->addFolder(name);
            IUnknown* item = nullptr;
            ILayoutFolder* child = nullptr;
            // The name may already belong to a file, which cannot take children, so that clash is
            // refused before the item is fetched.
            hr = sub && sub->isFolder() ? folder->GetItem(i, &item) : E_INVALIDARG;
            if (SUCCEEDED(hr)) hr = item->QueryInterface(IID_ILayoutFolder, (void**)&child);
            if (SUCCEEDED(hr)) hr = ExtrasFromLayout(child, sub);
            if (child) child->Release();
            if (item) item->Release();
            continue;
        }
        if (info.dwOrigin || !info.pwszSourceFile) {
            hr = E_INVALIDARG;
            break;
        }
        std::wstring path = info.pwszSourceFolder ? std::wstring(info.pwszSourceFolder) + L"\\" : std::wstring();
        path += info.pwszSourceFile;
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            break;
        }
        discfs::Node* file = into->addFile(name, (uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow);
        if (!file) {
            hr = E_INVALIDARG;
            break;
        }
        file->sourcePath = path;
        file->time = (uint64_t)data.ftLastWriteTime.dwHighDateTime << 32 | data.ftLastWriteTime.dwLowDateTime;
    }
    return hr;
}

}  // namespace vcdvideo
