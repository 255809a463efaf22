/*
 * Makes the layout document a build offers its hook and runs the hook on that document's root, so
 * what the hook adds is in place when the build takes its snapshot.
 */
#include "ExtraContent.h"

namespace txengine {

std::shared_ptr<LayoutDocument> NewDiscLayout(DWORD fileSystem, const char* label, const char* defaultLabel) {
    auto doc = std::make_shared<LayoutDocument>();
    std::lock_guard<std::recursive_mutex> hold(doc->lock());
    doc->flags = fileSystem;
    doc->setLabel(toWide(label && *label ? label : defaultLabel));
    return doc;
}

HRESULT CallExtraContentHook(IExtraContentHook* hook, LayoutDocument& doc) {
    if (!hook) return S_OK;
    ILayoutFolder* root = nullptr;
    HRESULT hr = doc.objectFor(doc.layout().root.get(), &root);
    if (FAILED(hr)) return hr;
    hr = hook->AddExtraContent(root);
    root->Release();
    // Other success codes of the hook become S_OK.
    return FAILED(hr) ? hr : S_OK;
}

}  // namespace txengine
