#pragma once
// The main window of Pyrelle (window class "Talix Ignita0150", which a
// second start looks for).  From top to bottom it carries the tool panel,
// the view with the current project page, the ruler bar with the capacity
// meter and the status bar (menu prompts, recorder, project size or audio
// length, project name).  It owns the modeless burn progress dialog, keeps
// the source browser, answers recorders plugged in or removed, rewrites the
// Help and File menus as they open and shows the task-done prompt.
//
// The parts are reachable process-wide through the static accessors below
// (NULL while the part does not exist).

#include "afx/Afx.h"
#include "RulerBar.h"
#include "ToolPanel.h"

class CBurnProgressDlg;
class CKVSView;

// Posted by the project pages: wParam the family (1 data, 2 MP3, 3 audio),
// lParam the project's size (MB for families 1 and 2, KB for family 3).
#define WM_KVS_PROJECT_SIZE (WM_USER + 0x108)
// Posted when a job has ended: the task-done prompt.
#define WM_KVS_TASK_DONE (WM_USER + 0x10B)

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Places the window as the UI settings say: nCmdShow 0 keeps it hidden,
    // minimise and maximise are kept, any other show command takes the
    // saved one (maximised or normal).  The tool panel docks at the top;
    // the three bars take their saved visibility (all shown the first time
    // a UI version other than the current one is read).
    void RestoreWindowLayout(int nCmdShow);
    // The project's name (by family and disc kind) in the status bar's
    // name pane and, after the application's name, in the caption.
    void UpdateFrameTitle();
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Forwarded to the active view's data page.
    void ReleaseDiscLayout();
    void StartNewDiscLayout();
    // Makes the source browser on first demand; TRUE when it exists.
    BOOL CreateSourceBrowser();

    int GetProjectSize() const { return m_nProjectSize; }

    // The process-wide parts.
    static CMainFrame* GetMainFrame();
    static CStatusBar* GetStatusBar();
    // The recorder's name in status-bar pane 1 at once (the pane's update
    // shows the current recorder at idle time).
    static void ShowRecorderName(int letter);
    static CToolPanel* GetToolPanel();
    static CRulerBar* GetRulerBar();
    static CBurnProgressDlg* GetBurnProgressDlg();
    // Destroys and deletes the burn progress dialog when one is left (the
    // frame's end, and the program's exit).
    static void DestroyBurnProgressDlg();
    static CDialog* GetSourceBrowser();
    static CKVSView* GetLastActiveView();
    static void SetLastActiveView(CKVSView* pView);

    // The size pane's text: for family 3 the audio length of nSize KB as
    // hours:minutes:seconds:frames (75 frames a second, 2352 bytes a
    // frame), else nSize MB.
    static CString FormatProjectSize(int nFamily, int nSize);
    // The string id of the project's name.
    static UINT ProjectNameId(int nFamily, int nDiscKind);
    // TRUE for a device notice that means a recorder came or went (a volume
    // arrived or was removed); disc insertions and removals are not.
    static BOOL IsRecorderChange(UINT nEventType, DWORD_PTR dwData);
    // Menu rewriting on WM_INITMENU: the About item of the Help menu takes
    // the product's name; with a preset start the File menu loses its
    // new-project items (and a grayed item left first).
    static void RewriteHelpMenu(HMENU hMenu, HINSTANCE hInstance);
    static void PruneFileMenu(HMENU hMenu);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnDestroy();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnToggleRulerBar();
    afx_msg void OnUpdateRulerBar(CCmdUI* pCmdUI);
    afx_msg void OnToggleStatusBar();
    afx_msg void OnUpdateStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnToggleToolPanel();
    afx_msg void OnUpdateToolPanel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateHelpIndex(CCmdUI* pCmdUI);
    afx_msg void OnCompanionCommand(UINT nID);
    afx_msg void OnUpdatePaneSize(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaneRecorder(CCmdUI* pCmdUI);
    afx_msg LRESULT OnProjectSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTaskDone(WPARAM wParam, LPARAM lParam);
    void ToggleBar(CControlBar& bar);

    CStatusBar m_wndStatusBar;
    CToolPanel m_wndToolPanel;
    CRulerBar m_wndRulerBar;
    int m_nProjectSize;
    // A close asked while a modal window of the program disabled the frame.
    BOOL m_bCloseWhenEnabled;

    DECLARE_MESSAGE_MAP()
};
