#pragma once
// Extra files of a disc as callers hand them over: through a folder of the
// recording engine's layout (the folder object that GetRomData and the
// content builders' hooks receive: its AddFolder, AddFile and AddDiskFolder
// slots), read back into a tree the authoring core lays out.

#include <engine/EngineInterfaces.h>

#include <discfs/Layout.h>

namespace vcdvideo {

// Adds every folder and file below `folder` to `into` (a folder node).
// Files must come from the hard disk; an item of an earlier session, or a
// source that is gone, is refused (E_INVALIDARG, ERROR_FILE_NOT_FOUND).
HRESULT ExtrasFromLayout(ILayoutFolder* folder, discfs::Node* into);

}  // namespace vcdvideo
