// The host's answers to the burn page.

#include "CBurnPageHost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "SizeText.h"

// Answers the burn page's questions from a slide project and writes the page's settings back into
// it. Each request is first logged, then its arguments are checked, then the project is read or
// changed; FALSE or null means refused. Settings travel as records whose kind number selects the
// concrete class, and both write paths end in WriteRecord. Sizes come from the getSizes callback,
// without which size requests fail. Public switches such as refusedRecords, refuseUnsaved and
// failItemCount make chosen requests fail.
CBurnPageHost::CBurnPageHost(SlideProject* project, CHostProjectObject* object)
    : m_project(project), m_object(object) {}

// Formats into a fixed buffer, so an entry longer than 255 characters is cut, and appends it to
// the log in call order.
void CBurnPageHost::Log(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    log.push_back(line);
}

BOOL CBurnPageHost::SetBusy(int busy, int) {
    Log("SetBusy %d", busy);
    m_busy = busy != 0;
    // The callback is optional, and the new state is stored before it runs.
    if (onBusy) onBusy(m_busy);
    return TRUE;
}

// An empty work folder counts as failure, although the path has then already been overwritten.
BOOL CBurnPageHost::GetWorkPath(CString* path, int) {
    Log("GetWorkPath");
    if (!path) return FALSE;
    *path = m_project->WorkFolder().c_str();
    return !path->IsEmpty();
}

// The type behind value depends on what: 3 writes a ULONGLONG, the disc size, and 4 writes an int,
// the number of shows. The caller must pass storage of that type. The text is optional.
BOOL CBurnPageHost::GetSizeValue(int what, void* value, CString* text, int) {
    Log("GetSizeValue %d", what);
    if (!value) return FALSE;
    if (what == 3) {
        JOB_PROJECT_SIZES sizes = {};
        if (!getSizes || !getSizes(&sizes)) return FALSE;
        *(ULONGLONG*)value = sizes.disc;
        if (text) *text = MegabytesText(sizes.disc);
        return TRUE;
    }
    if (what == 4) {
        *(int*)value = (int)m_project->Shows().size();
        if (text) text->Format("%d", *(int*)value);
        return TRUE;
    }
    return FALSE;
}

// The casts rely on kind alone, so the record must really be of the class that belongs to it.
// Callers check it for null.
BOOL CBurnPageHost::ReadRecord(int kind, CBurnPageRecord* record) {
    const SlideBurnSettings& b = m_project->BurnSettings();
    switch (kind) {
    case BURNREC_ENGINE_OPTIONS: {
        // Copies 11 values starting at dwUnderrun, so these fields must stay adjacent and in the
        // order of the project's array. The recording (6) and output (4) records are copied in the
        // same way, and WriteRecord mirrors each of them.
        DWORD* v = &static_cast<CEngineOptionSet*>(record)->dwUnderrun;
        std::copy(b.engine, b.engine + 11, v);
        return TRUE;
    }
    case BURNREC_RECORDING: {
        CRecordSettings* r = static_cast<CRecordSettings*>(record);
        std::copy(b.recording, b.recording + 6, &r->dwFlagA);
        r->strExtraText1 = b.text1.c_str();
        r->strExtraText2 = b.text2.c_str();
        return TRUE;
    }
    case BURNREC_OUTPUT: {
        COutputSettings* r = static_cast<COutputSettings*>(record);
        std::copy(b.output, b.output + 4, &r->dwDetailView);
        r->strFolder = b.folder.c_str();
        r->strImage = b.image.c_str();
        return TRUE;
    }
    case BURNREC_DISC: {
        CDiscSettings* r = static_cast<CDiscSettings*>(record);
        // The record holds 16-bit numbers, so only the low 16 bits of the recorder and the speed
        // get through.
        r->wRecorder = (WORD)b.recorder;
        r->wSpeed = (WORD)b.speed;
        r->dwCopies = b.copies;
        r->strName = b.discName.c_str();
        return TRUE;
    }
    case BURNREC_PROJECT: {
        CProjectSettings* r = static_cast<CProjectSettings*>(record);
        r->strText = b.projectText.c_str();
        std::copy(b.project, b.project + 10, r->dwValues);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CBurnPageHost::WriteRecord(int kind, const CBurnPageRecord* record) {
    // Works on a copy of all the settings and replaces just the part this record carries. The rest
    // is stored back as it was, and an unknown kind returns before the project is touched.
    SlideBurnSettings b = m_project->BurnSettings();
    switch (kind) {
    case BURNREC_ENGINE_OPTIONS: {
        const DWORD* v = &static_cast<const CEngineOptionSet*>(record)->dwUnderrun;
        std::copy(v, v + 11, b.engine);
        break;
    }
    case BURNREC_RECORDING: {
        const CRecordSettings* r = static_cast<const CRecordSettings*>(record);
        std::copy(&r->dwFlagA, &r->dwFlagA + 6, b.recording);
        b.text1 = (LPCTSTR)r->strExtraText1;
        b.text2 = (LPCTSTR)r->strExtraText2;
        break;
    }
    case BURNREC_OUTPUT: {
        const COutputSettings* r = static_cast<const COutputSettings*>(record);
        std::copy(&r->dwDetailView, &r->dwDetailView + 4, b.output);
        b.folder = (LPCTSTR)r->strFolder;
        b.image = (LPCTSTR)r->strImage;
        break;
    }
    case BURNREC_DISC: {
        const CDiscSettings* r = static_cast<const CDiscSettings*>(record);
        b.recorder = r->wRecorder;
        b.speed = r->wSpeed;
        b.copies = r->dwCopies;
        b.discName = (LPCTSTR)r->strName;
        break;
    }
    case BURNREC_PROJECT: {
        const CProjectSettings* r = static_cast<const CProjectSettings*>(record);
        b.projectText = (LPCTSTR)r->strText;
        std::copy(r->dwValues, r->dwValues + 10, b.project);
        break;
    }
    default:
        return FALSE;
    }
    return m_project->SetBurnSettings(b);
}

// Goes both ways: read fills the record from the project, otherwise the record is stored in the
// project.
BOOL CBurnPageHost::ExchangeRecord(int kind, CBurnPageRecord* record, BOOL read, int) {
    Log("ExchangeRecord %d %d", kind, read ? 1 : 0);
    // Bit n of refusedRecords refuses kind n; a mask of 8 refuses only kind 3. The range check
    // stands before the shift, so kind is between 0 and 4 when it is used as a shift count.
    if (!record || kind < 0 || kind > 4 || (refusedRecords & (1u << kind))) return FALSE;
    return read ? ReadRecord(kind, record) : WriteRecord(kind, record);
}

// Does the same as ExchangeRecord without read, but leaves its own entry in the log.
BOOL CBurnPageHost::StoreRecord(int kind, CBurnPageRecord* record, int) {
    Log("StoreRecord %d", kind);
    if (!record || kind < 0 || kind > 4 || (refusedRecords & (1u << kind))) return FALSE;
    return WriteRecord(kind, record);
}

BOOL CBurnPageHost::GetChangeMark(int* value, int) {
    Log("GetChangeMark");
    if (!value) return FALSE;
    *value = m_project->ChangeMark();
    return TRUE;
}

BOOL CBurnPageHost::GetDiscKind(int* kind, int) {
    Log("GetDiscKind");
    if (!kind) return FALSE;
    *kind = m_project->Kind();
    return TRUE;
}

// The pointer is cast to the interface before it becomes void*, because a base class may lie at
// another address than the whole object. The receiver must cast it back to that same interface.
BOOL CBurnPageHost::GetProjectObject(void** project, int) {
    Log("GetProjectObject");
    if (!project) return FALSE;
    *project = static_cast<IafServiceObject*>(m_object);
    return TRUE;
}

BOOL CBurnPageHost::PrepareOutput(int* stop, BOOL recordFlag, int* reason) {
    Log("PrepareOutput %d", recordFlag ? 1 : 0);
    // Cleared on every path, whereas reason is written only on refusal.
    if (stop) *stop = 0;
    // A project counts as unsaved when it has changes or has never had a path.
    if (refuseUnsaved && (m_project->IsModified() || m_project->Path().empty())) {
        if (reason) *reason = BURNPAGE_REFUSED_SAVE;
        return FALSE;
    }
    return TRUE;
}

int CBurnPageHost::GetRebuildRule() {
    Log("GetRebuildRule");
    return rebuildRule;
}

BOOL CBurnPageHost::GetItemCount(int* count) {
    Log("GetItemCount");
    if (!count || failItemCount) return FALSE;
    *count = (int)m_project->Shows().size();
    return TRUE;
}

BOOL CBurnPageHost::GetExtraValue(int* value) {
    Log("GetExtraValue");
    if (!value) return FALSE;
    *value = 0;
    return TRUE;
}

// Resets the caller's record to its defaults, fills in only the TV system and returns the same
// pointer.
JOB_ENGINE_RECORD* CBurnPageHost::GetEngineRecord(JOB_ENGINE_RECORD* record) {
    Log("GetEngineRecord");
    if (!record) return nullptr;
    *record = JOB_ENGINE_RECORD();
    record->dwTvSystem = (DWORD)m_project->Tv();
    return record;
}

BOOL CBurnPageHost::SetOutputName(CString* name) {
    Log("SetOutputName");
    return name && m_project->SetName((LPCTSTR)*name);
}

BOOL CBurnPageHost::GetOutputName(CString* name) {
    Log("GetOutputName");
    if (!name) return FALSE;
    *name = m_project->Name().c_str();
    return TRUE;
}

BOOL CBurnPageHost::IsDriveRefused(DWORD drive) {
    // The low byte of drive is the letter; a zero byte is logged as a question mark and never
    // refused.
    const char letter = (char)(drive & 0xFF);
    Log("IsDriveRefused %c", letter ? letter : '?');
    // Setting bit 0x20 makes both letters lower case, so 'E' (0x45) and 'e' (0x65) match.
    for (char c : refusedDrives)
        if (letter && (c | 0x20) == (letter | 0x20)) return TRUE;
    return FALSE;
}

// Each output may be null. All numbers and texts come from one getSizes call, so they agree, and
// on failure none is written.
BOOL CBurnPageHost::GetSizes(ULONGLONG* disc, ULONGLONG* work, ULONGLONG* image, ULONGLONG* folder,
                             CString* discText, CString* workText, CString* imageText, CString* folderText) {
    Log("GetSizes");
    JOB_PROJECT_SIZES sizes = {};
    if (!getSizes || !getSizes(&sizes)) return FALSE;
    if (disc) *disc = sizes.disc;
    if (work) *work = sizes.work;
    if (image) *image = sizes.image;
    if (folder) *folder = sizes.folder;
    if (discText) *discText = MegabytesText(sizes.disc);
    if (workText) *workText = MegabytesText(sizes.work);
    if (imageText) *imageText = MegabytesText(sizes.image);
    if (folderText) *folderText = MegabytesText(sizes.folder);
    return TRUE;
}

// Passes the three event numbers on as a status line; the other arguments are ignored.
BOOL CBurnPageHost::OnBurnEvent(int a, int b, int c, CRecordSettings*, int, int) {
    Log("OnBurnEvent %d %d %d", a, b, c);
    CString status;
    status.Format("Disc engine: event %d (%d, %d)", a, b, c);
    if (onStatus) onStatus(status);
    return TRUE;
}
