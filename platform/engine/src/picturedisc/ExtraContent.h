#pragma once
// The disc layout a picture-disc build hands its caller's hook: a layout
// document of the engine, whose root the hook fills through the folder
// slots (AddFile, AddDiskFolder); the build then writes a snapshot of it.

#include <engine/PictureDiscInterfaces.h>

#include <memory>

#include "../LayoutDocument.h"

namespace txengine {

// A new document of the file system given (ENGINE_FS_*) and label.
std::shared_ptr<LayoutDocument> NewDiscLayout(DWORD fileSystem, const char* label, const char* defaultLabel);

// Calls the hook (when there is one) with the document's root; its failure
// is the build's.
HRESULT CallExtraContentHook(IExtraContentHook* hook, LayoutDocument& doc);

}  // namespace txengine
