#pragma once
// Private interface through which engine objects find the virtual drive
// behind a device object or a bound client handed to them.

#include <objbase.h>

#include "Drive.h"

namespace txengine {

static constexpr GUID IID_IEngineDriveAccess = {
    0x03B71D20, 0x0AB8, 0x48BE, {0x82, 0x27, 0x40, 0xF5, 0xEE, 0xA9, 0xFB, 0x3F}};

struct IEngineDriveAccess : public IUnknown {
    virtual Drive* STDMETHODCALLTYPE drive() = 0;
};

// The drive behind any interface of an engine device or client, or nullptr.
// The caller keeps its reference to obj while it uses the drive.
Drive* driveOf(IUnknown* obj);

}  // namespace txengine
