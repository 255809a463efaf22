/*
 * Gathers the kind, value and sizes of the disc in one recorder. QueryMediaInfo creates the
 * engine's media object and hands it to Measure, which opens it on the drive and then asks the
 * manager's shared VR control whether the disc holds a video recording. That answer decides
 * whether the sizes come from the VR disc interface or from the volume. Results collect in a
 * MediaFacts and are copied to the caller even on failure, so facts not reached stay zero.
 */
#include "MediaInfo.h"

#include "DeviceManager.h"

namespace {

struct MediaFacts {
    int value = 0;
    DWORD kind = 0;
    double sizeKB = 0;
    double recordedKB = 0;
};

// Order matters: the search in Measure stops at the first match, so the lowest bit wins. A kind of
// 0x602 becomes 0x200.
const DWORD kSingleKindBits[] = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000};

HRESULT Measure(const CDeviceManager& manager, int index, IEngineMediaInfo* media,
                MediaFacts& m) {
    char path[3] = {(char)manager.GetDriveLetter(index), ':', '\0'};
    HRESULT hr = media->Open(path, 0, 0);
    if (FAILED(hr)) return hr;
    hr = media->GetKind(&m.kind);
    if (FAILED(hr)) return hr;
    IEngineVRControl* vr = manager.VRControl();
    if (!vr) return E_POINTER;

    vr->SelectDevice(index);
    int state = 0;
    vr->GetState(&state);
    IEngineVRDisc* disc = nullptr;
    // Reset on failure, because the later tests of disc decide both the calls made and the final
    // Release.
    if (FAILED(vr->QueryInterface(IID_IEngineVRDisc, (void**)&disc))) disc = nullptr;
    int format = 0, unused = 0, mode = 0;
    if (disc) disc->GetFormat(&format, &unused, &mode);

    bool sizeKnown = false;
    bool vrRecording = state == 5 && (mode == 3 || mode == 4) && format != 0x20 &&
                       format != 0x21 && format != 0x22;
    if (vrRecording) {
        // A disc recorded in a video-recording format: the VR control knows
        // its sizes.
        if (disc) {
            disc->GetValue(&m.value);
            ULONGLONG bytes = 0;
            if (SUCCEEDED(disc->GetRecordedBytes(&bytes))) {
                m.recordedKB = (double)(bytes / 1024);
                DWORD count = 0, blockSize = 0;
                // The count is widened to double before multiplying, so a large disc cannot
                // overflow 32 bits: 1000 blocks of 2048 bytes give 2000 KB.
                if (SUCCEEDED(disc->GetBlocks(&count, &blockSize)))
                    m.sizeKB = (double)(blockSize / 1024) * (double)count;
            }
            sizeKnown = true;
        } else {
            vr->GetValue(&m.value);
        }
        m.kind |= 5;
        vr->Close();
    } else {
        vr->Close();
        DWORD code = m.kind & 0xF;
        if (code >= 1 && code <= 4) {
            if (mode == 1) {
                hr = media->GetValue(&m.value);
            } else {
                m.value = 0;
                // Without a match in the table the kind keeps only bit 0x8000, or becomes 0 when
                // that is clear too.
                DWORD single = m.kind & 0x8000;
                for (DWORD bit : kSingleKindBits)
                    if (m.kind & bit) {
                        single = bit;
                        break;
                    }
                m.kind = single;
            }
        }
    }
    // Released before hr is tested, so a failed GetValue does not leak the interface.
    if (disc) disc->Release();
    if (FAILED(hr)) return hr;

    IUnknown* volume = nullptr;
    hr = media->GetVolume(&volume);
    if (FAILED(hr)) return hr;
    // Each block counts as 2 KB, and only when the VR branch has not settled the size.
    if (!sizeKnown && volume)
        m.sizeKB = 2.0 * (double)static_cast<IEngineVolume*>(volume)->GetBlockCount();
    if (volume) volume->Release();
    return hr;
}

}  // namespace

HRESULT QueryMediaInfo(const CDeviceManager& manager, int index, DRIVE_MEDIA_INFO* info) {
    if (!info) return E_POINTER;
    MediaFacts m;
    HRESULT hr = E_INVALIDARG;
    if (index >= 0) {
        IEngineMediaInfo* media = nullptr;
        hr = CoCreateInstance(CLSID_EngineMediaInfo, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IEngineMediaInfo, (void**)&media);
        if (SUCCEEDED(hr)) {
            hr = Measure(manager, index, media, m);
            media->Release();
        }
    }
    info->nMediaValue = m.value;
    info->dwKindFlags = m.kind;
    info->dMediaSizeKB = m.sizeKB;
    info->dRecordedSizeKB = m.recordedKB;
    return hr;
}
