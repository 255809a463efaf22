// Exports that switch the UDF reader driver.

#include <kvs/TxDevMgr.h>

#include "UdfDriverControl.h"
#include "UdfSystem.h"

namespace {

// The real system, with the tray moved by the library's own eject.
class CLibraryUdfSystem : public CUdfSystem {
public:
    HRESULT Eject(int letter, int mode) override { return kvsEject(letter, mode); }
};

CUdfDriverControl Control() {
    static CLibraryUdfSystem system;
    return CUdfDriverControl(system);
}

}  // namespace

extern "C" {

BOOL KVSAPI kvsDisableTXNUDF(int letter) { return Control().Disable(letter); }

BOOL KVSAPI kvsEnableTXNUDF(int letter) { return Control().Enable(letter); }

DWORD KVSAPI kvsGetTXNUDFStatus(int letter) { return Control().GetStatus(letter); }

BOOL KVSAPI kvsIsTXNUDEnable(int letter) { return Control().IsEnabled(letter); }

}  // extern "C"
