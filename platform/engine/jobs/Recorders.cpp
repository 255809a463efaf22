// The recorders through the engine's device controller and device objects.

#include "Recorders.h"

namespace jobs {

namespace {

// Lists recorders, their speeds and the facts of the disc through short-lived COM objects. Each
// call makes its own controller, and this holder releases it on every way out. Calls about one
// recorder's disc or speeds first make it the active device through activate, while listing and
// tray calls need no selection. Enumeration results reach the caller's vector through callbacks
// that get a context pointer. The calling thread must have COM initialized.
struct ControllerRef {
    IBurnDeviceCtrl* p = nullptr;
    ~ControllerRef() {
        if (p) p->Release();
    }
};

HRESULT makeController(ControllerRef* c) {
    return CoCreateInstance(CLSID_BurnDeviceCtrl, nullptr, CLSCTX_INPROC_SERVER, IID_IBurnDeviceCtrl, (void**)&c->p);
}

struct EnumContext {
    std::vector<Recorder>* out;
};

// Called by EnumDevice for each recorder. The text is copied into r, so nothing points into the
// record afterwards.
BOOL CALLBACK onDevice(const _deviceinfotag* record, long, long context) {
    auto* c = reinterpret_cast<EnumContext*>(context);
    Recorder r;
    r.letter = (char)record->nAddress1;
    r.address2 = record->nAddress2;
    r.caps = (DWORD)record->lCaps;
    // "(E:) VENDOR MODEL REVISION <E:>" becomes "E: VENDOR MODEL REVISION".
    std::string d = record->szDescription;
    // The last " <" is searched for, so an earlier one inside the model name would survive.
    const size_t tag = d.rfind(" <");
    if (tag != std::string::npos) d.erase(tag);
    // substr(1, 2) takes "E:" and substr(4) keeps the rest with its leading blank. A description
    // of another form is left as it is.
    if (d.size() > 5 && d[0] == '(' && d[3] == ')') d = d.substr(1, 2) + d.substr(4);
    r.name = d;
    c->out->push_back(r);
    return TRUE;
}

struct SpeedContext {
    std::vector<Speed>* out;
};

BOOL CALLBACK onSpeed(const _devicespeedinfotag* record, long, long context) {
    auto* c = reinterpret_cast<SpeedContext*>(context);
    Speed s;
    s.maximum = record->bMaximum != 0;
    // The maximum entry shows "Max" whatever its own text says; its rate is still recorded.
    s.text = s.maximum ? "Max" : record->szText;
    s.kbps = record->dwSpeed;
    s.perX = record->dwPerX;
    c->out->push_back(s);
    return TRUE;
}

// On failure the controller may exist without a selected device, so callers must test the result
// before using it.
HRESULT activate(ControllerRef* c, const Recorder& r) {
    HRESULT hr = makeController(c);
    if (SUCCEEDED(hr)) hr = c->p->SetActiveDevice(r.letter, r.address2);
    return hr;
}

}  // namespace

HRESULT ListRecorders(int mediaClass, std::vector<Recorder>* out) {
    // Cleared before anything can fail, so the caller does not see recorders of an earlier call.
    out->clear();
    ControllerRef c;
    HRESULT hr = makeController(&c);
    if (FAILED(hr)) return hr;
    EnumContext context{out};
    int count = 0;
    // Media class 1 lists the DVD recorders; other values list the CD recorders.
    hr = c.p->EnumDevice(onDevice, mediaClass == 1 ? BURN_RECORDERS_DVD : BURN_RECORDERS_CD, &count,
                         (long)(INT_PTR)&context);
    if (FAILED(hr)) return hr;
    return S_OK;
}

// Flags can be set together, so the order of the tests decides. A double-layer disc that also
// carries the DVD+R flag is reported as double layer, and one marked as not writable here is
// unusable whatever else is set.
int DiscTypeOf(DWORD f) {
    if (f & ENGINE_DISC_NOT_WRITABLE_HERE) return JOB_DISC_UNUSABLE;
    if (f & ENGINE_DISC_DVD) {
        if (f & ENGINE_DISC_ROM) return JOB_DISC_DVD_ROM;
        if (f & ENGINE_DISC_DVDRAM) return JOB_DISC_UNUSABLE;
        if (f & ENGINE_DISC_DOUBLE_LAYER) return JOB_DISC_DVD_DL;
        if (f & ENGINE_DISC_DVDPLUSRW) return JOB_DISC_DVD_PLUS_RW;
        if (f & ENGINE_DISC_DVDPLUSR) return JOB_DISC_DVD_PLUS_R;
        if (f & (ENGINE_DISC_DVDRW_SEQ | ENGINE_DISC_DVDRW_RO)) return JOB_DISC_DVD_RW;
        if (f & ENGINE_DISC_DVDR) return JOB_DISC_DVD_R;
        return JOB_DISC_UNUSABLE;
    }
    if (f & ENGINE_DISC_CDRW) return JOB_DISC_CD_RW;
    if (f & ENGINE_DISC_CDR) return JOB_DISC_CD_R;
    return JOB_DISC_UNUSABLE;  // a pressed CD
}

DiscFacts ReadDisc(const Recorder& r) {
    DiscFacts d;
    ControllerRef c;
    if (FAILED(activate(&c, r))) return d;
    int status = 0;
    // Returning before d.read is set tells callers that there are no disc facts.
    if (!c.p->IsDiscPresent() || FAILED(c.p->GetDeviceStatus(&status))) return d;
    d.read = true;
    d.flags = (DWORD)status;
    d.type = DiscTypeOf(d.flags);
    IBurnDiscInfo* info = nullptr;
    if (SUCCEEDED(c.p->QueryInterface(IID_IBurnDiscInfo, (void**)&info))) {
        DWORD flags = 0, usable = 0, capacity = 0;
        BURN_DVD_LAYERS layers;
        if (SUCCEEDED(info->QueryDVDCapacity(&flags, &layers, &usable, &capacity))) {
            // Capacity is counted in blocks of 2048 bytes: 2295104 blocks give 4482 MB, rounded
            // down. The product is made in 64 bits because it passes 32 bits from 2097152 blocks
            // on. If the query fails, both sizes keep their initial values.
            d.capacityMB = (int)(((ULONGLONG)capacity * 2048) >> 20);
            d.roomMB = (int)(((ULONGLONG)usable * 2048) >> 20);
        }
        info->Release();
    }
    d.blank = c.p->IsBlankDisc() != FALSE;
    const bool data = (d.flags & ENGINE_DISC_HOLDS_DATA) != 0;
    // A disc without data is not asked about and counts as not erasable.
    d.erasable = data && c.p->IsErasable() != FALSE;
    // Without data the disc is blank, even if the writable flag is set too; with data that flag
    // separates appendable from closed.
    d.state = !data ? JOB_STATE_BLANK : (d.flags & ENGINE_DISC_WRITABLE) ? JOB_STATE_APPENDABLE : JOB_STATE_CLOSED;
    return d;
}

HRESULT ListSpeeds(const Recorder& r, std::vector<Speed>* out) {
    // After a failure the list is empty or holds what was delivered before it.
    out->clear();
    ControllerRef c;
    HRESULT hr = activate(&c, r);
    if (FAILED(hr)) return hr;
    SpeedContext context{out};
    int count = 0;
    return c.p->EnumDeviceSpeed(onSpeed, 0, &count, (long)(INT_PTR)&context);
}

// Goes from the device's control through an engine client to the object that knows the buffer.
// Each step needs the one before it, and a failure anywhere gives 0.
DWORD BufferKB(const Recorder& r) {
    IEngineDevice* device = nullptr;
    if (FAILED(FindEngineDevice(r.letter, &device))) return 0;
    DWORD kb = 0;
    IUnknown* control = nullptr;
    IEngineDeviceClient* client = nullptr;
    IUnknown* bound = nullptr;
    IEngineDiscInfo* info = nullptr;
    if (SUCCEEDED(device->QueryInterface(IID_IEngineDeviceControl, (void**)&control)) &&
        SUCCEEDED(CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDeviceClient,
                                   (void**)&client)) &&
        SUCCEEDED(client->Bind(control, &bound)) &&
        SUCCEEDED(bound->QueryInterface(IID_IEngineDiscInfo, (void**)&info)))
        kb = (DWORD)info->GetBufferSize();
    // The pointers start as null, so only what was obtained is released, in reverse order.
    if (info) info->Release();
    if (bound) bound->Release();
    if (client) client->Release();
    if (control) control->Release();
    device->Release();
    return kb;
}

HRESULT SetTray(const Recorder& r, bool open) {
    ControllerRef c;
    HRESULT hr = makeController(&c);
    if (FAILED(hr)) return hr;
    // The tray calls take the drive as text such as "E:", so no device is made active first.
    const char drive[3] = {r.letter, ':', 0};
    return open ? c.p->EjectDevice(drive, 0, 0) : c.p->LoadDevice(drive, 0, 0);
}

// The caller owns the device returned and has to release it; after a failure *device is null.
HRESULT FindEngineDevice(char letter, IEngineDevice** device) {
    *device = nullptr;
    IEngineDeviceManager* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDeviceManager,
                                  (void**)&manager);
    if (FAILED(hr)) return hr;
    int count = 0;
    manager->GetDeviceCount(&count);
    // Stays the result when no name matches, including when the count remains 0.
    hr = ENGINE_E_DEVICE_GONE;
    for (int i = 0; i < count; ++i) {
        char* name = nullptr;
        // Device names are compared by their start: for drive E the name has to begin with "<E".
        // The letter's case has to match.
        if (manager->GetDeviceName(i, &name) != S_OK || !name || name[0] != '<' || name[1] != letter) continue;
        IUnknown* unk = nullptr;
        hr = manager->GetDevice(i, &unk);
        if (SUCCEEDED(hr)) {
            // QueryInterface adds the caller's reference, so the plain pointer can be released at
            // once.
            hr = unk->QueryInterface(IID_IEngineDevice, (void**)device);
            unk->Release();
        }
        break;
    }
    manager->Release();
    return hr;
}

}  // namespace jobs
