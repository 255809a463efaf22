/*
 * Compares the bytes a layout needs with the bytes the disc offers. The request check takes the
 * size from a recorder-bound image directly, or estimates it for a detached one, and passes it to
 * the comparison, which reads the disc's room. Estimates for file-system codes with bits in
 * 0xF0000 come from the engine's disc preparation, others from the image's byte size. Failure
 * codes travel up as negative ints, so they stay distinct from the answers 0 and 1.
 */
#include "LayoutSpace.h"

#include "DeviceHelpers.h"
#include "LayoutSpaceViews.h"
#include "Requests.h"

#include <engine/EngineInterfaces.h>

namespace {

// The 64-bit type makes each block-to-byte product 64-bit: 2295104 blocks are 4700372992 bytes,
// more than a DWORD holds.
const ULONGLONG kBlockBytes = 2048;
const DWORD kUdfKinds = 0xF0000;

// Blocks of a layout on a disc that stays open: room for the lead-out and
// the next session's start, by the disc's kind.
DWORD AddSessionRoom(DWORD blocks, DWORD discFlags) {
    // The first matching flag decides, so a disc with both 0x100 and 0x2000 gets just the 2048
    // extra blocks.
    if (discFlags & 0x100) return blocks + 2048;
    if (discFlags & 0x2000) {
        const DWORD n = blocks + 16;
        // The floor equals the next step's result at its start, 65280 + 28672 = 93952, so the
        // estimate does not jump there. 100000 blocks give n = 100016 and 128688 in all.
        if (n < 65280) return 93952;
        if (n >= 1267456) return n + 47104;
        if (n < 534016) return n + 28672;
        return n + 37888;
    }
    if (discFlags & 0xc000) return blocks + 11402;
    return blocks;
}

// The image is cast, not queried, so it must have the slot layout of IDiscImageSpaceView. Each
// interface pointer starts null, which lets the one release sequence at the end serve a failure at
// any step.
HRESULT EstimateDvdBlocks(IUnknown* image, int drive, DWORD fileSystem, DWORD discFlags, BOOL closeDisc,
                          DWORD* blocks) {
    IEngineDiscPreparation* preparation = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDiscPreparation, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineDiscPreparation, (void**)&preparation);
    if (FAILED(hr)) return hr;
    IUnknown* device = nullptr;
    IUnknown* status = nullptr;
    IUnknown* root = nullptr;
    IUnknown* folder = nullptr;
    if (FAILED(gfnGetDeviceInterface(drive, &device)) || !device ||
        FAILED(device->QueryInterface(IID_IEngineDiscStatus, (void**)&status)) || !status) {
        hr = E_FAIL;
    } else if (FAILED(static_cast<IDiscImageSpaceView*>(image)->GetRoot(&root)) || !root ||
               FAILED(root->QueryInterface(IID_LayoutFolderSpace, (void**)&folder)) || !folder) {
        hr = E_FAIL;
    } else {
        const DWORD kind = (fileSystem & kUdfKinds) >> 16;
        // Kinds 1 to 3 become format codes 2 to 4, so 0x20000 gives 3; a kind outside that range,
        // such as 0x40000, gives 0.
        const int formatCode = kind >= 1 && kind <= 3 ? (int)kind + 1 : 0;
        // Disc flags 0x88 take precedence over closeDisc, which matters only for the other discs.
        const DWORD mode = (discFlags & 0x88) ? 0x10000 : closeDisc ? 0x20008 : 0x20000;
        DWORD second = 0;
        hr = preparation->EstimateBlocks(status, formatCode, mode, folder, blocks, &second);
    }
    if (folder) folder->Release();
    if (root) root->Release();
    if (status) status->Release();
    if (device) device->Release();
    preparation->Release();
    return hr;
}

}  // namespace

HRESULT gfnGetDiscFreeBytes(int drive, DWORD fileSystem, ULONGLONG* out) {
    if (drive == 0 || !out) return E_INVALIDARG;
    *out = 0;
    DWORD flags = 0, s1 = 0, s2 = 0, s3 = 0;
    HRESULT hr = gfnGetDiscState(drive, &flags, &s1, &s2, &s3, FALSE, nullptr);
    if (FAILED(hr)) return hr;
    if (flags == 0) return E_FAIL;
    DWORD blocks;
    // The code -1 must be tested first: it has all the 0xF0000 bits set and would otherwise be
    // taken for a UDF kind on discs with flags 0x88.
    if (fileSystem == (DWORD)-1)
        blocks = s2 ? s2 : s3 ? s3 : s1;
    else if ((fileSystem & kUdfKinds) && (flags & 0x88))
        blocks = s3;
    else
        blocks = s2 ? s2 : s1;
    *out = blocks * kBlockBytes;
    return *out == 0 ? E_FAIL : hr;
}

int gfnExceedsDiscSpace(int drive, DWORD fileSystem, ULONGLONG bytes) {
    if (drive == 0) return 0;
    ULONGLONG room = 0;
    HRESULT hr = gfnGetDiscFreeBytes(drive, fileSystem, &room);
    // A disc without room ends here too, as a negative E_FAIL and not as 1.
    if (FAILED(hr)) return (int)hr;
    return room < bytes ? 1 : 0;
}

int gfnCheckLayoutSpace(const BURN_REQUEST* request) {
    if (!request) return (int)E_POINTER;
    if (request->nDrive == 0) return 0;
    // The flag is set while the disc stays open, and is 0 when the request closes it.
    const DWORD closeFlag = request->bCloseDisc ? 0 : 0x80000000;
    ULONGLONG bytes = 0;
    HRESULT hr;
    // A recorder-bound image wins when the request carries both; a request with neither fails.
    if (request->pDeviceImage) {
        DWORD blocks = 0, second = 0;
        hr = static_cast<IDiscImageSpaceView*>(request->pDeviceImage)->GetSize(closeFlag, &blocks, &second);
        bytes = blocks * kBlockBytes;
    } else if (request->pLayoutImage) {
        hr = gfnEstimateLayoutBytes(request->pLayoutImage, request->nDrive, request->dwFileSystem, closeFlag,
                                    request->bCloseDisc, &bytes);
    } else {
        hr = E_FAIL;
    }
    if (FAILED(hr)) return (int)hr;
    return gfnExceedsDiscSpace(request->nDrive, request->dwFileSystem, bytes);
}

HRESULT gfnEstimateLayoutBytes(IUnknown* image, int drive, DWORD fileSystem, DWORD closeFlag, BOOL closeDisc,
                               ULONGLONG* out) {
    if (!image || drive == 0 || !out) return E_INVALIDARG;
    *out = 0;
    DWORD flags = 0;
    HRESULT hr = gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, FALSE, nullptr);
    if (FAILED(hr)) return hr;

    DWORD blocks = 0;
    // A code such as 0x4 has no bits here and takes the byte-size path.
    if (fileSystem & kUdfKinds) {
        hr = EstimateDvdBlocks(image, drive, fileSystem, flags, closeDisc, &blocks);
        if (FAILED(hr)) return hr;
    } else {
        IDiscImageSpaceView* detached = nullptr;
        if (FAILED(image->QueryInterface(IID_DetachedImageSpace, (void**)&detached)) || !detached)
            return E_INVALIDARG;
        ULONGLONG size = 0;
        hr = detached->GetByteSize(0, -1, &size);
        detached->Release();
        if (FAILED(hr)) return hr;
        blocks = (DWORD)(size / kBlockBytes);
        // With flag 0x100, 204800000 bytes are 100000 blocks and become 102048 on a disc left
        // open.
        if (closeFlag) blocks = AddSessionRoom(blocks, flags);
    }
    *out = blocks * kBlockBytes;
    return hr;
}
