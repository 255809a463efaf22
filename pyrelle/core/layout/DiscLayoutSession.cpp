/*
 * Manages a disc session made of up to two engine images: a layout image not tied to a drive, and
 * a device image bound to a recorder. Create sets up one or the other, and the folder, flag and
 * label calls go to whichever Active picks. For a burn, BindDevice adds a device image beside the
 * layout image, EraseDisc works on that device image, and CopyLayoutToDeviceImage then carries the
 * label and the folder tree across. Releasing the device part leaves the layout as it was. Erasing
 * can run on a worker thread, with its result handed back in the request.
 */
#include "DiscLayoutSession.h"

#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "LayoutItemNames.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "WorkerRunner.h"
#include "explorer_ids.h"
#include "progress_ids.h"

#include <deque>
#include <string>
#include <utility>

namespace {

const HRESULT kNoSession = (HRESULT)0x800415E1;
// The engine's answers about a disc it cannot use as it is (not a message
// of their own: the bounds of a range).
const HRESULT kDiscStateFirst = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x1518);
const HRESULT kDiscStateLast = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x1643);
const int kStatusErasing = 5936;

void ShowBindError(HRESULT hr) {
    AfxMessageBox(hr == kNoSession ? IDS_CANNOT_CONTINUE : IDS_DISC_NOT_USABLE, MB_OK);
}

// The converted length counts the terminator, which the final resize drops: "abc" gives 4, then 3.
// Missing, empty or unconvertible text gives an empty string.
std::wstring Wide(const char* text) {
    if (!text || !*text) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out((size_t)n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    out.resize((size_t)n - 1);
    return out;
}

// The caller releases the folder returned; the reference to the plain item is dropped here.
ILayoutFolder* ChildFolder(ILayoutFolder* parent, int index) {
    IUnknown* child = nullptr;
    if (FAILED(parent->GetItem(index, &child)) || !child) return nullptr;
    ILayoutFolder* folder = gfnQueryLayoutFolder(child);
    child->Release();
    return folder;
}

}  // namespace

CDiscLayoutSession::CDiscLayoutSession()
    : m_pDeviceImage(nullptr), m_pLayoutImage(nullptr), m_bDetached(TRUE), m_nRecorder(0), m_bPrepared(FALSE) {}

CDiscLayoutSession::~CDiscLayoutSession() { Reset(); }

// Safe to call in any state, as it leaves both pointers null and the session detached.
void CDiscLayoutSession::Reset() {
    // Done first, because the recorder number is cleared just below.
    if (m_nRecorder && m_pDeviceImage) theDeviceList.ClearDiscInfo(m_nRecorder);
    m_bDetached = TRUE;
    m_nRecorder = 0;
    m_bPrepared = FALSE;
    if (m_pDeviceImage) m_pDeviceImage->Release();
    if (m_pLayoutImage) m_pLayoutImage->Release();
    m_pDeviceImage = nullptr;
    m_pLayoutImage = nullptr;
}

// Starts from an empty session. With strict, a device that cannot be reached, created or bound
// ends the call with its error; without it, the session falls back to a detached layout image and
// can still succeed. A recorder that yields no device interface, without an error, takes the
// fallback even when strict.
HRESULT CDiscLayoutSession::Create(int recorder, BOOL detached, BOOL showErrors, BOOL strict, BOOL refreshDiscInfo) {
    Reset();
    IUnknown* device = nullptr;
    if (detached) {
        m_bDetached = TRUE;
        m_nRecorder = recorder;
    } else {
        HRESULT hr = gfnGetDeviceInterface(recorder, &device);
        if (FAILED(hr)) {
            device = nullptr;
            if (strict) return hr;
        } else if (!device) {
            m_nRecorder = recorder;
        } else {
            hr = CoCreateInstance(CLSID_EngineDeviceDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IDeviceDiscImage,
                                  (void**)&m_pDeviceImage);
            if (FAILED(hr) || !m_pDeviceImage) {
                m_pDeviceImage = nullptr;
                if (strict) {
                    device->Release();
                    return FAILED(hr) ? hr : E_FAIL;
                }
            } else {
                // The stored disc data is renewed before the image is bound to the device.
                if (refreshDiscInfo) theDeviceList.RefreshDiscInfo(recorder);
                hr = m_pDeviceImage->Bind(device);
                if (SUCCEEDED(hr)) {
                    m_bDetached = FALSE;
                    m_nRecorder = recorder;
                    device->Release();
                    return S_OK;
                }
                if (showErrors) ShowBindError(hr);
                // The strict failure keeps the device image and the recorder number, so the
                // session counts as attached although the binding failed. Reset or the next Create
                // lets them go.
                if (strict) {
                    m_bDetached = FALSE;
                    m_nRecorder = recorder;
                    device->Release();
                    return hr;
                }
            }
        }
    }
    // Every path that did not bind a device arrives here still detached. A device image whose
    // binding failed may be held as well, but Active prefers the layout image.
    if (m_nRecorder == 0 || m_bDetached) {
        m_bDetached = TRUE;
        HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                      (void**)&m_pLayoutImage);
        if (SUCCEEDED(hr) && !m_pLayoutImage) hr = E_FAIL;
        if (SUCCEEDED(hr)) hr = m_pLayoutImage->Bind(nullptr);
        if (FAILED(hr)) {
            if (m_pLayoutImage && showErrors) ShowBindError(hr);
            if (device) device->Release();
            return hr;
        }
    }
    if (device) device->Release();
    return S_OK;
}

// BindDevice does not change m_bDetached, so a detached session keeps reading and editing its
// layout image while a device image exists beside it.
IEngineDiscImageBase* CDiscLayoutSession::Active() const {
    if (m_bDetached && m_pLayoutImage) return m_pLayoutImage;
    return m_pDeviceImage;
}

HRESULT CDiscLayoutSession::GetRootFolder(ILayoutFolder** folder) {
    if (!folder) return E_POINTER;
    *folder = nullptr;
    IEngineDiscImageBase* image = Active();
    return image ? image->GetRoot(folder) : E_FAIL;
}

HRESULT CDiscLayoutSession::GetImageFlags(DWORD* flags) {
    IEngineDiscImageBase* image = Active();
    if (!image || !flags) return E_FAIL;
    INT_PTR state = 0;
    HRESULT hr = image->GetState(&state);
    // A nonzero state is reported as flags 3 in place of the image's own flags; a failed state
    // query falls through to those.
    if (SUCCEEDED(hr) && state) {
        *flags = 3;
        return S_OK;
    }
    return image->GetFlags(flags);
}

HRESULT CDiscLayoutSession::SetImageFlags(DWORD flags) {
    IEngineDiscImageBase* image = Active();
    return image ? image->SetFlags(flags) : E_FAIL;
}

HRESULT CDiscLayoutSession::GetVolumeLabel(const char** label, const wchar_t** wideLabel) {
    IEngineDiscImageBase* image = Active();
    return image ? image->GetVolumeLabel(label, wideLabel) : E_FAIL;
}

HRESULT CDiscLayoutSession::SetVolumeLabel(const char* label) {
    IEngineDiscImageBase* image = Active();
    return image ? image->SetVolumeLabel(label) : E_FAIL;
}

// The result has to be checked before *empty is used: it is left untouched when there is no root
// folder, and a failed count does not prove the folder empty.
HRESULT CDiscLayoutSession::IsEmpty(BOOL* empty) {
    if (!empty) return E_INVALIDARG;
    ILayoutFolder* root = nullptr;
    if (FAILED(GetRootFolder(&root)) || !root) return E_FAIL;
    int count = 0;
    HRESULT hr = root->GetCount(&count);
    root->Release();
    *empty = count == 0;
    return hr;
}

HRESULT CDiscLayoutSession::HasSourceFile(const char* path, BOOL* found) {
    if (!found) return E_INVALIDARG;
    *found = FALSE;
    ILayoutFolder* root = nullptr;
    HRESULT hr = GetRootFolder(&root);
    // A call that succeeds without giving a folder is turned into E_FAIL, so that success means
    // the search took place.
    if (FAILED(hr) || !root) return FAILED(hr) ? hr : E_FAIL;
    *found = gfnLayoutHasSourceFile(root, path);
    root->Release();
    return S_OK;
}

// Needs a layout image, so it serves detached sessions. A device image from an earlier call is
// bound again rather than created anew, and it stays held when the binding fails until it is
// released.
HRESULT CDiscLayoutSession::BindDevice(int recorder, BOOL tolerant) {
    if (!m_pLayoutImage) return E_FAIL;
    IUnknown* device = nullptr;
    HRESULT hr = gfnGetDeviceInterface(recorder, &device);
    if (FAILED(hr)) return hr;
    if (!device) return E_FAIL;
    if (!m_pDeviceImage) {
        hr = CoCreateInstance(CLSID_EngineDeviceDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IDeviceDiscImage,
                              (void**)&m_pDeviceImage);
        if (FAILED(hr) || !m_pDeviceImage) {
            m_pDeviceImage = nullptr;
            device->Release();
            return FAILED(hr) ? hr : E_FAIL;
        }
    }
    theDeviceList.RefreshDiscInfo(recorder);
    hr = m_pDeviceImage->Bind(device);
    device->Release();
    if (SUCCEEDED(hr)) return hr;
    // Both bounds share the same upper half, so the signed comparison orders them by their low 16
    // bits: 0x1518 to 0x1643. The code 0x15E1 lies inside as well. The 1 returned counts as
    // success, which lets the caller go on to the erase.
    if (tolerant && hr >= kDiscStateFirst && hr <= kDiscStateLast) return 1;
    ShowBindError(hr);
    return hr;
}

// Also withdraws the prepared mark, since that only holds for the device image being released.
void CDiscLayoutSession::ReleaseDevicePart() {
    if (m_pDeviceImage) m_pDeviceImage->Release();
    m_pDeviceImage = nullptr;
    m_bPrepared = FALSE;
}

HRESULT CDiscLayoutSession::ReleaseDeviceImage(int recorder) {
    ReleaseDevicePart();
    theDeviceList.ClearDiscInfo(recorder);
    return S_OK;
}

// Copies the tree breadth first, using pairs of matching source and target folders. It stops at
// the first error and does not take back what was already added to the target.
HRESULT CDiscLayoutSession::CopyLayoutToDeviceImage() {
    if (!m_pDeviceImage || !m_pLayoutImage) return E_FAIL;
    const char* label = nullptr;
    const wchar_t* wideLabel = nullptr;
    HRESULT hr = m_pLayoutImage->GetVolumeLabel(&label, &wideLabel);
    if (FAILED(hr)) return hr;
    // The wide label wins when it is not empty. It is converted because the label is set as ANSI
    // text.
    const CString text = wideLabel && *wideLabel ? gfnLayoutTextToAnsi(wideLabel) : CString(label ? label : "");
    hr = m_pDeviceImage->SetVolumeLabel(text);
    if (FAILED(hr)) return hr;

    ILayoutFolder* source = nullptr;
    ILayoutFolder* target = nullptr;
    hr = m_pLayoutImage->GetRoot(&source);
    if (SUCCEEDED(hr)) hr = m_pDeviceImage->GetRoot(&target);
    if (FAILED(hr) || !source || !target) {
        if (source) source->Release();
        if (target) target->Release();
        return FAILED(hr) ? hr : E_FAIL;
    }
    // Each source folder is paired with the folder its copy made, so the
    // files land where they belong whatever the target held before (the
    // files of an earlier session of the disc).  A name the disc already
    // has is handled as when files are added to a layout: a folder goes
    // into the disc's folder of that name, a file replaces the disc's file,
    // and a file and a folder of one name are told and the item left out.
    std::deque<std::pair<ILayoutFolder*, ILayoutFolder*>> queue;
    queue.emplace_back(source, target);
    // The queue owns a reference to both folders of each pair. After an error the loop still runs
    // until it is empty, doing no more work but releasing the pairs that wait.
    while (!queue.empty()) {
        ILayoutFolder* s = queue.front().first;
        ILayoutFolder* t = queue.front().second;
        queue.pop_front();
        int count = 0;
        if (SUCCEEDED(hr)) hr = s->GetCount(&count);
        for (int j = 0; SUCCEEDED(hr) && j < count; ++j) {
            LAYOUT_ITEM_INFO info = {};
            hr = s->GetItemInfo(j, &info);
            if (FAILED(hr)) break;
            // Every kind other than a file is treated as a folder.
            const BOOL folder = info.dwKind != LAYOUT_KIND_FILE;
            CString name;
            gfnGetItemInfoString(&info, &name, FALSE, LAYOUT_TEXT_NAME);
            // Stays -1 when the target has no child of that name, which the branches below take as
            // "add a new one".
            int existing = -1;
            LAYOUT_ITEM_INFO found = {};
            if (gfnFindLayoutChild(t, name, FALSE, &existing)) {
                hr = t->GetItemInfo(existing, &found);
                if (FAILED(hr)) break;
                // A file "A" meeting a folder "A" is reported and passed over; hr stays a success,
                // so the remaining items are still copied.
                if ((found.dwKind != LAYOUT_KIND_FILE) != (folder != FALSE)) {
                    CString text;
                    text.Format(IDS_EXPL_NAME_CLASH, static_cast<LPCTSTR>(name));
                    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                    continue;
                }
            }
            if (folder) {
                ILayoutFolder* copy = nullptr;
                if (existing >= 0) {
                    copy = ChildFolder(t, existing);
                } else {
                    // The wide name is preferred, and the ANSI name is converted only when there
                    // is none.
                    const std::wstring wide = info.pwszName && *info.pwszName ? std::wstring(info.pwszName)
                                                                              : Wide(info.pszName);
                    IUnknown* made = nullptr;
                    hr = t->AddFolder(nullptr, wide.c_str(), nullptr, nullptr, &made);
                    copy = gfnQueryLayoutFolder(made);
                    if (made) made->Release();
                }
                // Opened only if the target side worked. A pair enters the queue complete or not
                // at all, so the failure branch releases whichever half was obtained.
                ILayoutFolder* original = SUCCEEDED(hr) ? ChildFolder(s, j) : nullptr;
                if (SUCCEEDED(hr) && (!copy || !original)) hr = E_FAIL;
                if (SUCCEEDED(hr)) {
                    queue.emplace_back(original, copy);
                } else {
                    if (copy) copy->Release();
                    if (original) original->Release();
                }
            } else {
                // The old file goes before the new one is added, and a failed removal skips the
                // adding. The index is looked up afresh for each item, so removals that shift the
                // children do no harm.
                if (existing >= 0) hr = t->RemoveChild(existing);
                CString path;
                gfnGetItemInfoString(&info, &path, FALSE, LAYOUT_TEXT_SOURCE);
                if (SUCCEEDED(hr)) hr = t->AddFile(path, info.pszName, info.pwszName, nullptr, nullptr);
            }
        }
        s->Release();
        t->Release();
    }
    return hr;
}

// Erases through the image's erase interface and waits for the end. The kind follows from the UDF
// bits alone: 0x20024 masks to 0x20000 and gives kind 3. A file system outside the three cases is
// refused before anything is erased.
HRESULT gfnEraseDisc(IUnknown* deviceImage, DWORD fileSystem, DWORD eraseFlags) {
    IEngineImageErase* erase = nullptr;
    if (!deviceImage || FAILED(deviceImage->QueryInterface(IID_IEngineImageErase, (void**)&erase)) || !erase)
        return E_NOINTERFACE;
    int kind;
    switch (fileSystem & 0xF0000) {
    case 0x10000: kind = 2; break;
    case 0x20000: kind = 3; break;
    case 0x30000: kind = 4; break;
    default:
        erase->Release();
        return E_INVALIDARG;
    }
    HRESULT hr;
    {
        // The sink supplies the progress events that Erase is given, so it has to outlive that
        // call; the block ends it before the interface is released.
        CProgressSink scope(nullptr, 100, TRUE);
        scope.SetPhase(kStatusErasing, 1);
        hr = erase->Erase(kind, eraseFlags, scope.GetProgressEvents2());
        scope.SetPhase(0, 1);
    }
    erase->Release();
    return hr;
}

// The thread's exit code tells only whether there was a request; the outcome of the erase is in
// hrResult.
UINT gfnEraseDiscThreadProc(LPVOID param) {
    ERASE_IMAGE_REQUEST* request = static_cast<ERASE_IMAGE_REQUEST*>(param);
    if (!request) return 1;
    // COM is set up per thread, so the worker needs its own call. Only a successful one is
    // balanced by CoUninitialize.
    const HRESULT init = CoInitialize(nullptr);
    request->hrResult = gfnEraseDisc(request->pDeviceImage, request->dwFileSystem, request->dwEraseFlags);
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

// Without a window the erase runs on the calling thread; with one it runs on a worker thread.
HRESULT CDiscLayoutSession::EraseDisc(DWORD fileSystem, DWORD eraseFlags, CWnd* window) {
    if (!window) return gfnEraseDisc(m_pDeviceImage, fileSystem, eraseFlags);
    ERASE_IMAGE_REQUEST request = {};
    request.cbSize = sizeof request;
    request.pDeviceImage = m_pDeviceImage;
    request.dwEraseFlags = eraseFlags;
    request.dwFileSystem = fileSystem;
    request.hrResult = E_FAIL;  // an erase that never ran erased nothing
    // The request lives on this stack and its result is read right after, so the worker must have
    // finished by the time this call returns. A failure to run it takes precedence over hrResult.
    const HRESULT ran = gfnRunWorkerThread(&gfnEraseDiscThreadProc, &request);
    return FAILED(ran) ? ran : request.hrResult;
}
