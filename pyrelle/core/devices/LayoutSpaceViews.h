#pragma once
// The slots of the engine's disc-image objects that the layout-space
// estimate calls, as the image objects lay them out: a recorder-bound
// image answers its size in blocks, a detached (file) image its size in
// bytes, and both hand out their layout's root folder.

#include <windows.h>
#include <objbase.h>

struct IDiscImageSpaceView : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
    // The root folder of the layout (answers the layout-folder interface).
    virtual HRESULT STDMETHODCALLTYPE GetRoot(IUnknown** root) = 0;  // 4
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    // Recorder-bound image: blocks the layout takes on the disc; flags
    // 0x80000000 while the disc stays open.
    virtual HRESULT STDMETHODCALLTYPE GetSize(DWORD flags, DWORD* blocks, DWORD* capacity) = 0;  // 11
    virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
    // Detached image: the layout's size in bytes (arguments 0, -1).
    virtual HRESULT STDMETHODCALLTYPE GetByteSize(int reserved, int reserved2, ULONGLONG* bytes) = 0;  // 14
};

// The detached image's interface and the layout folder's.
static constexpr GUID IID_DetachedImageSpace = {
    0xD62E131E, 0xF520, 0x4A62, {0x9C, 0xEC, 0xBD, 0x19, 0x1C, 0x2F, 0x48, 0x81}};
static constexpr GUID IID_LayoutFolderSpace = {
    0xF1923072, 0x7ADD, 0x4E96, {0x9F, 0xEB, 0x21, 0xC6, 0x43, 0x33, 0x48, 0xB1}};
