#pragma once
// The copy controls a Replikon window carries: the source and target lists
// with their disc-status texts and trays, the image file, the speeds, the
// copies and the write options.  One object serves the copy page, the
// disc-to-disc window and the image-to-disc window; the window hands it its
// messages (OnMessage, PreTranslate) and its data exchange.

#include "afx/Afx.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuToolTip.h"
#include "DescriptionStatic.h"
#include "ReplikonEngines.h"

#include <dbt.h>

// Private messages of the disc-status texts (drive letter in wParam).
#define WM_REFRESH_SOURCE_STATUS 0x751
#define WM_REFRESH_TARGET_STATUS 0x752
#define WM_REFRESH_BOTH_STATUS   0x753

// Item data of the list entries that open a folder browser.
#define COPY_BROWSE_SOURCE_ITEM 61465
#define COPY_BROWSE_TARGET_ITEM 21057

class CCopyChoices {
public:
    enum Kind { kPage, kDiscToDisc, kImageToDisc };

    CCopyChoices();
    ~CCopyChoices();

    // The window and where the chosen drives are kept (the main window's
    // fields for the page, the window's own for the stand-alone windows).
    void Attach(CDialog* host, Kind kind, int* target, int* source);
    // Skins, lists and tool tips; the last step of the window's
    // OnInitDialog (refresh on, an early device change replayed).
    void Init();
    // TRUE when the message was the copy controls' (result in *result).
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Alt+K, the tool tip; TRUE when the message is used up.
    BOOL PreTranslate(MSG* msg);
    void Exchange(CDataExchange* dx);

    // The copy road of the window (CopyRoad.cpp).
    void OnCopy();
    void RunShrink(COPY_JOB& job, const SHRINK_ANALYSIS& analysis, BOOL folderTarget, ULONGLONG limit);

    void RefillDriveLists();
    void SetSourceMode(BOOL disc, BOOL forced);
    void UpdateSourceSide();
    void UpdateTargetSide();
    void UpdateDirectOption();
    void UpdateWriteOptions(int target);
    void ShowAdvanced(BOOL show);
    void EnableStatusRefresh(BOOL on);
    void RequestStatus(int drive);
    void OnDeviceChange(WPARAM event, const DEV_BROADCAST_HDR* data);
    // The status text of the disc in a drive; FALSE when it cannot be read.
    BOOL GetDiscStatusText(int drive, CString* text);

    int SourceItem() const;  // item data of the source selection; -1 none
    int TargetItem() const;
    BOOL ImageMode() const;
    void FillSpeedsOnce();

    Kind m_kind;
    CDialog* m_pHost;
    int* m_pTarget;
    int* m_pSource;
    BOOL m_bSpeedsFilled;
    BOOL m_bAdvancedShown;
    BOOL m_bFolderSource;
    BOOL m_bRefreshOn;
    BOOL m_bReady;
    BOOL m_bPendingChange;
    WPARAM m_pendingEvent;
    DEV_BROADCAST_VOLUME m_pendingVolume;
    int m_nSavedSource;
    int m_nSavedTarget;
    BOOL m_bForceSelect;
    BOOL m_bRicohArmed;
    int m_nCopies;
    float m_fReadValue;

private:
    CWnd* Item(int id) const;
    CComboBox* Combo(int id) const;
    BOOL Checked(int id) const;
    void Check(int id, BOOL on);
    void Enable(int id, BOOL on);
    void AddSourceFolderItems(BOOL add);
    void AddTargetFolderItems(BOOL add);
    void SourceChanged();
    void TargetChanged();
    void OnSourceSelChange();
    void OnTargetSelChange();
    void OnBrowseImage();
    void OnAdvanced();
    void OnEjectSource();
    void OnEjectTarget();
    // The tray button: opens or closes the tray and waits for a loaded disc.
    void MoveTray(int drive);
    void RequestSourceStatus(int drive);
    void RequestTargetStatus(int drive);
    void RebuildStatus(UINT message, int drive);
    BOOL KnownDrive(int item) const;

    // A skinned button shows its picture alone.
    void Skin(CuButtonEx& button, int id, LPCSTR image, LPCSTR mask, int cx, int cy);

    CuButtonEx m_sourceTray, m_targetTray, m_browse, m_advanced, m_copy;
    HBRUSH m_hSkinBrush;
    // The description box of the stand-alone windows (the page has its own).
    CDescriptionStatic m_description;
    CuToolTip m_toolTip;
};
