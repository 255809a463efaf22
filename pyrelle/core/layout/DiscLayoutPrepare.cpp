/*
 * Brings the disc in a drive into a state in which the layout can be written, then fills the
 * device image from the layout. The check runs in rounds: each reads the disc afresh, may ask the
 * user one question, and records the answer in an action word that the next round gets back. Once
 * a round asks for no further check, PrepareWrite carries out the chosen erase, settles the open
 * or closed disc question, sets the image flags and copies the layout. A failure after the rounds
 * have begun drops the device image again.
 */
#include "DiscLayoutSession.h"

#include "DeviceHelpers.h"
#include "DiscReadyChecks.h"
#include "LayoutSpace.h"
#include "Requests.h"
#include "ResultMessages.h"
#include "data_ids.h"
#include "progress_ids.h"

namespace {

// These bits outlive a round; the other action bits are cleared at the start of the next. 0x80 is
// among them because it tells the two answers to the question of how to erase apart.
const DWORD kAskedMarks = 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x80;
const DWORD kUdfKinds = 0xF0000;
const int kEraseFailed = 5225;

// A round that ends without a decision keeps no erase chosen in an earlier
// round: the disc it was chosen for may be gone.
HRESULT Undecided(HRESULT hr, DWORD* actions) {
    *actions &= ~(DWORD)DISC_ACTION_ERASE_PACKET;
    return hr;
}

// One question of the check.  Asked when prompting and not asked before:
// OK adds its bits (check again included) and asks for another round,
// Cancel stops.  Asked before: the action it chose.  Never asked: nothing
// is scheduled, so a disc is not erased without the user's answer.
HRESULT Ask(BOOL prompt, DWORD marks, DWORD mark, UINT id, DWORD okBits, DWORD plainBits, DWORD* actions) {
    // E_FAIL together with an action bit and without "check again" is how PrepareWrite learns that
    // there is work to carry out, not that the check failed.
    if (marks & mark) {
        *actions |= plainBits;
        return E_FAIL;
    }
    if (!prompt) return Undecided(E_FAIL, actions);
    if (AfxMessageBox(id, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return Undecided(E_ABORT, actions);
    *actions |= okBits;
    return E_FAIL;
}

// Has the disc exchanged: a new disc needs a full new round, while a refusal ends the check with
// E_ABORT.
HRESULT WrongDisc(int drive, BOOL prompt, DWORD* actions) {
    if (!prompt) return Undecided(E_FAIL, actions);
    if (!gfnAskForDisc(drive, prompt, IDS_WRONG_DISC)) return Undecided(E_ABORT, actions);
    *actions |= DISC_ACTION_CHECK_AGAIN;
    return E_FAIL;
}

// Chooses the next step from the disc flags. S_OK means the disc can be written as it is; E_FAIL
// with action bits means another round or an erase; anything else ends the preparation. The order
// of the tests matters, as the first one that fits returns.
HRESULT Decide(int drive, IUnknown* device, DWORD fileSystem, BOOL prompt, DWORD marks, DWORD* actions) {
    DWORD caps = 0;
    static_cast<IEngineDevice*>(device)->GetCapabilities(&caps);
    DWORD state = 0, flags = 0;
    BOOL analysis = FALSE;
    const HRESULT hr = gfnReadDiscInfo(drive, &state, &flags, &analysis);
    // The result of the read counts only when no flags came back. A busy recorder returns its own
    // code, which ends the rounds, while a missing disc can be put in and checked again.
    if (flags == 0) {
        if (hr == ENGINE_E_BUSY) {
            if (prompt) AfxMessageBox(IDS_RECORDER_BUSY, MB_OK | MB_ICONEXCLAMATION);
            return Undecided(hr, actions);
        }
        if (!gfnAskForDisc(drive, prompt, IDS_INSERT_DISC)) return Undecided(E_FAIL, actions);
        *actions |= DISC_ACTION_CHECK_AGAIN;
        return E_FAIL;
    }
    if (flags & 0xC0000) return WrongDisc(drive, prompt, actions);
    // Without a UDF kind the disc must be ready as it is or be blanked first; any other disc has
    // to be exchanged.
    if (!(fileSystem & kUdfKinds)) {
        if (flags & 0x1) return S_OK;
        if (flags & 0x2) return Ask(prompt, marks, 0x10000, IDS_ERASE_FIRST, 0x10101, DISC_ACTION_BLANK_CD, actions);
        return WrongDisc(drive, prompt, actions);
    }
    if (!(flags & 0x80)) return (flags & 0x1) ? S_OK : WrongDisc(drive, prompt, actions);
    if (flags & 0x10) {
        if (flags & 0x1) return S_OK;
        // Tested ahead of the state bits, so a disc without free blocks gets the plain erase
        // whatever its state says.
        if (!gfnHasFreeBlocks(device))
            return Ask(prompt, marks, 0x1000, IDS_ERASE_FIRST, 0x1011, DISC_ACTION_ERASE, actions);
        if (state & 0x200000)
            return Ask(prompt, marks, 0x8000, IDS_ERASE_FIRST, 0x8081, DISC_ACTION_ERASE_PACKET, actions);
        if (state & 0x8000)
            return Ask(prompt, marks, 0x2000, IDS_ERASE_FULL_FIRST, 0x2021, DISC_ACTION_ERASE_FULL, actions);
        return Ask(prompt, marks, 0x1000, IDS_ERASE_FIRST, 0x1011, DISC_ACTION_ERASE, actions);
    }
    if (flags & 0x200) return Ask(prompt, marks, 0x4000, IDS_ERASE_FIRST, 0x4041, DISC_ACTION_ERASE_FORMAT, actions);
    if ((flags & 0x8000) && (caps & 0x40000)) {
        // Both answers leave the mark 0x8000, and only Yes adds 0x80. On the next round 0x8081 has
        // become 0x8080 and picks the packet erase, while 0x8021 has become 0x8000 and picks the
        // full erase.
        if (marks & 0x8000) {
            *actions |= (marks & 0x80) ? DISC_ACTION_ERASE_PACKET : DISC_ACTION_ERASE_FULL;
            return E_FAIL;
        }
        if (!prompt) return Undecided(E_FAIL, actions);
        switch (AfxMessageBox(IDS_ERASE_HOW, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES: *actions |= 0x8081; return E_FAIL;
        case IDNO: *actions |= 0x8021; return E_FAIL;
        default: return Undecided(E_ABORT, actions);
        }
    }
    if (flags & 0x8000) return Ask(prompt, marks, 0x2000, IDS_ERASE_FULL_FIRST, 0x2021, DISC_ACTION_ERASE_FULL, actions);
    if (flags & 0x1) return S_OK;
    return Ask(prompt, marks, 0x1000, IDS_ERASE_FIRST, 0x1011, DISC_ACTION_ERASE, actions);
}

}  // namespace

HRESULT gfnCheckDiscBeforeWrite(int drive, DWORD fileSystem, BOOL prompt, DWORD* actions) {
    if (!actions) return E_POINTER;
    // The caller has to start with zero and pass the same variable on each round. OK to a plain
    // erase gives 0x1011; the next round keeps only 0x1000, finds the question answered and
    // schedules the erase.
    const DWORD marks = *actions & kAskedMarks;
    *actions = marks;
    IUnknown* device = nullptr;
    HRESULT hr = gfnGetDeviceInterface(drive, &device);
    if (FAILED(hr)) return Undecided(hr, actions);
    if (!device) return Undecided(E_FAIL, actions);
    hr = Decide(drive, device, fileSystem, prompt, marks, actions);
    device->Release();
    return hr;
}

HRESULT CDiscLayoutSession::PrepareWrite(BURN_REQUEST* request, CWnd* window, BOOL prompt, BOOL checkSpace) {
    if (!request) return E_INVALIDARG;
    if (!m_pLayoutImage) return E_FAIL;
    const int drive = request->nDrive & 0xFF;
    DWORD actions = 0;
    HRESULT hr = S_OK;
    for (;;) {
        if (!gfnCheckDiscReady(drive, 3, prompt, nullptr, request->dwDiscMask)) {
            hr = E_FAIL;
            break;
        }
        if (checkSpace) {
            // A layout that does not fit, or whose room cannot be told, is
            // never started on the disc.
            const int fit = gfnCheckLayoutSpace(request);
            if (fit != 0) {
                if (prompt) AfxMessageBox(fit == 1 ? IDS_LAYOUT_TOO_LARGE : IDS_DISC_NOT_USABLE, MB_OK | MB_ICONEXCLAMATION);
                hr = fit == 1 ? E_FAIL : (HRESULT)fit;
                break;
            }
        }
        hr = gfnCheckDiscBeforeWrite(drive, request->dwFileSystem, prompt, &actions);
        // Leaves the loop on success, on a refusal, and on a failure that brought no action to
        // carry out.
        if (hr != E_FAIL || !(actions & DISC_ACTION_BITS)) break;
        if (actions & DISC_ACTION_CHECK_AGAIN) continue;
        hr = S_OK;  // the actions chosen are carried out below
        break;
    }
    // Blanking goes by drive number and needs no bound image, so it runs first; the other erases
    // work through the device image and have to wait for BindDevice.
    if (SUCCEEDED(hr) && (actions & DISC_ACTION_BLANK_CD) && !gfnBlankDisc(drive, 0, window != nullptr)) {
        AfxMessageBox(kEraseFailed, MB_OK | MB_ICONEXCLAMATION);
        hr = E_FAIL;
    }
    DWORD state = 0;
    if (SUCCEEDED(hr)) {
        gfnGetDiscState(drive, &state, nullptr, nullptr, nullptr, FALSE, nullptr);
        // A pending erase makes the binding tolerant: the disc may be refused in its present state
        // because it is about to be erased.
        hr = BindDevice(drive, actions & 0xF0);
    }
    if (SUCCEEDED(hr) && (actions & 0xF0)) {
        // A plain erase sets none of these bits and runs with flags 0.
        DWORD eraseFlags = 0;
        if (actions & DISC_ACTION_ERASE_FULL) eraseFlags |= 0x80000000;
        if (actions & DISC_ACTION_ERASE_FORMAT) eraseFlags |= 0x40000000;
        if (actions & DISC_ACTION_ERASE_PACKET) eraseFlags |= 0x1000000;
        hr = EraseDisc(request->dwFileSystem, eraseFlags, window);
        if (FAILED(hr)) AfxMessageBox(kEraseFailed, MB_OK | MB_ICONEXCLAMATION);
    }
    if (SUCCEEDED(hr)) {
        request->bOverwrite = 0;
        const BOOL doubleLayerR = (state & 0x800000) && (state & 0x2000);
        // A request that already closes the disc needs no question. On the UDF question, No
        // changes nothing and the burn goes on.
        if (!request->bCloseDisc) {
            if ((state & 0x6100) && (request->dwFileSystem & kUdfKinds)) {
                if (AfxMessageBox(IDS_UDF_ON_WRITE_ONCE, MB_YESNO) == IDYES) {
                    if (doubleLayerR)
                        request->bCloseDisc = 1;
                    else
                        request->bOverwrite = 1;
                }
            } else if (doubleLayerR) {
                // Both stay 0 when the query cannot be had, which leads to the question that
                // offers only closing the disc or stopping.
                DWORD caps = 0, layers = 0;
                IUnknown* device = nullptr;
                IEngineDiscQuery* query = nullptr;
                if (SUCCEEDED(gfnGetDeviceInterface(drive, &device)) && device &&
                    SUCCEEDED(device->QueryInterface(IID_IEngineDiscQuery, (void**)&query)) && query) {
                    query->GetCapabilities(&caps, &layers, 0, 0);
                    query->Release();
                }
                if (device) device->Release();
                if (layers & ENGINE_DL_LAYER_JUMP) {
                    switch (AfxMessageBox(IDS_DL_CLOSE_OR_OPEN, MB_YESNOCANCEL)) {
                    case IDYES: request->bCloseDisc = 1; break;
                    case IDNO:
                        // Leaving the disc open replaces the requested file system and drops its
                        // options.
                        request->dwFileSystem = 0x24;
                        request->dwImageOptions = 0;
                        break;
                    default: hr = E_ABORT; break;
                    }
                } else if (AfxMessageBox(IDS_DL_CLOSE, MB_OKCANCEL) == IDOK) {
                    request->bCloseDisc = 1;
                } else {
                    hr = E_ABORT;
                }
            }
        }
    }
    if (SUCCEEDED(hr)) {
        // Set only now, because the answers above may have changed the file system and the
        // options.
        hr = m_pDeviceImage ? m_pDeviceImage->SetFlags(request->dwFileSystem | request->dwImageOptions) : E_FAIL;
        if (FAILED(hr)) AfxMessageBox(IDS_DISC_NOT_USABLE, MB_OK);
    }
    if (SUCCEEDED(hr)) {
        m_bPrepared = TRUE;
        hr = CopyLayoutToDeviceImage();
        if (SUCCEEDED(hr)) return hr;
        // The burn stops before anything is written: the user is told why.
        AfxMessageBox(gfnResultMessageText(hr), MB_OK | MB_ICONEXCLAMATION);
    }
    // Reached by every failure from the rounds on. The layout image is kept, so the same session
    // can be prepared again.
    ReleaseDeviceImage(drive);
    return hr;
}
