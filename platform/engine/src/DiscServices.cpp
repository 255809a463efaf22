/*
 * Answers questions about the disc in a drive, and formats and scans discs. The two queries share
 * one path: clear the output, find the Drive behind the device, take a readDisc snapshot, meet any
 * fault set for the operation, and log the outcome even when it failed. Formatting, finishing and
 * scanning go through Drive::runOperation, which checks the disc, marks the drive busy and applies
 * the new state on success. Format and Finish need a device bound by SetDevice first, while the
 * scan builds its own Drive from a letter.
 */
#include "DiscServices.h"

#include "DriveAccess.h"
#include "EngineDevice.h"

namespace txengine {

namespace {

const DWORD kQuickFormatMs = 30000;
const DWORD kFullFormatDvdMs = 1200000;
const DWORD kFullFormatCdMs = 600000;
const DWORD kFinishMs = 5000;
const DWORD kScanMsPerGB = 60000;
// Blocks the empty UDF structures of a freshly formatted disc take.
const DWORD kEmptyUdfBlocks = 512;

}  // namespace

HRESULT STDMETHODCALLTYPE DiscContent::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDiscContent>(this, riid, IID_IEngineDiscContent, ppv);
}

HRESULT STDMETHODCALLTYPE DiscContent::GetUsedBlocks(IUnknown* device, DWORD* used) {
    if (!used) return E_POINTER;
    *used = 0;
    Drive* drive = driveOf(device);
    if (!drive) return E_INVALIDARG;
    RecorderState r;
    HRESULT hr = drive->readDisc(&r);
    if (SUCCEEDED(hr)) hr = drive->fault("GetUsedBlocks");
    if (SUCCEEDED(hr)) *used = r.used;
    drive->log("GetUsedBlocks", std::to_string(*used), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DiscAnalysis::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDiscAnalysis>(this, riid, IID_IEngineDiscAnalysis, ppv);
}

// r.medium must be set if the text names a UDF version, as it is read without a test. Both callers
// here get past unitState first, which ensures it.
DWORD DiscAnalysis::analysisOf(const RecorderState& r) {
    const std::string& fs = r.fileSystem;
    DWORD flags = 0;
    if (fs.find("iso9660") != std::string::npos) flags |= ENGINE_ANALYSIS_ISO9660;
    DWORD udf = 0;
    // The first version found wins. Text with iso9660 and udf150 in it gives ISO9660, UDF and
    // UDF150 together.
    if (fs.find("udf102") != std::string::npos) udf = ENGINE_ANALYSIS_UDF102;
    else if (fs.find("udf150") != std::string::npos) udf = ENGINE_ANALYSIS_UDF150;
    else if (fs.find("udf200") != std::string::npos) udf = ENGINE_ANALYSIS_UDF200;
    if (udf) {
        flags |= ENGINE_ANALYSIS_UDF | udf;
        // UDF written in place or in packets can be continued.
        if (r.formatted || r.medium->overwritable || r.condition == DiscCondition::Appendable)
            flags |= ENGINE_ANALYSIS_CONTINUABLE;
    }
    return flags;
}

HRESULT STDMETHODCALLTYPE DiscAnalysis::Analyse(IUnknown* source, DWORD* flags) {
    if (!flags) return E_POINTER;
    *flags = 0;
    Drive* drive = driveOf(source);
    if (!drive) return E_INVALIDARG;
    RecorderState r;
    HRESULT hr = drive->readDisc(&r);
    if (SUCCEEDED(hr)) hr = drive->fault("Analyse");
    if (SUCCEEDED(hr)) *flags = analysisOf(r);
    drive->log("Analyse", std::to_string(*flags), hr);
    return hr;
}

DvdFormatter::~DvdFormatter() {
    if (m_device) m_device->Release();
}

HRESULT STDMETHODCALLTYPE DvdFormatter::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through IEngineDvdFormatter, since COM identity needs the same pointer
    // each time while the object has two interface bases.
    if (answerInterface<IEngineDvdFormatter>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineDvdFormatter>(riid, IID_IEngineDvdFormatter, this, ppv) ||
        answerInterface<IEngineFormatterDevice>(riid, IID_IEngineFormatterDevice, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE DvdFormatter::SetDevice(IUnknown* device) {
    Drive* drive = driveOf(device);
    if (!drive) return E_INVALIDARG;
    // The new reference is taken before the old one is dropped; otherwise binding the same device
    // again could destroy it in between.
    device->AddRef();
    if (m_device) m_device->Release();
    m_device = device;
    m_drive = drive;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DvdFormatter::Format(DWORD kindAndOptions, IUnknown* progress) {
    if (!m_drive) return ENGINE_E_NOT_BOUND;
    // The low word picks the file system: 2, 3 or 4. Options are tested on the whole value.
    DWORD kind = kindAndOptions & 0xFFFF;
    const char* fileSystem = kind == 2 ? "udf102" : kind == 3 ? "udf150" : kind == 4 ? "udf200" : nullptr;
    if (!fileSystem) return E_INVALIDARG;
    bool full = (kindAndOptions & ENGINE_FORMAT_FULL) != 0;
    DWORD nominal = kQuickFormatMs;
    RecorderState now;
    // The medium matters just for the time of a full format. If the state cannot be read, the
    // quick time stands and runOperation makes its own checks.
    if (full && SUCCEEDED(m_drive->read(&now)) && now.medium)
        nominal = now.medium->dvd ? kFullFormatDvdMs : kFullFormatCdMs;
    Drive& drive = *m_drive;
    HRESULT hr = m_drive->runOperation(
        "Format", progress, nominal,
        [](const RecorderState& r) -> HRESULT {
            // Tells a medium that cannot be formatted at all from one that this drive lacks the
            // capabilities to write.
            if (!r.medium->overwritable && !r.medium->blankable) return ENGINE_E_NOT_FORMATTABLE;
            if (!Drive::canWrite(r)) return ENGINE_E_WRONG_MEDIUM;
            return S_OK;
        },
        [&drive, fileSystem](RecorderState& r) {
            // Runs before the assignments below so that they have the last word on the state.
            blankDisc(drive, r);
            // DVD-RW is formatted to restricted overwrite, the others in place.
            r.formatted = true;
            r.condition = DiscCondition::Appendable;
            r.used = kEmptyUdfBlocks;
            r.sessions = 1;
            r.tracks = 1;
            r.trackTable.assign(1, TrackExtent());
            r.trackTable[0].length = kEmptyUdfBlocks;
            r.fileSystem = fileSystem;
        });
    m_drive->log("Format", std::to_string(kindAndOptions), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DvdFormatter::Finish(int, IUnknown* progress) {
    if (!m_drive) return ENGINE_E_NOT_BOUND;
    // Requires a formatted disc, then runs the progress alone: the empty finish step leaves the
    // disc state as it was.
    HRESULT hr = m_drive->runOperation(
        "Finish", progress, kFinishMs,
        [](const RecorderState& r) -> HRESULT { return r.formatted ? S_OK : ENGINE_E_NOT_FORMATTABLE; },
        [](RecorderState&) {});
    m_drive->log("Finish", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DiscScan::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDiscScan>(this, riid, IID_IEngineDiscScan, ppv);
}

HRESULT STDMETHODCALLTYPE DiscScan::Scan(HWND, int letter, int) {
    // The mask keeps the argument within 0 to 255, the range toupper accepts.
    char l = (char)toupper(letter & 0xFF);
    if (l < 'A' || l > 'Z') return E_INVALIDARG;
    Drive drive(m_world, l);
    DWORD nominal = 0;
    RecorderState r;
    if (SUCCEEDED(drive.read(&r))) nominal = (DWORD)((ULONGLONG)r.used * 2048 / 1000000000 * kScanMsPerGB);
    HRESULT hr = drive.runOperation(
        "Scan", nullptr, nominal,
        [](const RecorderState& s) -> HRESULT {
            // Accepts just the discs whose UDF can be continued, by the same judgement that
            // Analyse reports.
            return (DiscAnalysis::analysisOf(s) & ENGINE_ANALYSIS_CONTINUABLE) ? S_OK : ENGINE_E_WRONG_MEDIUM;
        },
        [](RecorderState&) {});
    drive.log("Scan", "", hr);
    return hr;
}

}  // namespace txengine
