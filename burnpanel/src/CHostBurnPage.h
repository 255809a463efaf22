#pragma once
// The burn page: a skinned child page of the host's window that shows the
// outputs of the project (disc, DVD folder, image file), the disc's name and
// copies, and the disc-space meter.  One per process; the host reaches it
// through IBurnPageInstance, the engine through IBurnEngineSink.

#include <memory>

#include "CSpaceMeter.h"
#include "GdiPlusTool.h"
#include "GuiCore/GuiCore.h"
#include "burnpanel/BurnPage.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuStaticEx.h"

class CHostBurnPage : public CuDialog, public IBurnPageInstance, public IBurnEngineSink, private ISpaceMeterView {
public:
    // Page states.
    enum { kIdle = 0, kBuild1 = 1, kBuild2 = 2, kBuild3 = 3, kWriting = 4, kErasing = 5, kStarting = 6 };
    // The size slots.
    enum { kSizeWork = 0, kSizeHardDisk, kSizeFolder, kSizeImage, kSizeDisc, kSizeCapacity, kSizeSlots };

    CHostBurnPage(CWnd* pParent, IBurnPageHost* pHost, IBurnPageEventReceiver* pReceiver);
    ~CHostBurnPage() override;

    // The page's window as a child of pParent; FALSE (no window) when the
    // template is missing or the host refuses a record.
    BOOL CreatePage(CWnd* pParent);

    // IBurnPageInstance
    BOOL STDMETHODCALLTYPE Refresh() override;
    BOOL STDMETHODCALLTYPE CanLeave() override;
    BOOL STDMETHODCALLTYPE IsIdle() override;
    void STDMETHODCALLTYPE SetLayout(const RECT* place) override;
    void STDMETHODCALLTYPE SetPageType(int what, int value) override;
    void STDMETHODCALLTYPE LoadFromProject() override;
    int STDMETHODCALLTYPE Shutdown() override;
    BOOL STDMETHODCALLTYPE SaveToProject() override;
    BOOL STDMETHODCALLTYPE SaveIfIdle() override;
    void STDMETHODCALLTYPE ReloadSettings() override;

    // IBurnEngineSink
    BOOL STDMETHODCALLTYPE Ready() override;
    BOOL STDMETHODCALLTYPE OnEngineEvent(int a, int b, int c) override;

    int GetState() const { return m_nState; }
    CSpaceMeter* GetMeter() { return m_pMeter.get(); }
    const ULONGLONG& SizeBytes(int slot) const { return m_sizes[slot].bytes; }
    const CString& SizeText(int slot) const { return m_sizes[slot].text; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    struct SizeSlot {
        ULONGLONG bytes = 0;
        CString text = "0 MB";
    };

    // ISpaceMeterView over the meter's statics.
    BOOL IsReady() override;
    void SetText(UINT id, LPCTSTR text) override;
    void Show(UINT id, BOOL show) override;
    void SetColor(UINT id, COLORREF color) override;
    CuStaticEx* MeterStatic(UINT id);

    BOOL ReadRecords();
    void ShowOutputs();
    void ReadOutputs();
    void MakeMeter();
    // Sizes from the host into the size slots and the meter's items.
    void ReadSizes();
    void ComputeHardDiskTotal();
    // The free space of the drive of path into its meter group.
    void MeasureFreeSpace(LPCTSTR path);
    void MeasureAllFreeSpace();
    void MakeDefaultName();
    void EnableControls();
    void DrawPattern(HDC dc);

    // The five settings records.
    CEngineOptionSet m_engineOptions;
    COutputSettings m_output;
    CRecordSettings m_recording;
    CDiscSettings m_disc;
    CProjectSettings m_project;

    IBurnPageHost* m_pHost;
    std::unique_ptr<CSpaceMeter> m_pMeter;
    BOOL m_bAlive;
    BOOL m_bInitFailed;
    WORD m_nRecorders;
    BOOL m_bCustomName;
    BOOL m_bRefreshedOnce;
    IBurnPageEventReceiver* m_pReceiver;
    int m_nState;
    BOOL m_bHostEnabled;
    SizeSlot m_sizes[kSizeSlots];
    IGDIPlusDrawAlphaBitmap* m_pDrawer;

    CString m_strWorkPath;
    // SkinCtl's controls, made when the window is (SkinCtl is loaded at its
    // first call, so its classes are held by pointer, never by value).
    std::unique_ptr<CuStaticEx> m_meterStatics[CSpaceMeter::kRows * CSpaceMeter::kColumns];
    std::unique_ptr<CuStaticEx> m_discStatus;
    std::unique_ptr<CuButtonEx> m_burnButton;
    std::unique_ptr<CuButtonEx> m_detailButton;
    Cu3In1Ctrl m_copies;
};
