#pragma once
// The explorer's own window messages (to the frame unless stated).

#define UM_LAYOUT_CHANGED      0x0501  // the layout's content changed; passed on to the page
#define UM_LAYOUT_REBUILDTREE  0x0607  // lParam: folder to select after the rebuild
#define UM_LAYOUT_SHOWFOLDER   0x0608  // lParam: folder whose contents the list shows
#define UM_LAYOUT_RENAMEITEM   0x0609  // wParam: child index; lParam: its folder
#define UM_LAYOUT_OPENCHILD    0x060A  // wParam: child index (low 16 bits), above 0xFFFF expands; lParam: folder
#define UM_LAYOUT_SELCHANGE    0x060B  // wParam: list row; lParam: 1 selected, 0 deselected
#define UM_LAYOUT_LISTFILLED   0x060C  // to the page: the list was refilled

// Commands of the explorer's pop-up menus.
#define ID_LAYOUT_DELETE   32784
#define ID_LAYOUT_RENAME   32827
#define ID_EDIT_COPY_      57634
#define ID_EDIT_CUT_       57635
#define ID_EDIT_PASTE_     57637
