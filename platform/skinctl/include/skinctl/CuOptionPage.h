#pragma once
// The kit's option page: a child dialog made from a template of a given
// resource library, laid out in its parent's page area, shown and hidden as
// it becomes active, keys passed on to its controls.  Pages of the task
// framework derive from it.

#include "afx/CDialog.h"

class CuOptionPage : public CDialog {
    DECLARE_DYNAMIC(CuOptionPage)
public:
    CuOptionPage();
    explicit CuOptionPage(CWnd* pParent);
    ~CuOptionPage() override;

    // Makes the page's window, a child of the parent fnInit was given (or of
    // pParent when not null), from the template; nFlag 1 shows it at once.
    // FALSE when the page was not initialised or the template is missing.
    virtual BOOL fnCreate(CWnd* pParent, const RECT* pRect, int nFlag);
    virtual BOOL fnCreate(int nFlag);
    // Remembers what fnCreate needs: the resource library and template,
    // the caller's data, the parent, a flag and the scale factors of the
    // margins the page keeps around its controls.
    virtual BOOL fnInit(HINSTANCE hResource, UINT nIDTemplate, LPCVOID pData, CWnd* pParent, int nFlag,
                        double dScaleX, double dScaleY);
    virtual void fnUnInit();
    virtual BOOL OnApply();
    virtual void OnReset();
    // Shown and enabled, hidden: 1.
    virtual int OnSetActive(int nCommand, void* pData);
    virtual int OnKillActive(void* pData);
    // Sizes the page to its parent's page area.
    virtual int fnRecalcLayout(int nFlag);
    virtual void fnResetAllControls();
    virtual void fnUpdateControls();
    virtual void fnIdleUpdateUI();
    virtual BOOL fnToolTipNeedText(NMHDR* pNMHDR);

    // Lays the page out again from another template of its resource
    // library: each control takes the position and size it has there.
    BOOL fnRelayoutByRc(HINSTANCE hResource, UINT nIDTemplate, double dScaleX, double dScaleY);
    // The screen's width and height (either pointer may be null); the
    // width is returned.
    static int fnGetScreenResolution(int* pWidth, int* pHeight);
    // The size fnGetScreenResolution gives from now on (0, 0: the
    // screen's again); tests lay pages out for other screens with it.
    static void fnOverrideScreenResolution(int cx, int cy);
    // The kit's page background over the whole client area: the page
    // colour with the skin's accent line along the top.
    void fnPaintBackground(CDC* pDC);

    HINSTANCE fnGetResource() const { return m_hResource; }
    UINT fnGetTemplateID() const { return m_nTemplate; }
    BOOL fnIsInitialised() const { return m_bInitialised; }
    BOOL fnIsActive() const { return m_bActive; }
    CWnd* fnGetParent() const { return m_pPageParent; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    // A page does not end like a dialog: Enter and ESC stay with it.
    void OnOK() override {}
    void OnCancel() override {}

    HINSTANCE m_hResource;
    UINT m_nTemplate;
    LPCVOID m_pInitData;
    CWnd* m_pPageParent;
    int m_nInitFlag;
    double m_dScaleX;
    double m_dScaleY;
    BOOL m_bInitialised;
    BOOL m_bActive;

    DECLARE_MESSAGE_MAP()
};
