/*
 * Writes a request's layout to an image file on a worker thread. It first compares the expected
 * size with the free space and the largest file the target allows, then lets the image write
 * itself and reports the result through the progress scope and the job flag. Jobs that end before
 * the write go through NotWritten and return 1; once the write has been tried the return is 0,
 * even if it failed.
 */
#include "DataDiscWorkers.h"

#include "DiscReadyChecks.h"
#include "EngineFileDeleter.h"
#include "FolderHelpers.h"
#include "PowerGuard.h"
#include "ProgressSink.h"
#include "Requests.h"
#include "data_ids.h"

#include <engine/EngineInterfaces.h>
#include <q32Comm.h>

namespace {

// 1 MiB on top of the engine's figure: an image of 700 MiB is checked as 701 MiB.
const ULONGLONG kMargin = 0x100000;

// Ends a job that wrote nothing: the job is not done.
UINT NotWritten() {
    gfnSetJobResult(S_FALSE);
    return 1;
}

// The size the image file will have, with a margin; FALSE when unknown.
BOOL ImageBytes(IFileDiscImage* image, ULONGLONG* bytes) {
    *bytes = 0;
    const HRESULT hr = image->GetByteSize(0, -1, bytes);
    *bytes += kMargin;
    return SUCCEEDED(hr);
}

}  // namespace

UINT gfnWriteDiscImageThreadProc(LPVOID param) {
    BURN_REQUEST* request = static_cast<BURN_REQUEST*>(param);
    CPowerGuard guard(0xFFFF);
    if (!request || !request->pLayoutImage) return NotWritten();
    IFileDiscImage* image = nullptr;
    if (FAILED(request->pLayoutImage->QueryInterface(IID_IFileDiscImage, (void**)&image)) || !image)
        return NotWritten();
    const HRESULT init = CoInitialize(nullptr);
    UINT ended = 0;
    {
        CProgressSink scope(nullptr, 100, TRUE);
        char temp[260] = "";
        gfnGetWorkTempPath(sizeof temp, temp);

        ULONGLONG size = 0;
        const BOOL sized = ImageBytes(image, &size);
        const double freeBytes = ufdGetDiskFreeSpace(request->szImagePath);
        DWORD limit[2] = {0, 0};
        gfnGetMaxFileSize(request->szImagePath, limit);
        // Both halves at 0xFFFFFFFF mean no limit. A low half of 0xFFFFFFFF with a high half of 0
        // gives 4294967295 bytes.
        const BOOL limited = !(limit[0] == 0xFFFFFFFF && limit[1] == 0xFFFFFFFF);
        const ULONGLONG largest = ((ULONGLONG)limit[1] << 32) | limit[0];
        // A free space of 0 or less, or an unknown image size, does not stop the job here.
        if (freeBytes > 0 && sized && freeBytes < (double)size) {
            AfxMessageBox(IDS_IMAGE_NO_ROOM, MB_OK);
            ended = NotWritten();
        } else if (limited && size >= largest && AfxMessageBox(IDS_IMAGE_OVER_LIMIT, MB_YESNO) != IDYES) {
            ended = NotWritten();
        } else {
            DWORD blocks = 0, high = 0;
            HRESULT hr = image->Write(0x20000000, 0, request->szImagePath, scope.GetProgressEvents(), &blocks, &high);
            if (FAILED(hr)) {
                // Nothing that failed may stay looking like a finished image.
                CEngineFileDeleter deleter;
                if (SUCCEEDED(deleter.Create(request->szImagePath))) deleter.Delete();
            }
            scope.HideProgressWindow();
            scope.SendResult(hr);
            gfnSetJobResult(hr);
        }
    }
    image->Release();
    if (SUCCEEDED(init)) CoUninitialize();
    return ended;
}
