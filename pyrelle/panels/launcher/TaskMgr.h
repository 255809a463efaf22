#pragma once
// The launcher's page switcher: shows one task page at a time beside the
// task bar and keeps the bar's selection in step.  Reached only through
// IKTRTaskMgr, made by CreateKTRTaskMgrInstance; the launcher is its one
// client and deletes it through the interface.

#include "TaskBar.h"
#include "afx/Afx.h"

// The interface's virtual operations in slot order: (slot, result, name,
// parameters).  The order is a contract with the callers of the program's
// exported factory; the enum below is checked against it.
#define KTR_TASK_MGR_SLOTS(X)                                                  \
    X(0, BOOL, Initialize, (CWnd * pParent, const RECT* pRect, int n1, int n2)) \
    X(1, void, DestroyPage, ())                                                \
    X(2, BOOL, Reserved2, ())                                                  \
    X(3, BOOL, CreateItems, ())                                                \
    X(4, CuTaskBar*, GetTaskBar, ())                                           \
    X(5, void, SetItemSize, (const int* pWidth, const int* pHeight))           \
    X(6, void, LayoutBar, ())                                                  \
    X(7, void, Reserved7, (int n))                                             \
    X(8, void, Reserved8, (int n))                                             \
    X(9, int, Reserved9, (int n1, int n2, int n3))                             \
    X(10, BOOL, SelectTask, (const unsigned* pId, int n))                      \
    X(11, int, Reserved11, (int n1, int n2, int n3))                           \
    X(12, int, Reserved12, ())                                                 \
    X(13, int, Reserved13, ())                                                 \
    X(14, int, Reserved14, ())                                                 \
    X(15, int, Reserved15, ())                                                 \
    X(16, int, Reserved16, ())                                                 \
    X(17, int, Reserved17, (int n))                                            \
    X(18, int, Reserved18, (int n1, int n2, int n3))                           \
    X(19, void, Shutdown, ())

class IKTRTaskMgr {
public:
#define KTR_DECLARE_SLOT(slot, result, name, params) virtual result name params = 0;
    KTR_TASK_MGR_SLOTS(KTR_DECLARE_SLOT)
#undef KTR_DECLARE_SLOT
    // Slot 20, last: the launcher deletes the switcher by this pointer.
    virtual ~IKTRTaskMgr() {}

    void SetParent(CWnd* pParent) { m_pParent = pParent; }
    // The parent's caption: the launcher's title, " - " and the task's name.
    void UpdateCaption();

    CWnd* m_pParent = nullptr;
    int m_nCurrentTaskId = -1;
    CDialog* m_pCurrentPage = nullptr;  // owned
    RECT m_rcPage = {};                 // parent client coordinates, from its page frame
    RECT m_rcBar = {};                  // parent client coordinates, written by the launcher
    CuTaskBar m_taskBar;
};

namespace ktr_slots {
#define KTR_SLOT_ENUM(slot, result, name, params) name,
enum Slot { KTR_TASK_MGR_SLOTS(KTR_SLOT_ENUM) Destructor };
#undef KTR_SLOT_ENUM
#define KTR_SLOT_CHECK(slot, result, name, params) static_assert(name == slot, #name " sits in its slot");
KTR_TASK_MGR_SLOTS(KTR_SLOT_CHECK)
#undef KTR_SLOT_CHECK
static_assert(Destructor == 20, "the destructor comes last, in slot 20");
}  // namespace ktr_slots

class CTaskMgr : public IKTRTaskMgr {
public:
    CTaskMgr();
    ~CTaskMgr() override;

#define KTR_OVERRIDE_SLOT(slot, result, name, params) result name params override;
    KTR_TASK_MGR_SLOTS(KTR_OVERRIDE_SLOT)
#undef KTR_OVERRIDE_SLOT
};

// The bar position of a task id (0 new project, 1 existing disc, 2 disc
// copy, 255 disc tools); -1 for any other id.
int gfnFindLauncherTask(unsigned id);

// The program's exported factory: a new switcher, or NULL.
__declspec(dllexport) IKTRTaskMgr* CreateKTRTaskMgrInstance();
