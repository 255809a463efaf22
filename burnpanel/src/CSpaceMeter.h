#pragma once
// The disc-space meter: per drive, the space the job needs and the space
// there is, drawn into the page's five meter rows (caption, drive,
// required, separator, available).  Groups are kept sorted by drive,
// ignoring case; the disc's group takes the row below the hard disks', and
// for a DVD a second row with the sizes as disc makers count them.

#include <list>

#include "CSpaceGroup.h"

// Where the meter draws: the page's statics by control id.
struct ISpaceMeterView {
    virtual ~ISpaceMeterView() {}
    virtual BOOL IsReady() = 0;  // FALSE: no window, nothing is drawn
    virtual void SetText(UINT id, LPCTSTR text) = 0;
    virtual void Show(UINT id, BOOL show) = 0;
    virtual void SetColor(UINT id, COLORREF color) = 0;
};

class CSpaceMeter {
public:
    enum { kRows = 5, kColumns = 5 };
    enum { kCaption = 0, kDrive, kRequired, kSeparator, kAvailable };
    // The control id of a row's column.
    static UINT RowControl(int row, int column);

    // Captions from strings 5029 and 5030 of hResource (built-in English
    // texts without them).
    CSpaceMeter(HINSTANCE hResource, ISpaceMeterView* view);

    // Adds the item to the group of its path's drive (made when missing),
    // taking it first from any group that holds it; the group.
    CSpaceGroup* AddItem(int id, LPCTSTR path, ULONGLONG bytes, LPCTSTR text, int discClass, BOOL visible);
    // FALSE when no group holds it; a group left empty goes.
    BOOL RemoveItem(int id);
    // The item, same size, under the drive of another path; NULL when there
    // is no such item.
    CSpaceGroup* MoveItem(int id, LPCTSTR path);
    void SetItemSize(int id, ULONGLONG bytes, LPCTSTR text);
    void SetAvailable(LPCTSTR drive, ULONGLONG bytes, LPCTSTR text);
    void SetDiscClass(LPCTSTR drive, int discClass);
    // Every group and item visible (TRUE) or hidden.
    void Expand(BOOL expand);
    // The first hard-disk group that needs more than it has; FALSE when
    // none does.
    BOOL FirstShortGroup(CString* drive) const;
    void Draw();

    CSpaceGroup* FindGroup(LPCTSTR drive);
    CSpaceGroup* FindItemGroup(int id);
    const std::list<CSpaceGroup>& Groups() const { return m_groups; }
    const CString& HardDiskCaption() const { return m_strHardDisk; }
    const CString& DiscCaption() const { return m_strDisc; }

private:
    CString SizeText(ULONGLONG bytes) const;
    void ShowRow(int row, BOOL show, int firstColumn = kCaption);
    void ColorRow(int row, COLORREF color, int firstColumn);

    HINSTANCE m_hResource;
    ISpaceMeterView* m_view;
    CString m_strHardDisk, m_strDisc;
    std::list<CSpaceGroup> m_groups;
};
