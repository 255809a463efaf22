#pragma once
// Layout items are the same when their objects are: the engine hands out
// one object per item, reached through any of its interfaces.

#include <engine/EngineInterfaces.h>

BOOL gfnIsSameLayoutItem(IUnknown* a, IUnknown* b);
// The folder holding `item` (one reference, NULL for the root or on
// failure) and the item's index in it.
ILayoutFolder* gfnGetLayoutParentFolder(IUnknown* item, int* index);
