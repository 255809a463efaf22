#pragma once
// Names and source paths of disc-layout items, and walking a layout tree by
// name.  The layout's items are the engine's layout folders (a file item
// answers the same interface); item records are the engine's
// LAYOUT_ITEM_INFO, and the explorer's extended record LAYOUT_ITEM_INFO_EX.
//
// Text kinds: 0 the item's name, 1 its source path (folder, a backslash,
// file), 2 the alternative name (extended record only).  Texts are built in
// the caller's buffers, so the functions may run on several threads at once.

#include "afx/Afx.h"

#include <engine/EngineInterfaces.h>

enum {
    LAYOUT_TEXT_NAME = 0,
    LAYOUT_TEXT_SOURCE = 1,
    LAYOUT_TEXT_ALT_NAME = 2,
};

// A layout item's folder interface (one reference), NULL when it has none.
ILayoutFolder* gfnQueryLayoutFolder(IUnknown* item);
// A layout text in the ANSI code page.
CString gfnLayoutTextToAnsi(const wchar_t* text);

// The text of the kind, cut to maxLength - 1 characters; empty for other
// kinds and absent fields; nothing for a NULL text or a maxLength below 1.
void gfnGetItemInfoText(const LAYOUT_ITEM_INFO* info, char* text, int maxLength, BOOL ansiOnly, int kind);
void gfnGetItemInfoString(const LAYOUT_ITEM_INFO* info, CString* text, BOOL ansiOnly, int kind);
void gfnGetItemInfoTextEx(const LAYOUT_ITEM_INFO_EX* info, char* text, int maxLength, BOOL ansiOnly, int kind);
void gfnGetItemInfoStringEx(const LAYOUT_ITEM_INFO_EX* info, CString* text, BOOL ansiOnly, int kind);

// TRUE when the extended record names a source or a place on the disc.
BOOL gfnItemInfoHasSource(const LAYOUT_ITEM_INFO_EX* info);

// The item's index among its parent's children, the parent (one reference
// for the caller) in *parent; -1 for a NULL item, the root or an item its
// parent does not list.
int gfnGetLayoutItemIndex(IUnknown* item, IUnknown** parent);
// The first child named `name` (case-insensitive, multi-byte aware).
BOOL gfnFindLayoutChild(IUnknown* folder, const char* name, BOOL ansiOnly, int* index);
// The part of the path after its last backslash; NULL without one.
char* gfnFindFileNamePart(const char* path);
// "A\B\" for item B in folder A of the root; empty for the root.
BOOL gfnGetLayoutItemPath(IUnknown* item, CString* path, BOOL ansiOnly);
// TRUE when `folder` is a parent of `item` at any depth.
BOOL gfnIsLayoutDescendant(IUnknown* item, IUnknown* folder);
// The item at the backslash path below `folder` (empty components are
// skipped; the folder itself for an empty path), with one reference for the
// caller; NULL when there is none.
IUnknown* gfnFindLayoutItem(IUnknown* folder, const char* path, BOOL ansiOnly);
// TRUE when some file of the layout below `root` has this source path
// (case-insensitive).
BOOL gfnLayoutHasSourceFile(IUnknown* root, const char* path);
