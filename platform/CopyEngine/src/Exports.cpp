// The library's ordinals (CopyEngine.def).

#include <copyengine/CopyEngine.h>
#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include "DiscCopier.h"
#include "EngineLink.h"
#include "SpeedLists.h"

using namespace copyengine;

extern "C" {

float COPYENGINE_API CopyEngineFillReadSpeeds(int drive, CComboBox* list) { return FillReadSpeeds(drive, list); }

float COPYENGINE_API CopyEngineFillWriteSpeeds(int drive, CComboBox* list) { return FillWriteSpeeds(drive, list); }

int COPYENGINE_API CopyEngineBeforeEject(int drive) {
    // Some DVD+RW recorders go on formatting in the background after a
    // write and refuse to open their tray until they finish: take the
    // recorder and wait until it is ready before the eject.
    Ref<IUnknown> device(DeviceOf(drive));
    Ref<IEngineDeviceControl> control(Query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl));
    if (!control) return -1;
    if (FAILED(control->Lock())) return -1;
    int ready = control->SetTimeout(30);
    control->Unlock();
    return ready ? 0 : -1;
}

int COPYENGINE_API CopyEngineRun(DISC_COPY_JOB* job) {
    if (!job || job->cbSize != sizeof(DISC_COPY_JOB)) return -1;
    return DiscCopier(job).Run();
}

int COPYENGINE_API CopyEngineBurnFolder(DISC_COPY_JOB* job, BYTE*, int) {
    if (!job || job->cbSize != sizeof(DISC_COPY_JOB)) return -1;
    job->bFolderSource = 1;
    job->bImageSource = 0;
    job->nSource = 0;
    return DiscCopier(job).Run();
}

BYTE COPYENGINE_API CopyEngineCheckSourceFolder(CString path, int, int) {
    // A folder that exists and holds at least one entry.
    if (path.IsEmpty()) return 0;
    CString pattern = path;
    if (pattern[pattern.GetLength() - 1] != '\\') pattern += "\\";
    pattern += "*";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    BYTE any = 0;
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0) any = 1;
    } while (!any && FindNextFileA(search, &found));
    FindClose(search);
    return any;
}

int COPYENGINE_API CopyEngineGetDiscState(int drive, DWORD* discFlags, DWORD* bookType) {
    DWORD flags = 0, book = 0;
    int index = kvsGetDeviceIndex(drive);
    HRESULT hr = index < 0 ? E_INVALIDARG : kvsGetDiscInfoWithBookType(index, &flags, &book);
    if (discFlags) *discFlags = SUCCEEDED(hr) ? flags : 0;
    if (bookType) *bookType = SUCCEEDED(hr) ? book : 0;
    return FAILED(hr) ? -1 : 0;
}

int COPYENGINE_API CopyEngineCheckTarget(int drive) {
    // A recorder that writes some medium offers its write options.
    int index = kvsGetDeviceIndex(drive);
    return index >= 0 && (kvsGetDeviceCap(index) & 0xFF000000u) != 0 ? 1 : 0;
}
}
