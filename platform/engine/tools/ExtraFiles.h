#pragma once
// Extra files and folders of a description file ("extra <path>",
// "extra-in <folder> <path>") put into an engine layout as the burn
// libraries hand them over: the folder's AddFolder, AddFile and
// AddDiskFolder.  Shared by the engine's helper programs.

#include <engine/EngineInterfaces.h>

#include <map>
#include <string>
#include <vector>

struct Extra {
    std::string folder, path;  // folder "": the root
};

// Adds each extra below `root`, in a folder of the root when it names one
// (made once); a path that does not exist fails with ERROR_FILE_NOT_FOUND.
inline HRESULT addExtras(ILayoutFolder* root, const std::vector<Extra>& extras) {
    HRESULT hr = S_OK;
    std::map<std::string, ILayoutFolder*> made;
    for (const Extra& e : extras) {
        ILayoutFolder* into = root;
        if (!e.folder.empty()) {
            ILayoutFolder*& f = made[e.folder];
            if (!f) {
                IUnknown* unknown = nullptr;
                hr = root->AddFolder(e.folder.c_str(), nullptr, nullptr, nullptr, &unknown);
                if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_ILayoutFolder, (void**)&f);
                if (unknown) unknown->Release();
                if (FAILED(hr)) break;
            }
            into = f;
        }
        const DWORD attributes = GetFileAttributesA(e.path.c_str());
        hr = attributes == INVALID_FILE_ATTRIBUTES ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
             : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? into->AddDiskFolder(e.path.c_str(), 0, 0, 0, 0, 0, 0)
                                                       : into->AddFile(e.path.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (FAILED(hr)) break;
    }
    for (auto& m : made)
        if (m.second) m.second->Release();
    return hr;
}
