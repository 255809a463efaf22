#pragma once
// The host's side of the burn page: its data face (IBurnPageHost), answered
// from the project, and its event receiver, which feeds the burn view's
// status line.  Every call is written to a log that the tests read.

#include <functional>
#include <string>
#include <vector>

#include "HostProjectObject.h"
#include "SlideProject.h"
#include "burnpanel/BurnPage.h"

class CBurnPageHost : public IBurnPageHost, public IBurnPageEventReceiver {
public:
    CBurnPageHost(SlideProject* project, CHostProjectObject* object);

    // Where sizes come from (the burn view's estimate): FALSE when there are
    // none.
    std::function<BOOL(JOB_PROJECT_SIZES*)> getSizes;
    // The status line (receiver slot 0) and the busy state (slot 0).
    std::function<void(const CString&)> onStatus;
    std::function<void(BOOL)> onBusy;

    // The host's settings.
    unsigned refusedRecords = 0;  // bit k: ExchangeRecord of kind k fails
    BOOL refuseUnsaved = FALSE;   // PrepareOutput refuses (reason 4) while the project is not saved
    std::string refusedDrives;    // drive letters whose recorders must not be used
    BOOL failItemCount = FALSE;
    int rebuildRule = 0;

    BOOL IsBusy() const { return m_busy; }
    std::vector<std::string> log;

    // IBurnPageHost
    BOOL STDMETHODCALLTYPE SetBusy(int busy, int reserved) override;
    BOOL STDMETHODCALLTYPE GetWorkPath(CString* path, int reserved) override;
    BOOL STDMETHODCALLTYPE GetSizeValue(int what, void* value, CString* text, int reserved) override;
    BOOL STDMETHODCALLTYPE ExchangeRecord(int kind, CBurnPageRecord* record, BOOL read, int reserved) override;
    BOOL STDMETHODCALLTYPE StoreRecord(int kind, CBurnPageRecord* record, int reserved) override;
    BOOL STDMETHODCALLTYPE GetChangeMark(int* value, int reserved) override;
    BOOL STDMETHODCALLTYPE GetDiscKind(int* kind, int reserved) override;
    BOOL STDMETHODCALLTYPE GetProjectObject(void** project, int reserved) override;
    BOOL STDMETHODCALLTYPE PrepareOutput(int* stop, BOOL recordFlag, int* reason) override;
    int STDMETHODCALLTYPE GetRebuildRule() override;
    BOOL STDMETHODCALLTYPE GetItemCount(int* count) override;
    BOOL STDMETHODCALLTYPE GetExtraValue(int* value) override;
    JOB_ENGINE_RECORD* STDMETHODCALLTYPE GetEngineRecord(JOB_ENGINE_RECORD* record) override;
    BOOL STDMETHODCALLTYPE SetOutputName(CString* name) override;
    BOOL STDMETHODCALLTYPE GetOutputName(CString* name) override;
    BOOL STDMETHODCALLTYPE IsDriveRefused(DWORD drive) override;
    BOOL STDMETHODCALLTYPE GetSizes(ULONGLONG* disc, ULONGLONG* work, ULONGLONG* image, ULONGLONG* folder,
                                    CString* discText, CString* workText, CString* imageText,
                                    CString* folderText) override;

    // IBurnPageEventReceiver
    BOOL STDMETHODCALLTYPE OnBurnEvent(int a, int b, int c, CRecordSettings* settings, int reserved1,
                                       int reserved2) override;

private:
    void Log(const char* format, ...);
    BOOL ReadRecord(int kind, CBurnPageRecord* record);
    BOOL WriteRecord(int kind, const CBurnPageRecord* record);

    SlideProject* m_project;
    CHostProjectObject* m_object;
    BOOL m_busy = FALSE;
};
