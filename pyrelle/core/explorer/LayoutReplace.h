#pragma once
// Replacing a child of a layout folder without ever losing it: the old child
// steps aside under a free temporary name, the new one is put in, and only
// then is the old one removed; when the new one cannot be put in, the old one
// gets its name back.

#include <engine/EngineInterfaces.h>

#include <functional>

// `put` puts the incoming item into `folder` (an add, move or copy) and
// answers its result, which is answered here too.
HRESULT gfnReplaceLayoutChild(ILayoutFolder* folder, int existing, const std::function<HRESULT()>& put);
