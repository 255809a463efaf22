// The burn manager's members of the engine-client classes, compiled once per
// layout (CurrentLayout.cpp, OlderLayout.cpp) after that layout's header,
// over the one recorder and job core.  BURNMGR_OLDER_LAYOUT is set for the
// older layout.

#include <afx/Afx.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "BurnJob.h"
#include "LayoutHost.h"
#include "RecorderCore.h"
#include "Texts.h"

using burnmgr::Query;
using burnmgr::Ref;

namespace {

void CopyText(char* buffer, const CString& text, int size = MAX_PATH) {
    if (buffer) lstrcpynA(buffer, (LPCSTR)text, size);
}

bool FindRecorderByLetter(char letter, burnmgr::RecorderInfo* found) {
    std::vector<burnmgr::RecorderInfo> recorders;
    burnmgr::ListRecorders(&recorders);
    for (const burnmgr::RecorderInfo& recorder : recorders)
        if (toupper((unsigned char)recorder.letter) == toupper((unsigned char)letter)) {
            *found = recorder;
            return true;
        }
    return false;
}

// The drive letter of "E:", "E:\" or "<E:> name"; 0 when there is none.
char DriveLetterOf(const char* text) {
    if (!text) return 0;
    if (text[0] == '<') ++text;
    return (isalpha((unsigned char)text[0]) && text[1] == ':') ? (char)toupper((unsigned char)text[0]) : 0;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const char* ExtensionOf(const char* path) {
    const char* dot = strrchr(path, '.');
    const char* slash = strrchr(path, '\\');
    return (dot && (!slash || dot > slash)) ? dot : "";
}

std::string FormatSeconds(double seconds) {
    long total = seconds <= 0 ? 0 : (long)(seconds + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// CBurnDevUIParam

CBurnDevUIParam::CBurnDevUIParam() {
    memset(&m_GenericParam, 0, sizeof m_GenericParam);
    m_bRecordToDisc = 1;
    m_bCreateDiscImageFile = m_bCreateVOBFolder = 0;
    m_dwFlags = 0;
    m_bIncludeRuntimePlayer = m_bIncludePrjFile = m_bDoNotConvertCompliantFile = m_bVCDCompliant = 0;
    m_bAcceptMpegAudioForNTSCDVD = m_nAfterPlayType = m_bAutoRepeat = 0;
    m_lUserDefinedRecordSpeed = 0;
    m_bEnableBurnProof = 1;
    m_bReFormatDVDPlusRW = m_bMakeDiscAppendable = m_bWriteTestBeforeRecording = 0;
    m_bOutputPlusVRDeck = m_bKeepOriginalPlusVR = m_bOutputPlusRWVR = m_bIncludePersonalData = 0;
    m_bDVDQuickEject = m_nReserved = m_bArchiveImageFiles = 0;
    m_nCopies = 1;
#ifndef BURNMGR_OLDER_LAYOUT
    m_szUserDefinedRecordSpeed[0] = 0;
#endif
    m_pStoredBy = NULL;
    memset(m_abReserved, 0, sizeof m_abReserved);
    m_szSection[0] = 0;
    m_hRoot = NULL;
}

CBurnDevUIParam::~CBurnDevUIParam() {
    if (m_pStoredBy != this || !m_hRoot) return;
    HKEY key = NULL;
    if (RegCreateKeyExA(m_hRoot, (LPCSTR)m_strRegistryPath, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) == ERROR_SUCCESS) {
        ExchangeOptions(this, key, true);
        RegCloseKey(key);
    }
}

void CBurnDevUIParam::ExchangeOptions(CBurnDevUIParam* o, HKEY key, bool save) {
    struct Number {
        const char* name;
        int CBurnDevUIParam::*field;
    };
    static const Number kNumbers[] = {
        {"RecordToDisc", &CBurnDevUIParam::m_bRecordToDisc},
        {"CreateDiscImageFile", &CBurnDevUIParam::m_bCreateDiscImageFile},
        {"CreateVOBFolder", &CBurnDevUIParam::m_bCreateVOBFolder},
        {"IncludeRuntimePlayer", &CBurnDevUIParam::m_bIncludeRuntimePlayer},
        {"IncludeProjectFile", &CBurnDevUIParam::m_bIncludePrjFile},
        {"DoNotConvertCompliantFile", &CBurnDevUIParam::m_bDoNotConvertCompliantFile},
        {"VCDCompliant", &CBurnDevUIParam::m_bVCDCompliant},
        {"AcceptMpegAudioForNTSCDVD", &CBurnDevUIParam::m_bAcceptMpegAudioForNTSCDVD},
        {"AfterPlayType", &CBurnDevUIParam::m_nAfterPlayType},
        {"AutoRepeat", &CBurnDevUIParam::m_bAutoRepeat},
        {"BurnProof", &CBurnDevUIParam::m_bEnableBurnProof},
        {"ReFormatDVDPlusRW", &CBurnDevUIParam::m_bReFormatDVDPlusRW},
        {"MakeDiscAppendable", &CBurnDevUIParam::m_bMakeDiscAppendable},
        {"WriteTest", &CBurnDevUIParam::m_bWriteTestBeforeRecording},
        {"PlusVRDeckCompatible", &CBurnDevUIParam::m_bOutputPlusVRDeck},
        {"KeepOriginalPlusVR", &CBurnDevUIParam::m_bKeepOriginalPlusVR},
        {"PlusRWVideoRecording", &CBurnDevUIParam::m_bOutputPlusRWVR},
        {"IncludePersonalData", &CBurnDevUIParam::m_bIncludePersonalData},
        {"DVDQuickEject", &CBurnDevUIParam::m_bDVDQuickEject},
        {"ArchiveImageFiles", &CBurnDevUIParam::m_bArchiveImageFiles},
        {"Copies", &CBurnDevUIParam::m_nCopies},
    };
    struct Text {
        const char* name;
        CString CBurnDevUIParam::*field;
    };
    static const Text kTexts[] = {
        {"PersonalDataFolder", &CBurnDevUIParam::m_strPersonalDataFolder},
        {"DiscLabel", &CBurnDevUIParam::m_strDiscLabelName},
    };
    for (const Number& number : kNumbers) {
        DWORD value = (DWORD)(o->*number.field), size = sizeof value, type = 0;
        if (save)
            RegSetValueExA(key, number.name, 0, REG_DWORD, (const BYTE*)&value, sizeof value);
        else if (RegQueryValueExA(key, number.name, NULL, &type, (BYTE*)&value, &size) == ERROR_SUCCESS &&
                 type == REG_DWORD && size == sizeof value)
            o->*number.field = (int)value;
    }
    DWORD speed = (DWORD)o->m_lUserDefinedRecordSpeed, flags = o->m_dwFlags;
    struct Word {
        const char* name;
        DWORD* value;
    } words[] = {{"RecordSpeed", &speed}, {"Flags", &flags}};
    for (Word& word : words) {
        DWORD value = *word.value, size = sizeof value, type = 0;
        if (save)
            RegSetValueExA(key, word.name, 0, REG_DWORD, (const BYTE*)&value, sizeof value);
        else if (RegQueryValueExA(key, word.name, NULL, &type, (BYTE*)&value, &size) == ERROR_SUCCESS &&
                 type == REG_DWORD && size == sizeof value)
            *word.value = value;
    }
    o->m_lUserDefinedRecordSpeed = (long)speed;
    o->m_dwFlags = flags;
    char text[MAX_PATH];
    for (const Text& entry : kTexts) {
        CString& field = o->*entry.field;
        DWORD size = sizeof text - 1, type = 0;
        if (save)
            RegSetValueExA(key, entry.name, 0, REG_SZ, (const BYTE*)(LPCSTR)field, field.GetLength() + 1);
        else if (RegQueryValueExA(key, entry.name, NULL, &type, (BYTE*)text, &size) == ERROR_SUCCESS && type == REG_SZ) {
            text[size] = 0;
            field = text;
        }
    }
    DWORD size = sizeof text - 1, type = 0;
#ifndef BURNMGR_OLDER_LAYOUT
    if (save)
        RegSetValueExA(key, "RecordSpeedText", 0, REG_SZ, (const BYTE*)o->m_szUserDefinedRecordSpeed,
                       (DWORD)strlen(o->m_szUserDefinedRecordSpeed) + 1);
    else if (RegQueryValueExA(key, "RecordSpeedText", NULL, &type, (BYTE*)text, &size) == ERROR_SUCCESS &&
             type == REG_SZ) {
        text[size] = 0;
        o->SetUserDefinedRecordSpeedString(text);
    }
#endif
    // The last active recorder (the generic recorder parameters).
    DWORD generic[9];
    memcpy(generic, &o->m_GenericParam, sizeof generic);
    size = sizeof generic;
    type = 0;
    if (save)
        RegSetValueExA(key, "Recorder", 0, REG_BINARY, (const BYTE*)generic, sizeof generic);
    else if (RegQueryValueExA(key, "Recorder", NULL, &type, (BYTE*)generic, &size) == ERROR_SUCCESS &&
             type == REG_BINARY && size == sizeof generic)
        memcpy(&o->m_GenericParam, generic, sizeof generic);
}

HRESULT CBurnDevUIParam::Init(HKEY root, const char* module, const char* version, const char* section) {
    if (!root || !module || !*module || !version || !section) return E_INVALIDARG;
    CString path;
    path.Format("Software\\Talix Systems\\%s\\%s\\%s", module, version, section);
    HKEY key = NULL;
    LONG error = RegCreateKeyExA(root, (LPCSTR)path, 0, NULL, 0, KEY_READ | KEY_WRITE, NULL, &key, NULL);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
    ExchangeOptions(this, key, false);
    RegCloseKey(key);
    m_hRoot = root;
    m_strRegistryPath = path;
    lstrcpynA(m_szSection, section, sizeof m_szSection);
    m_pStoredBy = this;
    return S_OK;
}

HRESULT CBurnDevUIParam::CopyTo(CBurnDevUIParam* target) {
    if (!target) return E_POINTER;
    if (target == this) return S_OK;
    // Every option; the target keeps its own registry place.
    CBurnDevUIParam* storedBy = target->m_pStoredBy;
    CString path = target->m_strRegistryPath;
    HKEY root = target->m_hRoot;
    char section[sizeof m_szSection];
    memcpy(section, target->m_szSection, sizeof section);
    *target = *this;
    target->m_pStoredBy = storedBy;
    target->m_strRegistryPath = path;
    target->m_hRoot = root;
    memcpy(target->m_szSection, section, sizeof section);
    return S_OK;
}

void CBurnDevUIParam::SetIncludePersonalData(int on, const char* folder) {
    m_bIncludePersonalData = on;
    if (folder) m_strPersonalDataFolder = folder;
}
int CBurnDevUIParam::GetIncludePersonalData(char* folder) {
    CopyText(folder, m_strPersonalDataFolder);
    return m_bIncludePersonalData;
}
void CBurnDevUIParam::SetOutputPlusVRDeckCompatibleFormat(int on) { m_bOutputPlusVRDeck = on; }
int CBurnDevUIParam::GetOutputPlusVRDeckCompatibleFormat() { return m_bOutputPlusVRDeck; }
void CBurnDevUIParam::SetKeepOriginalPlusVRFormatContent(int on) { m_bKeepOriginalPlusVR = on; }
int CBurnDevUIParam::GetKeepOriginalPlusVRFormatContent() { return m_bKeepOriginalPlusVR; }
void CBurnDevUIParam::SetOutputPlusRWVideoRecordingFormat(int on) { m_bOutputPlusRWVR = on; }
int CBurnDevUIParam::GetOutputPlusRWVideoRecordingFormat() { return m_bOutputPlusRWVR; }
void CBurnDevUIParam::GetDiscLabelName(char* buffer) { CopyText(buffer, m_strDiscLabelName, 33); }
void CBurnDevUIParam::SetDiscLabelName(const char* text) {
    if (text) m_strDiscLabelName = CString(text).Left(32);
}
void CBurnDevUIParam::SetDiscSpaceString(const char* text) {
    if (text) m_strDiscSpace = text;
}
void CBurnDevUIParam::GetDiscSpaceString(char* buffer) { CopyText(buffer, m_strDiscSpace); }
void CBurnDevUIParam::SetRequiredStorageStr(const char* text) {
    if (text) m_strRequiredStorage = text;
}
void CBurnDevUIParam::GetRequiredStorageStr(char* buffer) { CopyText(buffer, m_strRequiredStorage); }

// ---------------------------------------------------------------------------
// CBurnCallback

long STDMETHODCALLTYPE CBurnCallback::Function(long status) {
    PostResult(BURN_WM_PROGRESS, BURN_CODE_STATUS, status);
    return 0;
}

long STDMETHODCALLTYPE CBurnCallback::Progress(long percent, long* cancel) {
    PostResult(BURN_WM_PROGRESS, BURN_CODE_PERCENT, percent);
    const int abort = IsAbort();
    if (cancel) *cancel = abort ? 1 : 0;
    return abort;
}

void STDMETHODCALLTYPE CBurnCallback::PostResult(UINT message, UINT code, long value) {
    if (!m_hWnd) return;
    // A status that is a text, not a string id, lives only during the
    // caller's call: it is sent, so the window has read it when the call
    // returns.
    if (code == BURN_CODE_STATUS && !IS_INTRESOURCE(value))
        SendMessageA(m_hWnd, message, code, value);
    else
        PostMessageA(m_hWnd, message, code, value);
}

HRESULT STDMETHODCALLTYPE CBurnCallback::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // The engine's progress sinks have the same slots as the progress faces.
    if (iid == IID_IUnknown || iid == IID_IEngineProgressEvents || iid == IID_IEngineProgressEvents2) {
        *out = static_cast<ILCDRProgress*>(this);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// CEstBETime

namespace {

// Seconds to write blocks of the format at the recorder's speed, with the
// lead-in and closing of a session.
unsigned long WriteSeconds(CBurningDeviceMgr* recorders, unsigned long long bytes, bool testWrite, int copies) {
    long kbps = recorders ? recorders->GetActualRecordSpeed() : 0;
    if (kbps <= 0 && recorders && recorders->GetActiveIndex() >= 0) {
        std::vector<burnmgr::WriteSpeed> speeds = burnmgr::ReadWriteSpeeds(recorders->GetActiveIndex());
        if (!speeds.empty()) kbps = (long)speeds.front().kbps;
    }
    if (kbps <= 0) kbps = (long)burnmgr::KBpsPerX(recorders && recorders->IsDVDMedia());
    const unsigned long once = (unsigned long)(bytes / ((unsigned long long)kbps * 1000)) + 30;
    return once * (testWrite ? 2 : 1) * (unsigned long)(copies < 1 ? 1 : copies);
}

unsigned long EraseSeconds(CBurningDeviceMgr* recorders) {
    // Nominal times of a quick blank; a DVD+RW or DVD-RAM is emptied as fast.
    return recorders && recorders->IsDVDMedia() && !recorders->IsRandomWritable() ? 90 : 60;
}

}  // namespace

CEstBETime::CEstBETime(IDeviceMgr* recorders, IBurnDataSource* source, IBurnUIParamSetting* options) {
    CBurningDeviceMgr* manager = static_cast<CBurningDeviceMgr*>(recorders);
    const unsigned long long sector = source && source->GetFormat() == BURN_FORMAT_CD ? 2352 : 2048;
    const unsigned long long bytes = source ? (unsigned long long)(unsigned)source->GetTotalBlock() * sector : 0;
    m_dwBurnSeconds = WriteSeconds(manager, bytes, options && options->GetWriteTestBeforeRecording(),
                                   options ? options->GetCopies() : 1);
    m_dwEraseSeconds = EraseSeconds(manager);
}

CEstBETime::CEstBETime(IDeviceMgr* recorders, IBurnUIParamSetting*) {
    m_dwBurnSeconds = 0;
    m_dwEraseSeconds = EraseSeconds(static_cast<CBurningDeviceMgr*>(recorders));
}

// ---------------------------------------------------------------------------
// Remaining-time map

CXRemainTimeItem::CXRemainTimeItem()
    : m_nIds(0), m_nWeight(1), m_llAmount(0), m_dRate(1), m_nInterval(1), m_bScaleBySpeed(0), m_bEnabled(1),
      m_bStarted(0), m_nPercent(0), m_nRefs(1), m_dRemaining(0) {
    memset(m_aIds, 0, sizeof m_aIds);
}

namespace {
void ReleaseItem(CXRemainTimeItem* item) {
    if (item && InterlockedDecrement(&item->m_nRefs) == 0) delete item;
}
double PhaseSeconds(const CXRemainTimeItem* item) {
    return item->m_dRate > 0 ? (double)item->m_llAmount / item->m_dRate * (item->m_nWeight < 1 ? 1 : item->m_nWeight)
                             : 0;
}
}  // namespace

CXRemainTimeItemMap::CXRemainTimeItemMap() : m_nCurrent(-1), m_dSpeedFactor(1) {}

CXRemainTimeItemMap::~CXRemainTimeItemMap() { ClearAll(); }

CXRemainTimeItemMap::CXRemainTimeItemMap(const CXRemainTimeItemMap& other)
    : m_items(other.m_items), m_nCurrent(other.m_nCurrent), m_dSpeedFactor(other.m_dSpeedFactor) {
    for (CXRemainTimeItem* item : m_items) InterlockedIncrement(&item->m_nRefs);
}

CXRemainTimeItemMap& CXRemainTimeItemMap::operator=(const CXRemainTimeItemMap& other) {
    if (this == &other) return *this;
    for (CXRemainTimeItem* item : other.m_items) InterlockedIncrement(&item->m_nRefs);
    ClearAll();
    m_items = other.m_items;
    m_nCurrent = other.m_nCurrent;
    m_dSpeedFactor = other.m_dSpeedFactor;
    return *this;
}

void CXRemainTimeItemMap::AddItem(_idcount_tag* ids, int count, int weight, LONGLONG amount, double rate,
                                  int interval, int scale, int enabled) {
    CXRemainTimeItem* item = new CXRemainTimeItem;
    item->m_nIds = 0;
    for (int i = 0; ids && i < count && i < (int)(sizeof item->m_aIds / sizeof item->m_aIds[0]); ++i)
        item->m_aIds[item->m_nIds++] = ids[i];
    item->m_nWeight = weight;
    item->m_llAmount = amount;
    item->m_dRate = rate;
    item->m_nInterval = interval;
    item->m_bScaleBySpeed = scale;
    item->m_bEnabled = enabled;
    item->SetRemainingTime(PhaseSeconds(item));
    m_items.push_back(item);
}

void CXRemainTimeItemMap::ClearAll() {
    for (CXRemainTimeItem* item : m_items) ReleaseItem(item);
    m_items.clear();
    m_nCurrent = -1;
}

void CXRemainTimeItemMap::ForceClearAllRemainingTime() {
    for (CXRemainTimeItem* item : m_items) item->SetRemainingTime(0);
    m_nCurrent = (int)m_items.size();
}

void CXRemainTimeItemMap::OnStatus(DWORD id) {
    for (int i = 0; i < (int)m_items.size(); ++i)
        for (int k = 0; k < m_items[i]->m_nIds; ++k)
            if (m_items[i]->m_aIds[k].dwId == id) {
                // The phases before this one are done.
                for (int done = 0; done < i; ++done) m_items[done]->SetRemainingTime(0);
                m_items[i]->m_bStarted = 1;
                m_nCurrent = i;
                return;
            }
}

void CXRemainTimeItemMap::OnPercent(int percent) {
    if (m_nCurrent < 0 || m_nCurrent >= (int)m_items.size()) return;
    CXRemainTimeItem* item = m_items[m_nCurrent];
    item->m_nPercent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    item->SetRemainingTime(PhaseSeconds(item) * (100 - item->m_nPercent) / 100);
}

double CXRemainTimeItemMap::GetRemainingSeconds() const {
    double seconds = 0;
    for (int i = m_nCurrent < 0 ? 0 : m_nCurrent; i < (int)m_items.size(); ++i)
        if (m_items[i]->m_bEnabled) seconds += m_items[i]->GetRemainingTime();
    return seconds;
}

// ---------------------------------------------------------------------------
// CDiscImageSource

CDiscImageSource::CDiscImageSource() { Reset(); }

void CDiscImageSource::Reset() {
    m_szFilename[0] = 0;
    m_nFormat = 0;
    m_nTotalBlock = 0;
    memset(m_szVolumeName, 0, sizeof m_szVolumeName);
    m_nKind = BURN_SOURCE_NONE;
}

void CDiscImageSource::ResetRomData() {}

long CDiscImageSource::GetFilename(char* buffer) {
    if (!buffer) return E_POINTER;
    lstrcpynA(buffer, m_szFilename, MAX_PATH);
    return m_szFilename[0] ? S_OK : S_FALSE;
}

_burndatasource_tag CDiscImageSource::GetDataSourceType() { return (_burndatasource_tag)m_nKind; }

int CDiscImageSource::IsCorrect() { return m_szFilename[0] && m_nTotalBlock > 0 && IsFile(m_szFilename); }

long CDiscImageSource::SetFilename(const char* name) {
    Reset();
    if (!name || !*name || strlen(name) >= sizeof m_szFilename) return BURN_E_NOT_A_SOURCE;
    const char* extension = ExtensionOf(name);
    const bool iso = _stricmp(extension, ".iso") == 0;
    if (!iso && _stricmp(extension, ".ixb") != 0 && _stricmp(extension, ".ixa") != 0) return BURN_E_NOT_AN_IMAGE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return BURN_E_NOT_A_SOURCE;
    const unsigned long long bytes = ((unsigned long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    const unsigned sector = iso ? 2048 : 2352;
    if (bytes < sector) return BURN_E_NOT_AN_IMAGE;
    strcpy(m_szFilename, name);
    m_nFormat = iso ? BURN_FORMAT_ISO : BURN_FORMAT_CD;
    m_nKind = iso ? BURN_SOURCE_DVD_IMAGE : BURN_SOURCE_CD_IMAGE;
    m_nTotalBlock = (int)((bytes + sector - 1) / sector);
    _pfGetVolumeName();
    return S_OK;
}

long CDiscImageSource::_pfGetVolumeName() {
    memset(m_szVolumeName, 0, sizeof m_szVolumeName);
    if (m_nFormat != BURN_FORMAT_ISO) return S_FALSE;
    // The primary volume descriptor (sector 16): its volume identifier.
    HANDLE file = CreateFileA(m_szFilename, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    unsigned char sector[2048];
    DWORD read = 0;
    LARGE_INTEGER at;
    at.QuadPart = 16 * 2048;
    const bool ok = SetFilePointerEx(file, at, NULL, FILE_BEGIN) && ReadFile(file, sector, sizeof sector, &read, NULL) &&
                    read == sizeof sector && sector[0] == 1 && memcmp(sector + 1, "CD001", 5) == 0;
    CloseHandle(file);
    if (!ok) return S_FALSE;
    int length = 32;
    while (length > 0 && (sector[40 + length - 1] == ' ' || sector[40 + length - 1] == 0)) --length;
    if (length > (int)sizeof m_szVolumeName - 1) length = (int)sizeof m_szVolumeName - 1;
    memcpy(m_szVolumeName, sector + 40, length);
    return S_OK;
}

long CDiscImageSource::GetVolumeName(char* buffer) {
    if (!buffer) return E_POINTER;
    lstrcpynA(buffer, m_szVolumeName, sizeof m_szVolumeName);
    return S_OK;
}

long CDiscImageSource::LoadDB(HWND owner, char* buffer, const char* start) {
    char path[MAX_PATH] = "";
    if (start) lstrcpynA(path, start, sizeof path);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "Disc images (*.iso;*.ixb;*.ixa)\0*.iso;*.ixb;*.ixa\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = "Choose a disc image";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!GetOpenFileNameA(&ofn)) return BURN_E_NO_FILE_CHOSEN;
    long hr = SetFilename(path);
    if (buffer) lstrcpynA(buffer, path, MAX_PATH);
    return hr;
}

// ---------------------------------------------------------------------------
// CDirectBurnSource

namespace {

// Adds the folder's files and folders to the layout folder.
HRESULT AddFolderContents(ILayoutFolder* folder, const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT hr = S_OK;
    do {
        if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")) continue;
        const std::string child = path + "\\" + found.cFileName;
        hr = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? folder->AddDiskFolder(child.c_str(), 0, 0, 0, 0, 0, 0)
                 : folder->AddFile(child.c_str(), NULL, NULL, NULL, NULL);
    } while (SUCCEEDED(hr) && FindNextFileA(search, &found));
    FindClose(search);
    return hr;
}

}  // namespace

CDirectBurnSource::CDirectBurnSource() : m_pUdfImage(NULL) {
    m_szFilename[0] = 0;
    m_nFormat = 0;
    m_nTotalBlock = 0;
    memset(m_szVolumeName, 0, sizeof m_szVolumeName);
    m_nKind = BURN_SOURCE_NONE;
#ifndef BURNMGR_OLDER_LAYOUT
    m_nReserved1 = m_nReserved2 = m_nReserved3 = m_nReserved4 = m_nReserved5 = m_nReserved6 = m_nReserved7 = 0;
    m_szWorkFolder[0] = m_szLastImage[0] = m_szReserved[0] = 0;
    m_lCapabilities = 0;
#else
    m_dwVolumeTail = 0;
#endif
}

CDirectBurnSource::~CDirectBurnSource() {
    if (m_pUdfImage) m_pUdfImage->Release();
}

CDirectBurnSource::CDirectBurnSource(const CDirectBurnSource& other) : IBurnDataSource(other) {
    memcpy(static_cast<void*>(reinterpret_cast<char*>(this) + sizeof(void*)),
           reinterpret_cast<const char*>(&other) + sizeof(void*), sizeof(CDirectBurnSource) - sizeof(void*));
    if (m_pUdfImage) m_pUdfImage->AddRef();
}

CDirectBurnSource& CDirectBurnSource::operator=(const CDirectBurnSource& other) {
    // A reference on the new builder before the old one goes (self too).
    ILdvdBuildUdfImage2* previous = m_pUdfImage;
    if (other.m_pUdfImage) other.m_pUdfImage->AddRef();
    memmove(static_cast<void*>(reinterpret_cast<char*>(this) + sizeof(void*)),
            reinterpret_cast<const char*>(&other) + sizeof(void*), sizeof(CDirectBurnSource) - sizeof(void*));
    if (previous) previous->Release();
    return *this;
}

long CDirectBurnSource::GetFilename(char* buffer) {
    if (!buffer) return E_POINTER;
    lstrcpynA(buffer, m_szFilename, MAX_PATH);
    return m_szFilename[0] ? S_OK : S_FALSE;
}

_burndatasource_tag CDirectBurnSource::GetDataSourceType() { return (_burndatasource_tag)m_nKind; }

int CDirectBurnSource::IsCorrect() {
    // A disc to copy holds no layout of its own.
    const bool disc = m_nKind == BURN_SOURCE_DVD_DISC || m_nKind == BURN_SOURCE_CD_DISC;
    return (disc || m_pUdfImage) && m_szFilename[0] && m_nTotalBlock > 0;
}

void CDirectBurnSource::Reset() {
    if (m_pUdfImage) m_pUdfImage->Release();
    m_pUdfImage = NULL;
    m_szFilename[0] = 0;
    m_nFormat = m_nTotalBlock = 0;
    m_nKind = BURN_SOURCE_NONE;
#ifndef BURNMGR_OLDER_LAYOUT
    m_lCapabilities = 0;
#endif
}

long CDirectBurnSource::SetFilename(const char* name) {
    Reset();
    if (!name || !*name || strlen(name) >= sizeof m_szFilename) return BURN_E_NOT_A_SOURCE;
    std::string folder = name;
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    if (!IsFolder(folder)) return BURN_E_NOT_A_SOURCE;
    strcpy(m_szFilename, folder.c_str());
    ResetRomData();
    return IsCorrect() ? S_OK : BURN_E_NOT_A_SOURCE;
}

void CDirectBurnSource::ResetRomData() {
    if (m_pUdfImage) m_pUdfImage->Release();
    m_pUdfImage = NULL;
    m_nTotalBlock = 0;
    if (!m_szFilename[0]) return;
    const std::string folder = m_szFilename;
    const char* leaf = strrchr(m_szFilename, '\\');
    leaf = leaf ? leaf + 1 : m_szFilename;
    // A DVD-Video folder: the VIDEO_TS folder itself or one that holds it.
    const bool isVideoTs = _stricmp(leaf, "VIDEO_TS") == 0;
    const bool holdsVideoTs = IsFolder(folder + "\\VIDEO_TS");
    IFileDiscImage* image =
        burnmgr::CreateEngineObject<IFileDiscImage>(CLSID_EngineFileDiscImage, IID_IFileDiscImage);
    if (!image) return;
    ILayoutFolder* root = NULL;
    HRESULT hr = image->GetRoot(&root);
    if (SUCCEEDED(hr)) {
        if (isVideoTs) {
            hr = root->AddDiskFolder(folder.c_str(), 0, 0, 0, 0, 0, 0);
        } else if (holdsVideoTs) {
            hr = root->AddDiskFolder((folder + "\\VIDEO_TS").c_str(), 0, 0, 0, 0, 0, 0);
            if (SUCCEEDED(hr) && IsFolder(folder + "\\AUDIO_TS"))
                hr = root->AddDiskFolder((folder + "\\AUDIO_TS").c_str(), 0, 0, 0, 0, 0, 0);
        } else {
            hr = AddFolderContents(root, folder);
        }
        root->Release();
    }
    if (SUCCEEDED(hr)) hr = image->SetFlags(ENGINE_FS_BRIDGE);
    if (SUCCEEDED(hr) && !m_szVolumeName[0]) {
        // The volume name: the folder's name (its parent's for VIDEO_TS).
        std::string label = leaf;
        if (isVideoTs) {
            std::string parent = folder.substr(0, folder.size() - strlen(leaf));
            while (!parent.empty() && parent.back() == '\\') parent.pop_back();
            const size_t slash = parent.rfind('\\');
            label = slash == std::string::npos ? "DVD_VIDEO" : parent.substr(slash + 1);
        }
        for (char& c : label) c = (char)toupper((unsigned char)c);
        lstrcpynA(m_szVolumeName, label.c_str(), 33 <= sizeof m_szVolumeName ? 33 : (int)sizeof m_szVolumeName);
    }
    if (SUCCEEDED(hr)) hr = image->SetVolumeLabel(m_szVolumeName);
    DWORD blocks = 0, capacity = 0;
    if (SUCCEEDED(hr)) hr = image->GetSize(0, &blocks, &capacity);
    if (FAILED(hr)) {
        image->Release();
        return;
    }
    m_pUdfImage = image;
    m_nTotalBlock = (int)blocks;
    m_nFormat = BURN_FORMAT_ISO;
    m_nKind = (isVideoTs || holdsVideoTs) ? BURN_SOURCE_DVD_FOLDER : BURN_SOURCE_DATA_FOLDER;
#ifndef BURNMGR_OLDER_LAYOUT
    m_lCapabilities = BURN_SOURCE_CAN_WRITE_IMAGE | BURN_SOURCE_CAN_BURN | BURN_SOURCE_CAN_IMAGE_FIRST;
#endif
}

long CDirectBurnSource::GetVolumeName(char* buffer) {
    if (!buffer) return E_POINTER;
    lstrcpynA(buffer, m_szVolumeName, sizeof m_szVolumeName);
    return S_OK;
}

void CDirectBurnSource::SetVolumeName(const char* name) {
    if (!name) return;
    lstrcpynA(m_szVolumeName, name, sizeof m_szVolumeName);
    if (m_pUdfImage) m_pUdfImage->SetVolumeLabel(m_szVolumeName);
}

long CDirectBurnSource::LoadDB(HWND owner, char* buffer, const char* start) {
    (void)start;
    BROWSEINFOA browse = {};
    char display[MAX_PATH] = "";
    browse.hwndOwner = owner;
    browse.pszDisplayName = display;
    browse.lpszTitle = "Choose the folder to write";
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (!chosen) return BURN_E_NO_FILE_CHOSEN;
    char path[MAX_PATH] = "";
    const BOOL ok = SHGetPathFromIDListA(chosen, path);
    CoTaskMemFree(chosen);
    if (!ok) return BURN_E_NOT_A_SOURCE;
    if (buffer) lstrcpynA(buffer, path, MAX_PATH);
    return SetFilename(path);
}

ILdvdFileFolder* CDirectBurnSource::GetRootILdvdFileFolder() {
    if (!m_pUdfImage) return NULL;
    ILayoutFolder* root = NULL;
    // The layout keeps its root; the caller gets it without a reference.
    if (FAILED(m_pUdfImage->GetRoot(&root)) || !root) return NULL;
    root->Release();
    return root;
}

#ifndef BURNMGR_OLDER_LAYOUT
long CDirectBurnSource::RunEscapeCode(unsigned long, unsigned long, unsigned long) { return E_NOTIMPL; }

// ---------------------------------------------------------------------------
// CDiscCopySource

CDiscCopySource::CDiscCopySource() : m_nSourceIndex(-1) {}

long CDiscCopySource::SetFilename(const char* name) {
    Reset();
    m_nSourceIndex = -1;
    burnmgr::RecorderInfo recorder;
    const char letter = DriveLetterOf(name);
    if (!letter || !FindRecorderByLetter(letter, &recorder)) return BURN_E_NOT_A_SOURCE;
    burnmgr::DiscInfo disc = burnmgr::ReadDisc(recorder.index);
    if (FAILED(disc.hr)) return disc.hr;
    if (!(disc.raw & ENGINE_DISC_HOLDS_DATA) && (disc.raw & ENGINE_DISC_WRITABLE)) return BURN_E_NOT_A_SOURCE;
    m_nSourceIndex = recorder.index;
    snprintf(m_szFilename, sizeof m_szFilename, "%c:", letter);
    const bool dvd = (disc.raw & ENGINE_DISC_DVD) != 0;
    m_nKind = dvd ? BURN_SOURCE_DVD_DISC : BURN_SOURCE_CD_DISC;
    m_nFormat = dvd ? BURN_FORMAT_ISO : BURN_FORMAT_CD;
    m_nTotalBlock = (int)(disc.capacity - disc.freeBlocks);
    m_lCapabilities = BURN_SOURCE_CAN_WRITE_IMAGE | BURN_SOURCE_CAN_BURN | BURN_SOURCE_CAN_IMAGE_FIRST;
    return S_OK;
}

long CDiscCopySource::LoadDB(HWND, char* buffer, const char* start) {
    if (!start) return BURN_E_NO_FILE_CHOSEN;
    long hr = SetFilename(start);
    if (buffer) lstrcpynA(buffer, m_szFilename, MAX_PATH);
    return hr;
}

ILdvdFileFolder* CDiscCopySource::GetRootILdvdFileFolder() { return NULL; }
ILdvdBuildUdfImage2* CDiscCopySource::GetILdvdBuildUdfImage2() { return NULL; }
#endif

// ---------------------------------------------------------------------------
// CBurningDeviceMgr

CBurningDeviceMgr::CBurningDeviceMgr()
    : m_dwDiscState(0), m_dwRecorderCaps(0), m_lActualRecordSpeed(0), m_bBurning(0), m_bErasing(0),
      m_nActiveIndex(-1), m_nActiveDrive(0), m_dwRawDiscFlags(0), m_dwFreeBlocks(0), m_dwCapacity(0),
      m_bDiscPresent(0), m_nLocks(0) {
    memset(&m_GenericParam, 0, sizeof m_GenericParam);
}

CBurningDeviceMgr::~CBurningDeviceMgr() {}

BOOL CBurningDeviceMgr::_pfnCheck(DWORD mask, DWORD bit) { return (mask & bit) ? TRUE : FALSE; }

HRESULT CBurningDeviceMgr::EnumDevice(PFN_BURN_ENUM_DEVICE callback, DWORD flags, int* count, void* context) {
    if (count) *count = 0;
    std::vector<burnmgr::RecorderInfo> recorders;
    HRESULT hr = burnmgr::ListRecorders(&recorders);
    if (FAILED(hr)) {
        m_strLastError = "The recording engine is not available.";
        return hr;
    }
    const DWORD writesDvd = ENGINE_CAP_WRITE_DVDR | ENGINE_CAP_WRITE_DVDRW | ENGINE_CAP_WRITE_DVDPLUSR |
                            ENGINE_CAP_WRITE_DVDPLUSRW | ENGINE_CAP_WRITE_DVDRAM;
    const DWORD wanted = writesDvd | ((flags & BURN_ENUM_CD_WRITERS) ? ENGINE_CAP_WRITE_CDR | ENGINE_CAP_WRITE_CDRW : 0);
    int listed = 0;
    for (const burnmgr::RecorderInfo& recorder : recorders) {
        if (!(recorder.caps & wanted)) continue;
        _deviceinfotag info = {};
        lstrcpynA(info.szName, recorder.name.c_str(), sizeof info.szName);
        lstrcpynA(info.szSecond, recorder.address.c_str(), sizeof info.szSecond);
        info.dwValue1 = (DWORD)recorder.index;
        info.dwValue2 = (DWORD)(unsigned char)recorder.letter;
        info.dwValue3 = (DWORD)recorder.addr[0];
        info.dwValue4 = (DWORD)recorder.addr[1];
        info.dwValue5 = (DWORD)recorder.addr[2];
        ++listed;
        if (count) *count = listed;
        if (callback && callback(&info, context) < 0) break;
    }
    return S_OK;
}

HRESULT CBurningDeviceMgr::EnumDeviceSpeed(PFN_BURN_ENUM_SPEED callback, DWORD, int* count, void* context) {
    if (count) *count = 0;
    if (m_nActiveIndex < 0) return BURN_E_NO_RECORDER;
    std::vector<burnmgr::WriteSpeed> speeds = burnmgr::ReadWriteSpeeds(m_nActiveIndex);
    if (speeds.empty()) return S_FALSE;
    _devicespeedinfotag maximum = {};
    maximum.bMaximum = 1;
    burnmgr::LoadBurnText(BURN_IDS_MAX_SPEED, maximum.szText, sizeof maximum.szText);
    int listed = 1;
    if (count) *count = listed;
    if (callback && callback(&maximum, context) < 0) return S_OK;
    for (const burnmgr::WriteSpeed& speed : speeds) {
        _devicespeedinfotag info = {};
        info.nIndex = listed;
        info.lValue = (long)speed.kbps;
        lstrcpynA(info.szText, speed.text.c_str(), sizeof info.szText);
        ++listed;
        if (count) *count = listed;
        if (callback && callback(&info, context) < 0) break;
    }
    return S_OK;
}

HRESULT CBurningDeviceMgr::SetActiveDevice(DWORD value1, DWORD value2) {
    std::vector<burnmgr::RecorderInfo> recorders;
    HRESULT hr = burnmgr::ListRecorders(&recorders);
    if (FAILED(hr)) return hr;
    const burnmgr::RecorderInfo* chosen = NULL;
    for (const burnmgr::RecorderInfo& recorder : recorders)
        if (value2 && (DWORD)(unsigned char)recorder.letter == value2) chosen = &recorder;
    if (!chosen && !value2 && value1 < recorders.size()) chosen = &recorders[value1];
    if (!chosen) {
        m_strLastError = "The recorder is not available.";
        return ENGINE_E_DEVICE_GONE;
    }
    m_nActiveIndex = chosen->index;
    m_nActiveDrive = chosen->letter;
    m_dwRecorderCaps = burnmgr::RecorderCapsMask(chosen->caps);
    m_lActualRecordSpeed = 0;
    m_GenericParam.dwLastValue1 = (DWORD)chosen->index;
    m_GenericParam.dwLastValue2 = (DWORD)(unsigned char)chosen->letter;
    for (int i = 0; i < 3; ++i) m_GenericParam.dwLastIdentity[i] = (DWORD)chosen->addr[i];
    Refresh();
    return S_OK;
}

void CBurningDeviceMgr::GetLastActiveIndex(int& value1, int& value2, long& identity1, long& identity2,
                                           long& identity3) {
    value1 = (int)m_GenericParam.dwLastValue1;
    value2 = (int)m_GenericParam.dwLastValue2;
    identity1 = (long)m_GenericParam.dwLastIdentity[0];
    identity2 = (long)m_GenericParam.dwLastIdentity[1];
    identity3 = (long)m_GenericParam.dwLastIdentity[2];
}

HRESULT CBurningDeviceMgr::Refresh() {
    m_dwDiscState = m_dwRawDiscFlags = m_dwFreeBlocks = m_dwCapacity = 0;
    m_bDiscPresent = 0;
    if (m_nActiveIndex < 0) return BURN_E_NO_RECORDER;
    burnmgr::DiscInfo disc = burnmgr::ReadDisc(m_nActiveIndex);
    if (disc.hr == ENGINE_E_NO_MEDIUM) return S_FALSE;
    if (FAILED(disc.hr)) {
        char text[260];
        burnmgr::DescribeValue(disc.hr, text, sizeof text);
        m_strLastError = text;
        return disc.hr;
    }
    m_bDiscPresent = 1;
    m_dwRawDiscFlags = disc.raw;
    m_dwDiscState = burnmgr::DiscStateMask(disc.raw);
    m_dwFreeBlocks = disc.freeBlocks;
    m_dwCapacity = disc.capacity;
    return S_OK;
}

BOOL CBurningDeviceMgr::IsDiscPresent() { return m_bDiscPresent; }

BOOL CBurningDeviceMgr::IsUnwritableDisc() {
    if (!m_bDiscPresent) return FALSE;
    const DWORD rewritable = ENGINE_DISC_CDRW | ENGINE_DISC_DVDRW_SEQ | ENGINE_DISC_DVDRW_RO | ENGINE_DISC_DVDPLUSRW |
                             ENGINE_DISC_DVDRAM;
    return (m_dwRawDiscFlags & (ENGINE_DISC_NOT_WRITABLE_HERE | ENGINE_DISC_ROM)) ||
           (!(m_dwRawDiscFlags & ENGINE_DISC_WRITABLE) && !(m_dwRawDiscFlags & rewritable));
}

BOOL CBurningDeviceMgr::HasRecordedData() { return m_bDiscPresent && (m_dwRawDiscFlags & ENGINE_DISC_HOLDS_DATA); }

HRESULT CBurningDeviceMgr::GetFreeSectors(DWORD* sectors) {
    if (!sectors) return E_POINTER;
    HRESULT hr = Refresh();
    *sectors = m_dwFreeBlocks;
    return hr == S_FALSE ? ENGINE_E_NO_MEDIUM : hr;
}

HRESULT CBurningDeviceMgr::GetFreeCapacityMB(long* megabytes) {
    if (!megabytes) return E_POINTER;
    DWORD sectors = 0;
    HRESULT hr = GetFreeSectors(&sectors);
    *megabytes = (long)(((unsigned long long)sectors * 2048) >> 20);
    return hr;
}

HRESULT CBurningDeviceMgr::GetCapacityBlocks(DWORD* blocks) {
    if (!blocks) return E_POINTER;
    HRESULT hr = Refresh();
    *blocks = m_dwCapacity;
    return hr == S_FALSE ? ENGINE_E_NO_MEDIUM : hr;
}

BOOL CBurningDeviceMgr::IsDVDPlusRDoubleLayer() {
    return (m_dwRawDiscFlags & ENGINE_DISC_DVDPLUSR) && (m_dwRawDiscFlags & ENGINE_DISC_DOUBLE_LAYER);
}

BOOL CBurningDeviceMgr::IsDVDPlusMedia() {
    return (m_dwRawDiscFlags & (ENGINE_DISC_DVDPLUSR | ENGINE_DISC_DVDPLUSRW)) != 0;
}

BOOL CBurningDeviceMgr::CanQuickEject() { return IsSupportDVD_QuickEject() && IsDVDPlusRW(); }

BOOL CBurningDeviceMgr::GetDriveName(const char* drive, char* name, int size) {
    burnmgr::RecorderInfo recorder;
    const char letter = DriveLetterOf(drive);
    if (!letter || !FindRecorderByLetter(letter, &recorder)) return FALSE;
    if (name && size > 0) lstrcpynA(name, recorder.name.c_str(), size);
    return TRUE;
}

HRESULT CBurningDeviceMgr::GetStatus(DWORD* status) {
    if (!status) return E_POINTER;
    *status = BURN_STATE_HAS_ABOUT;
    if (m_nActiveIndex >= 0) *status |= BURN_STATE_HAS_RECORDER;
    if (m_bDiscPresent) *status |= BURN_STATE_DISC_PRESENT;
    if (m_bBurning) *status |= BURN_STATE_BURNING;
    if (m_bErasing) *status |= BURN_STATE_ERASING;
    if (m_nLocks > 0) *status |= BURN_STATE_LOCKED;
    return S_OK;
}

HRESULT CBurningDeviceMgr::GetSpeedRange(long* highest, long* lowest) {
    if (!highest || !lowest) return E_POINTER;
    *highest = *lowest = 0;
    if (m_nActiveIndex < 0) return BURN_E_NO_RECORDER;
    std::vector<burnmgr::WriteSpeed> speeds = burnmgr::ReadWriteSpeeds(m_nActiveIndex);
    if (speeds.empty()) return S_FALSE;
    *highest = (long)speeds.front().kbps;
    *lowest = (long)speeds.back().kbps;
    return S_OK;
}

BOOL CBurningDeviceMgr::GetSpeedText(long speed, char* text, int size) {
    if (!text || size <= 0) return FALSE;
    for (const burnmgr::WriteSpeed& entry : burnmgr::ReadWriteSpeeds(m_nActiveIndex))
        if ((long)entry.kbps == speed) {
            lstrcpynA(text, entry.text.c_str(), size);
            return TRUE;
        }
    if (speed <= 0) return SUCCEEDED(burnmgr::LoadBurnText(BURN_IDS_MAX_SPEED, text, size));
    snprintf(text, size, "%ldx", speed / (long)burnmgr::KBpsPerX(IsDVDMedia()));
    return TRUE;
}

BOOL CBurningDeviceMgr::IsLeaveOpenRefused() { return IsRandomWritable(); }

long CBurningDeviceMgr::VerifySpeed(long speed) {
    std::vector<burnmgr::WriteSpeed> speeds = burnmgr::ReadWriteSpeeds(m_nActiveIndex);
    if (speed <= 0) return speeds.empty() ? 0 : (long)speeds.front().kbps;
    for (const burnmgr::WriteSpeed& entry : speeds)
        if ((long)entry.kbps < speed) return (long)entry.kbps;
    return 0;
}

HRESULT CBurningDeviceMgr::LockDevice(const char* drive, int, int) {
    burnmgr::RecorderInfo recorder;
    const char letter = drive && *drive ? DriveLetterOf(drive) : (char)m_nActiveDrive;
    if (!letter || !FindRecorderByLetter(letter, &recorder)) return ENGINE_E_DEVICE_GONE;
    HRESULT hr = burnmgr::LockRecorder(recorder.index, true);
    if (SUCCEEDED(hr)) ++m_nLocks;
    return hr;
}

HRESULT CBurningDeviceMgr::UnLockDevice(const char* drive, int, int) {
    burnmgr::RecorderInfo recorder;
    const char letter = drive && *drive ? DriveLetterOf(drive) : (char)m_nActiveDrive;
    if (!letter || !FindRecorderByLetter(letter, &recorder)) return ENGINE_E_DEVICE_GONE;
    HRESULT hr = burnmgr::LockRecorder(recorder.index, false);
    if (SUCCEEDED(hr) && m_nLocks > 0) --m_nLocks;
    return hr;
}

void CBurningDeviceMgr::ShowAbout(HWND owner) { burnmgr::ShowEngineAbout(owner); }

// ---------------------------------------------------------------------------
// CXBurnFactory

namespace {

typedef LayoutHost<CBurningDeviceMgr> Host;

// The job that writes the source; the source decides the kind.
HRESULT PlanSource(IBurnDataSource* source, burnmgr::JobPlan* plan, bool toImage) {
    if (!source || !source->IsCorrect()) return BURN_E_NO_SOURCE;
    char name[MAX_PATH] = "";
    source->GetFilename(name);
    switch (source->GetDataSourceType()) {
    case BURN_SOURCE_DVD_IMAGE:
    case BURN_SOURCE_CD_IMAGE:
        plan->kind = toImage ? burnmgr::JobKind::ImageFromImage : burnmgr::JobKind::BurnImage;
        (toImage ? plan->sourceImage : plan->image) = name;
        return S_OK;
    case BURN_SOURCE_DATA_FOLDER:
    case BURN_SOURCE_DVD_FOLDER:
        plan->kind = toImage ? burnmgr::JobKind::ImageFromLayout : burnmgr::JobKind::BurnLayout;
        plan->layout = Query<IFileDiscImage>(source->GetILdvdBuildUdfImage2(), IID_IFileDiscImage);
        return plan->layout ? S_OK : BURN_E_NO_SOURCE;
    case BURN_SOURCE_DVD_DISC:
    case BURN_SOURCE_CD_DISC: {
        burnmgr::RecorderInfo recorder;
        if (!FindRecorderByLetter(DriveLetterOf(name), &recorder)) return BURN_E_NOT_A_SOURCE;
        plan->kind = toImage ? burnmgr::JobKind::ImageFromDisc : burnmgr::JobKind::BurnCopy;
        plan->sourceRecorder = recorder.index;
        return S_OK;
    }
    default:
        return BURN_E_NO_SOURCE;
    }
}

HRESULT PlanBurn(_burndiscinfo_tag* info, burnmgr::JobPlan* plan) {
    if (!info || !info->pRecorders || !info->pCallback) return E_INVALIDARG;
    CBurningDeviceMgr* recorders = info->pRecorders;
    if (recorders->IsBurning() || recorders->IsErasing()) return BURN_E_JOB_RUNNING;
    if (recorders->GetActiveIndex() < 0) return BURN_E_NO_RECORDER;
    HRESULT hr = PlanSource(info->pSource, plan, false);
    if (FAILED(hr)) return hr;
    plan->recorder = recorders->GetActiveIndex();
    if (IBurnUIParamSetting* options = info->pOptions) {
        plan->speedKBps = options->GetUserDefinedRecordSpeed();
        plan->testWrite = options->GetWriteTestBeforeRecording() != 0;
        plan->leaveOpen = options->GetMakeDiscAppendable() != 0;
        plan->burnProof = options->GetEnableBurnProof() != 0;
        plan->copies = options->GetCopies();
    }
    return S_OK;
}

}  // namespace

CXBurnFactory::CXBurnFactory()
    : m_bDoNotCheckErase(0), m_nRemainingTimeEraseDVD(0), m_nCurrentBurnIndex(0), m_bOkToUpdateDeviceList(1) {
    m_adwLastDispTime[0] = m_adwLastDispTime[1] = m_adwLastDispTime[2] = 0;
    m_szModule[0] = m_szVersion[0] = 0;
#ifndef BURNMGR_OLDER_LAYOUT
    m_dwLastPercentTick = 0;
#endif
}

HRESULT CXBurnFactory::Burn(_burndiscinfo_tag* info) {
    std::unique_ptr<burnmgr::JobPlan> plan(new burnmgr::JobPlan);
    HRESULT hr = PlanBurn(info, plan.get());
    if (FAILED(hr)) return hr;
    ++m_nCurrentBurnIndex;
    return burnmgr::StartJob(std::move(plan), std::unique_ptr<burnmgr::JobHost>(new Host(info->pCallback, info->pRecorders)));
}

HRESULT CXBurnFactory::BurnEx(_burndiscinfo_tag* info) {
    burnmgr::JobPlan plan;
    HRESULT hr = PlanBurn(info, &plan);
    if (FAILED(hr)) return hr;
    ++m_nCurrentBurnIndex;
    Host host(info->pCallback, info->pRecorders);
    return burnmgr::RunJob(plan, host);
}

HRESULT CXBurnFactory::GenerateDiscImage(int, IBurnDataSource* source, CBurningDeviceMgr* recorders,
                                         const char* imagePath, const char* volumeName, ICallBack* callback, int) {
    if (!imagePath || !*imagePath) return E_INVALIDARG;
    burnmgr::JobPlan plan;
    HRESULT hr = PlanSource(source, &plan, true);
    if (FAILED(hr)) return hr;
    if (plan.layout && volumeName && *volumeName) plan.layout->SetVolumeLabel(volumeName);
    plan.image = imagePath;
    plan.framed = false;
    Host host(callback, recorders);
    return burnmgr::RunJob(plan, host);
}

HRESULT CXBurnFactory::Erase(_erasediscinfo_tag* info) {
    if (!info || !info->pRecorders || !info->pCallback) return E_INVALIDARG;
    CBurningDeviceMgr* recorders = info->pRecorders;
    if (recorders->IsBurning() || recorders->IsErasing()) return BURN_E_JOB_RUNNING;
    if (recorders->GetActiveIndex() < 0) return BURN_E_NO_RECORDER;
    std::unique_ptr<burnmgr::JobPlan> plan(new burnmgr::JobPlan);
    plan->kind = burnmgr::JobKind::Erase;
    plan->recorder = recorders->GetActiveIndex();
    plan->quickErase = info->dwQuick != 0;
    return burnmgr::StartJob(std::move(plan), std::unique_ptr<burnmgr::JobHost>(new Host(info->pCallback, recorders)));
}

BOOL CXBurnFactory::OnCBNotifyFilter(_cbnotify_tag* notify) {
    if (!notify) return FALSE;
    char text[512] = "";
    switch (notify->nCode) {
    case BURN_CODE_MESSAGE:
        burnmgr::DescribeValue(notify->lValue, text, sizeof text);
        if (notify->hStatusText) SetWindowTextA(notify->hStatusText, text);
        return TRUE;
    case BURN_CODE_PERCENT:
        if (notify->hProgressBar) SendMessageA(notify->hProgressBar, PBM_SETPOS, (WPARAM)notify->lValue, 0);
        m_RemainTimeMap.OnPercent((int)notify->lValue);
        if (notify->hRemainingTime && m_RemainTimeMap.GetCount() > 0)
            SetWindowTextA(notify->hRemainingTime, FormatSeconds(m_RemainTimeMap.GetRemainingSeconds()).c_str());
        return TRUE;
    case BURN_CODE_STATUS:
        m_RemainTimeMap.OnStatus((DWORD)notify->lValue);
        if (FAILED(burnmgr::LoadBurnText((UINT)notify->lValue, text, sizeof text))) text[0] = 0;
        if (notify->hStatusText) SetWindowTextA(notify->hStatusText, text);
        return TRUE;
    case BURN_CODE_RESULT:
        if (notify->lValue == BURN_RESULT_SUCCESS || notify->lValue == S_OK) {
            burnmgr::LoadBurnText(BURN_STATUS_DONE, text, sizeof text);
            if (notify->hProgressBar) SendMessageA(notify->hProgressBar, PBM_SETPOS, 100, 0);
        } else {
            burnmgr::DescribeValue(notify->lValue, text, sizeof text);
        }
        if (notify->hStatusText) SetWindowTextA(notify->hStatusText, text);
        m_RemainTimeMap.ForceClearAllRemainingTime();
        if (notify->hRemainingTime) SetWindowTextA(notify->hRemainingTime, FormatSeconds(0).c_str());
        // A failure is told (a cancel the user asked for is not), through the
        // page's message face when it gave one, as its own messages are.
        if (notify->lValue != BURN_RESULT_SUCCESS && notify->lValue != S_OK && notify->lValue != E_ABORT) {
            if (notify->pShowMessage)
                notify->pShowMessage->_ShowMessageStr(text, MB_OK, BURN_MESSAGE_CAPTION, BURN_MESSAGE_STYLE,
                                                      BURN_MESSAGE_OPTION, 0);
            else
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

HRESULT CXBurnFactory::GetRCString(UINT id, char* buffer, int size) { return burnmgr::LoadBurnText(id, buffer, size); }

void CXBurnFactory::InitReg(const char* module, const char* version) {
    lstrcpynA(m_szModule, module ? module : "", sizeof m_szModule);
    lstrcpynA(m_szVersion, version ? version : "", sizeof m_szVersion);
}
