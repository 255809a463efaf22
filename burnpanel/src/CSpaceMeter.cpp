// The disc-space meter.

#include "CSpaceMeter.h"

#include "BurnPanelResIds.h"
#include "SpaceText.h"

namespace {

// Keeps the space needed and available per drive and draws it into a fixed grid of five rows.
// Items lie in groups, one per drive in drive order; AddItem, RemoveItem and MoveItem keep an id
// in a single group and drop a group that becomes empty. Sizes and free space are set separately,
// and nothing reaches the view until Draw is called. Draw gives the hard disks the upper rows and
// puts the disc's group below them, wherever its drive sorts.
const UINT kRowControls[CSpaceMeter::kRows][CSpaceMeter::kColumns] = {
    {IDC_METER_CAPTION0, IDC_METER_DRIVE0, IDC_METER_REQUIRED0, IDC_METER_SEPARATOR0, IDC_METER_AVAILABLE0},
    {IDC_METER_CAPTION1, IDC_METER_DRIVE1, IDC_METER_REQUIRED1, IDC_METER_SEPARATOR1, IDC_METER_AVAILABLE1},
    {IDC_METER_CAPTION2, IDC_METER_DRIVE2, IDC_METER_REQUIRED2, IDC_METER_SEPARATOR2, IDC_METER_AVAILABLE2},
    {IDC_METER_CAPTION3, IDC_METER_DRIVE3, IDC_METER_REQUIRED3, IDC_METER_SEPARATOR3, IDC_METER_AVAILABLE3},
    {IDC_METER_CAPTION4, IDC_METER_DRIVE4, IDC_METER_REQUIRED4, IDC_METER_SEPARATOR4, IDC_METER_AVAILABLE4},
};

const COLORREF kShort = RGB(255, 0, 0);
const COLORREF kEnough = RGB(0, 0, 0);

// An empty string in the resources counts as missing too, so a caption is not left blank.
CString LoadCaption(HINSTANCE hResource, UINT id, LPCTSTR fallback) {
    CString text;
    if (!hResource || !text.LoadString(hResource, id) || text.IsEmpty()) text = fallback;
    return text;
}

CString Parenthesised(const CString& text) {
    CString out;
    out.Format("(%s)", (LPCTSTR)text);
    return out;
}

}  // namespace

UINT CSpaceMeter::RowControl(int row, int column) { return kRowControls[row][column]; }

CSpaceMeter::CSpaceMeter(HINSTANCE hResource, ISpaceMeterView* view)
    : m_hResource(hResource), m_view(view),
      m_strHardDisk(LoadCaption(hResource, IDS_METER_HARD_DISK, "Required/Available hard disk space:")),
      m_strDisc(LoadCaption(hResource, IDS_METER_DISC, "Required/Available disc space:")) {}

CString CSpaceMeter::SizeText(ULONGLONG bytes) const { return SpaceSizeText(m_hResource, bytes); }

// The pointer may go stale once an item is added or removed, as RemoveItem can erase the group.
CSpaceGroup* CSpaceMeter::FindGroup(LPCTSTR drive) {
    for (CSpaceGroup& group : m_groups)
        if (group.strDrive.CompareNoCase(drive) == 0) return &group;
    return nullptr;
}

CSpaceGroup* CSpaceMeter::FindItemGroup(int id) {
    for (CSpaceGroup& group : m_groups)
        for (const CSpaceItem& item : group.items)
            if (item.nId == id) return &group;
    return nullptr;
}

// Adds the item or replaces the one with the same id, and returns the group it now lies in.
CSpaceGroup* CSpaceMeter::AddItem(int id, LPCTSTR path, ULONGLONG bytes, LPCTSTR text, int discClass,
                                  BOOL visible) {
    CSpaceItem item;
    item.nId = id;
    item.qwRequired = bytes;
    item.strRequired = text ? text : "";
    item.qwNormalised = SpaceNormalised(bytes);
    item.strNormalised = SizeText(item.qwNormalised);
    item.strDrive = SpaceDriveOfPath(path);
    item.bVisible = visible;
    // Must run before FindGroup: taking out the old item may erase its group, and a pointer found
    // earlier would then dangle.
    RemoveItem(id);
    CSpaceGroup* group = FindGroup(item.strDrive);
    if (!group) {
        // Finds the first drive that sorts after the new one: D: added to C: and E: goes in before
        // E:.
        auto at = m_groups.begin();
        while (at != m_groups.end() && at->strDrive.CompareNoCase(item.strDrive) <= 0) ++at;
        // A fresh group has 0 available until SetAvailable is called. The disc class is taken only
        // here; a group that exists keeps its own.
        CSpaceGroup fresh;
        fresh.strDrive = item.strDrive;
        fresh.nDiscClass = discClass;
        group = &*m_groups.insert(at, fresh);
    }
    group->items.push_back(item);
    // A group stays the disc's while it holds the disc item, whatever joins
    // it later.
    if (id == SPACE_ITEM_DISC) group->bDisc = TRUE;
    return group;
}

BOOL CSpaceMeter::RemoveItem(int id) {
    for (auto group = m_groups.begin(); group != m_groups.end(); ++group) {
        for (auto item = group->items.begin(); item != group->items.end(); ++item) {
            if (item->nId != id) continue;
            // The erasures end the use of both iterators, which is why the method returns straight
            // away.
            group->items.erase(item);
            if (id == SPACE_ITEM_DISC) group->bDisc = FALSE;
            if (group->items.empty()) m_groups.erase(group);
            return TRUE;
        }
    }
    return FALSE;
}

// Keeps the item's size and visibility and the old group's disc class, but not the free space: on
// a new drive the caller has to measure it again.
CSpaceGroup* CSpaceMeter::MoveItem(int id, LPCTSTR path) {
    CSpaceGroup* group = FindItemGroup(id);
    if (!group) return nullptr;
    CSpaceItem item;
    for (const CSpaceItem& held : group->items)
        if (held.nId == id) item = held;
    return AddItem(id, path, item.qwRequired, item.strRequired, group->nDiscClass, item.bVisible);
}

void CSpaceMeter::SetItemSize(int id, ULONGLONG bytes, LPCTSTR text) {
    for (CSpaceGroup& group : m_groups)
        for (CSpaceItem& item : group.items)
            if (item.nId == id) {
                item.qwRequired = bytes;
                item.strRequired = text ? text : "";
                item.qwNormalised = SpaceNormalised(bytes);
                item.strNormalised = SizeText(item.qwNormalised);
            }
}

// A drive without a group is ignored, so items must be added before their space is set.
void CSpaceMeter::SetAvailable(LPCTSTR drive, ULONGLONG bytes, LPCTSTR text) {
    CSpaceGroup* group = FindGroup(drive);
    if (!group) return;
    group->qwAvailable = bytes;
    group->strAvailable = text ? text : "";
    group->qwNormAvailable = SpaceNormalised(bytes);
    group->strNormAvailable = SizeText(group->qwNormAvailable);
}

void CSpaceMeter::SetDiscClass(LPCTSTR drive, int discClass) {
    if (CSpaceGroup* group = FindGroup(drive)) group->nDiscClass = discClass;
}

void CSpaceMeter::Expand(BOOL expand) {
    for (CSpaceGroup& group : m_groups) {
        group.bVisible = expand;
        for (CSpaceItem& item : group.items) item.bVisible = expand;
    }
}

// Finds the first hard disk in drive order that lacks space; the disc's group is left out. A null
// drive pointer asks for the yes or no alone.
BOOL CSpaceMeter::FirstShortGroup(CString* drive) const {
    for (const CSpaceGroup& group : m_groups) {
        if (group.bDisc || !group.IsShort()) continue;
        if (drive) *drive = group.strDrive;
        return TRUE;
    }
    return FALSE;
}

void CSpaceMeter::ShowRow(int row, BOOL show, int firstColumn) {
    // Rows outside the grid are refused, as RowControl indexes its table unchecked.
    if (row < 0 || row >= kRows) return;
    for (int column = firstColumn; column < kColumns; ++column) m_view->Show(RowControl(row, column), show);
}

void CSpaceMeter::ColorRow(int row, COLORREF color, int firstColumn) {
    for (int column = firstColumn; column < kColumns; ++column) m_view->SetColor(RowControl(row, column), color);
}

void CSpaceMeter::Draw() {
    if (!m_view || !m_view->IsReady()) return;
    const int groups = (int)m_groups.size();
    const CSpaceGroup* disc = nullptr;
    auto next = m_groups.begin();
    int row = 0;
    for (; row < kRows && row < groups; ++row) {
        // Skipping the disc leaves one group fewer than rows: with C:, D: as the disc and E:, rows
        // 0 and 1 show C: and E:, and row 2 finds no group and is hidden until the disc fills it
        // below.
        if (next != m_groups.end() && next->bDisc) {
            disc = &*next;  // the disc takes no hard-disk row
            ++next;
        }
        if (next == m_groups.end()) {
            ShowRow(row, FALSE);
            continue;
        }
        const CSpaceGroup& group = *next++;
        if (!group.bVisible) {
            ShowRow(row, FALSE);
            continue;
        }
        CString drive;
        drive.Format("(%s)", (LPCTSTR)group.strDrive);
        m_view->SetText(RowControl(row, kCaption), "");
        m_view->SetText(RowControl(row, kDrive), drive);
        m_view->SetText(RowControl(row, kRequired), SizeText(group.Required()));
        m_view->SetText(RowControl(row, kAvailable), group.strAvailable);
        // Colouring starts at the drive column, so the caption keeps its colour when space is
        // short.
        ColorRow(row, group.IsShort() ? kShort : kEnough, kDrive);
        ShowRow(row, TRUE);
    }
    for (; row < kRows; ++row) ShowRow(row, FALSE);
    // With more groups than rows the loop may stop right before the disc, which is still noted
    // here.
    if (next != m_groups.end() && next->bDisc) disc = &*next;
    // Written after the rows, each of which blanked its own caption, so the text stands once at
    // the top. If the disc is the sole group, its caption replaces this one in row 0.
    m_view->SetText(RowControl(0, kCaption), m_strHardDisk);
    if (!disc) return;

    // The disc takes the last of the groups' rows: three groups put it in row 2 and its normalised
    // sizes in row 3. A row past the grid is left out.
    const int discRow = groups - 1;
    const COLORREF color = disc->IsShort() ? kShort : kEnough;
    if (discRow < kRows) {
        CString drive;
        drive.Format("(%s)", (LPCTSTR)disc->strDrive);
        m_view->SetText(RowControl(discRow, kCaption), m_strDisc);
        m_view->SetText(RowControl(discRow, kDrive), drive);
        m_view->SetText(RowControl(discRow, kRequired), SizeText(disc->Required()));
        m_view->SetText(RowControl(discRow, kAvailable), disc->strAvailable);
        ColorRow(discRow, color, kDrive);
        ShowRow(discRow, disc->bVisible);
    }
    const int normRow = discRow + 1;
    if (normRow < kRows) {
        m_view->SetText(RowControl(normRow, kRequired), Parenthesised(SizeText(disc->NormalisedRequired())));
        m_view->SetText(RowControl(normRow, kAvailable), Parenthesised(disc->strNormAvailable));
        ColorRow(normRow, color, kRequired);
        // The second disc row appears for class 2, DVD, alone, and without caption and drive,
        // which the loop above has hidden.
        ShowRow(normRow, disc->bVisible && disc->nDiscClass == 2, kRequired);
    }
}
