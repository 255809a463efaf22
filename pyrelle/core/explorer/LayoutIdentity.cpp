/*
 * Compares layout items by COM identity and finds an item's parent folder.
 */
#include "LayoutIdentity.h"

#include "LayoutItemNames.h"

BOOL gfnIsSameLayoutItem(IUnknown* a, IUnknown* b) {
    if (!a || !b) return FALSE;
    IUnknown* x = NULL;
    IUnknown* y = NULL;
    // COM promises a stable pointer only for IUnknown, so two different interfaces of one object
    // compare equal only after this query.
    a->QueryInterface(IID_IUnknown, (void**)&x);
    b->QueryInterface(IID_IUnknown, (void**)&y);
    const BOOL same = x && x == y;
    if (x) x->Release();
    if (y) y->Release();
    return same;
}

ILayoutFolder* gfnGetLayoutParentFolder(IUnknown* item, int* index) {
    IUnknown* parent = NULL;
    *index = gfnGetLayoutItemIndex(item, &parent);
    ILayoutFolder* folder = *index >= 0 ? gfnQueryLayoutFolder(parent) : NULL;
    if (parent) parent->Release();
    // A parent that is no layout folder also resets the index, so an index of 0 or more always
    // comes with a folder.
    if (!folder) *index = -1;
    return folder;
}
