/*
 * Writes a data-disc image from files that the caller's hook puts into a new layout. The hook runs
 * first, then a snapshot of the layout goes to the image writer, whose progress drives the report
 * and can stop the run. A failure at either step passes through BuildFailure before it is logged
 * and returned.
 */
#include "DataWriter.h"

#include "../LayoutImageFile.h"
#include "BuildReport.h"
#include "ContentChecks.h"
#include "ExtraContent.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE DataWriter::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IPcDiscDataWriter>(this, riid, IID_IPcDiscDataWriter, ppv);
}

HRESULT STDMETHODCALLTYPE DataWriter::Write(DWORD discKind, const char* volumeLabel, const char* imagePath,
                                            IExtraContentHook* hook, IPictureDiscCallBack* callback) {
    if (!imagePath || !*imagePath) return E_POINTER;
    if (discKind != PICDISC_DATA_CD && discKind != PICDISC_DATA_DVD) return E_INVALIDARG;
    BuildReport report(callback);
    report.status(PICDISC_STATUS_FILES);
    report.percent(0);
    auto doc = NewDiscLayout(ENGINE_FS_ISO9660, volumeLabel, "PC_DISC");
    HRESULT hr = CallExtraContentHook(hook, *doc);
    // The hook may succeed although the caller has asked to stop meanwhile, so the flag is read
    // again before the image is begun.
    if (SUCCEEDED(hr) && report.aborted()) hr = E_ABORT;
    if (SUCCEEDED(hr)) {
        report.status(PICDISC_STATUS_IMAGE);
        const uint32_t medium = discKind == PICDISC_DATA_DVD ? discfs::kMediumDvdRom : discfs::kMediumCdRom;
        hr = WriteLayoutImage(doc->snapshot(), toWide(imagePath), medium,
                              [&](uint64_t done, uint64_t total) { return report.part(done, total, 0, 100); });
    }
    // This path has no code for a source that is not compliant. S_OK stands in its place because
    // BuildFailure compares it only with failures, so it cannot match.
    hr = BuildFailure(hr, S_OK, "", report);
    if (SUCCEEDED(hr)) report.percent(100);
    m_world->log(0, "WritePcDisc", imagePath, hr);
    return hr;
}

}  // namespace txengine
