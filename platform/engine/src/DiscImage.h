#pragma once
// The two image objects: the detached image (a layout written to an image
// file) and the recorder-bound image (a layout written as the next session
// of the disc in a recorder).  Both hold a layout document and share the
// root, flags, label and size slots.

#include <discfs/ImageWriter.h>
#include <engine/EngineInterfaces.h>

#include <memory>

#include "ComBase.h"
#include "Drive.h"
#include "LayoutDocument.h"
#include "LayoutFolder.h"

namespace txengine {

// Reports a write's byte progress as percents and applies an injected fault.
discfs::ProgressFn progressOf(TaskProgress& task);

template <class I>
class DiscImageBase : public ObjectBase, public I {
public:
    explicit DiscImageBase(std::shared_ptr<World> world)
        : m_world(std::move(world)), m_doc(std::make_shared<LayoutDocument>()) {}

    HRESULT STDMETHODCALLTYPE GetRoot(ILayoutFolder** root) override {
        if (!root) return E_POINTER;
        return m_doc->objectFor(m_doc->layout().root.get(), root);
    }
    HRESULT STDMETHODCALLTYPE GetState(INT_PTR* state) override {
        // Every layout this engine holds is described by its option flags.
        if (!state) return E_POINTER;
        *state = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override {
        if (!flags) return E_POINTER;
        std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
        *flags = m_doc->flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFlags(DWORD flags) override {
        discfs::FileSystemKind kind;
        if (!discfs::DecodeFileSystem(flags & ENGINE_FS_CODE_MASK, &kind)) return ENGINE_E_BAD_FILE_SYSTEM;
        std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
        m_doc->flags = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVolumeLabel(const char** label, const wchar_t** wideLabel) override {
        std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
        if (label) *label = m_doc->labelA();
        if (wideLabel) *wideLabel = m_doc->labelW();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetVolumeLabel(const char* label) override {
        std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
        m_doc->setLabel(toWide(label));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetByteSize(int, int, ULONGLONG* bytes) override {
        if (!bytes) return E_POINTER;
        *bytes = 0;
        uint64_t blocks = 0;
        HRESULT hr = sessionBlocks(&blocks);
        if (SUCCEEDED(hr)) *bytes = blocks * 2048;
        return hr;
    }

protected:
    // Blocks of the session this layout makes where it will be written.
    virtual HRESULT sessionBlocks(uint64_t* blocks) {
        std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
        return m_doc->sessionBlocks(0, m_doc->flags, blocks);
    }

    std::shared_ptr<World> m_world;
    std::shared_ptr<LayoutDocument> m_doc;
};

class FileDiscImage : public DiscImageBase<IFileDiscImage> {
public:
    using DiscImageBase::DiscImageBase;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Bind(IUnknown* device) override;
    HRESULT STDMETHODCALLTYPE Write(DWORD mode, int reserved, const char* imagePath, IUnknown* progress,
                                    DWORD* blocks, DWORD* high) override;
    HRESULT STDMETHODCALLTYPE GetSize(DWORD flags, DWORD* blocks, DWORD* capacity) override;
};

class DeviceDiscImage : public DiscImageBase<IDeviceDiscImage>, public IEngineImageErase {
public:
    using DiscImageBase::DiscImageBase;
    ~DeviceDiscImage() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Bind(IUnknown* device) override;
    HRESULT STDMETHODCALLTYPE Write(const char* tempFolder, DWORD mode, int reserved, DWORD flags,
                                    IUnknown* progress, int* speed) override;
    HRESULT STDMETHODCALLTYPE GetSize(DWORD flags, DWORD* blocks, DWORD* capacity) override;
    HRESULT STDMETHODCALLTYPE Erase(int kind, DWORD flags, IUnknown* progress) override;

protected:
    HRESULT sessionBlocks(uint64_t* blocks) override;

private:
    // Reads the disc: its layout when it holds data, where the next session
    // starts; fails for a disc that cannot take one (the binding stays).
    HRESULT readDisc();
    // Reads the disc's last session into layout: S_OK, ENGINE_S_PARTLY_READ
    // or ENGINE_E_CANNOT_CONTINUE.
    HRESULT importLastSession(const RecorderState& r, discfs::Layout* layout);

    IUnknown* m_device = nullptr;  // held while bound
    Drive* m_drive = nullptr;      // belongs to m_device
    DWORD m_next = 0;              // first block of the next session
    DWORD m_used = 0;              // the disc's used blocks when it was read
    DWORD m_capacity = 0;
    bool m_unreadable = false;     // the disc holds a tree that could not be read
};

}  // namespace txengine
