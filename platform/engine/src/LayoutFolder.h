#pragma once
// The object of one layout item.  Folders and files answer ILayoutFolder
// alike (a file has no children), so that any item can be asked for its
// parent.  The layout document hands out one object per item.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include "LayoutDocument.h"

namespace txengine {

static constexpr GUID IID_ILayoutAccess = {
    0x5C1F0E51, 0x77A2, 0x4B0C, {0x9A, 0x1E, 0x3D, 0x62, 0xC4, 0x0B, 0x8E, 0x27}};

class LayoutFolder;
struct ILayoutAccess : public IUnknown {
    virtual LayoutFolder* STDMETHODCALLTYPE item() = 0;
};

class LayoutFolder : public ObjectBase, public ILayoutFolder, public ILayoutAccess {
public:
    LayoutFolder(std::shared_ptr<LayoutDocument> doc, discfs::Node* node);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetItemInfo(int index, LAYOUT_ITEM_INFO* info) override;
    HRESULT STDMETHODCALLTYPE RemoveChild(int index) override;
    HRESULT STDMETHODCALLTYPE GetItem(int index, IUnknown** item) override;
    HRESULT STDMETHODCALLTYPE GetParent(IUnknown** parent) override;
    HRESULT STDMETHODCALLTYPE AddFolder(const char* name, const wchar_t* wideName, int* newIndex,
                                        LAYOUT_ITEM_INFO* info, IUnknown** folder) override;
    HRESULT STDMETHODCALLTYPE AddFile(const char* sourcePath, const char* name, const wchar_t* wideName,
                                      int* newIndex, LAYOUT_ITEM_INFO* info) override;
    HRESULT STDMETHODCALLTYPE GetRootFolder(IUnknown** root) override;
    HRESULT STDMETHODCALLTYPE AddDiskFolder(const char* path, int, int, int, int, int, int) override;
    HRESULT STDMETHODCALLTYPE GetItemInfoEx(int index, LAYOUT_ITEM_INFO_EX* info) override;
    HRESULT STDMETHODCALLTYPE RenameChild(int index, const char* name, const wchar_t* wideName) override;
    HRESULT STDMETHODCALLTYPE MoveChild(int index, IUnknown* target) override;
    HRESULT STDMETHODCALLTYPE ExtractChild(int index, const char* folder, const char* fileName) override;
    HRESULT STDMETHODCALLTYPE CopyChild(int index, IUnknown* target) override;

    LayoutFolder* STDMETHODCALLTYPE item() override { return this; }

    const std::shared_ptr<LayoutDocument>& document() const { return m_doc; }
    // The item's node; NULL once the item has left the layout.
    discfs::Node* node() const { return m_node; }
    void detach() { m_node = nullptr; }

    // The layout item behind any interface pointer, or NULL.
    static LayoutFolder* from(IUnknown* obj);

private:
    // The child at index of this folder, or NULL (with the reason in *hr).
    discfs::Node* childAt(int index, HRESULT* hr) const;
    HRESULT copyInto(int index, IUnknown* target, bool move);

    LONG m_refs = 1;
    std::shared_ptr<LayoutDocument> m_doc;
    discfs::Node* m_node;
};

// Adds a file from the hard disk to folder under name (its own name when
// empty); the node or NULL with the reason in *hr.
discfs::Node* addDiskFile(discfs::Node* folder, const std::wstring& source, std::wstring name, HRESULT* hr);

}  // namespace txengine
