#pragma once
// The base of the device and disc information dialogs: the drive shown, an
// optional device object, a check list made in place of a placeholder, and
// two layouts (collapsed and expanded) switched by the expand button.

#include "afx/Afx.h"

#include <utility>
#include <vector>

struct IUnknown;

class CXInfoDialog : public CDialog {
public:
    CXInfoDialog(UINT nIDTemplate, CWnd* pParent);
    ~CXInfoDialog() override;

    // Keeps a reference to the object (NULL for none), releasing the old one.
    void SetDeviceObject(IUnknown* pDevice);
    // Fills the dialog for one drive; an HRESULT.
    virtual HRESULT UpdateInfo(int drive, int reserved1, int reserved2) = 0;

    int m_nDrive;  // 0 = none
    int m_nMode;   // 0 information, 1 choose the current recorder, 2 information with every drive

    BOOL IsExpanded() const { return m_bExpanded; }
    // Text rows of a check list and their check marks ("1" checked, "0" not),
    // for tests and for the layout: "CD-R=1".
    static std::vector<std::pair<CString, int>> ListRows(const CCheckListBox& list);

protected:
    // One movable element of a layout: a control id (0 = the window) and
    // its rectangle (screen rectangle for the window, client coordinates for
    // controls).
    typedef std::vector<std::pair<UINT, CRect>> Layout;

    CRect ControlRect(UINT nID) const;
    // Makes the read-only check list in place of the destroyed placeholder.
    BOOL CreateCheckList(CCheckListBox& list, UINT nID, const CRect& rc, BOOL noSelection);
    // Widest row plus one average character and the scroll arrow's height.
    void FitListExtent(CCheckListBox& list);
    // Adds a disabled row; its index.
    static int AddRow(CCheckListBox& list, const CString& text, BOOL checked, DWORD_PTR data = 0);
    static CString ResString(UINT nID);
    void ApplyLayout();
    void ToggleLayout();

    IUnknown* m_pDevice;
    BOOL m_bExpanded;
    Layout m_layouts[2];  // [0] collapsed, [1] expanded
    std::vector<UINT> m_hiddenByLayout;  // controls the cut window hides
};
