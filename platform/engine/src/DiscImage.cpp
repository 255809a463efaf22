/*
 * Writes layouts either to an image file or as the next session of the disc in a bound recorder.
 * The detached image always starts at block 0 and needs only a path. The recorder-bound image must
 * be bound first: Bind leads to readDisc, which loads the last session into the document and notes
 * where the next one starts, and Write relies on those values. After a real write or an erase the
 * disc is read again, so the object can continue from the new state.
 */
#include "DiscImage.h"

#include <discfs/ImageFile.h>
#include <discfs/ImageReader.h>
#include <discfs/ImageWriter.h>

#include <algorithm>

#include "DriveAccess.h"
#include "DvdVideoContent.h"
#include "TrackTable.h"

namespace txengine {

namespace {

struct FileSystemName {
    DWORD code;
    const char* name;  // as world.ini keeps it
};
// Used in both directions: a written session stores the name, and readDisc turns it back into the
// code.
const FileSystemName kFileSystems[] = {
    {ENGINE_FS_ISO9660, "iso9660"}, {ENGINE_FS_BRIDGE, "iso9660+udf102"}, {ENGINE_FS_UDF102, "udf102"},
    {ENGINE_FS_UDF150, "udf150"},   {ENGINE_FS_UDF200, "udf200"},         {ENGINE_FS_UDF201, "udf201"},
};

// Only the bits under ENGINE_FS_CODE_MASK select the name, so other option bits do not matter. An
// unlisted code counts as plain ISO 9660.
const char* fileSystemName(DWORD flags) {
    for (const auto& f : kFileSystems)
        if (f.code == (flags & ENGINE_FS_CODE_MASK)) return f.name;
    return "iso9660";
}

// Letter case is ignored, and an unlisted name gives ENGINE_FS_ISO9660, the same fallback as in
// the other direction.
DWORD fileSystemCode(const std::string& name) {
    for (const auto& f : kFileSystems)
        if (_stricmp(f.name, name.c_str()) == 0) return f.code;
    return ENGINE_FS_ISO9660;
}

// Always eight digits: E_INVALIDARG becomes 0x80070057, ten characters plus the terminator in a
// buffer of 16.
std::string hex(HRESULT hr) {
    char text[16];
    wsprintfA(text, "0x%08lX", (unsigned long)hr);
    return text;
}

}  // namespace

// The function returned refers to task without owning it, so task must outlive the write that uses
// it.
discfs::ProgressFn progressOf(TaskProgress& task) {
    return [&task](uint64_t done, uint64_t total) { return task.reportBytes(done, total); };
}

// ---------------------------------------------------------------------------
// Detached image.

HRESULT STDMETHODCALLTYPE FileDiscImage::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IFileDiscImage>(this, riid, IID_IFileDiscImage, ppv);
}

HRESULT STDMETHODCALLTYPE FileDiscImage::Bind(IUnknown*) {
    // A detached layout needs no recorder; it starts empty.
    return S_OK;
}

// With no disc behind the layout, capacity is reported as 0.
HRESULT STDMETHODCALLTYPE FileDiscImage::GetSize(DWORD, DWORD* blocks, DWORD* capacity) {
    if (blocks) *blocks = 0;
    if (capacity) *capacity = 0;
    uint64_t n = 0;
    HRESULT hr = sessionBlocks(&n);
    // The count is returned in 32 bits, so a larger one is reported as a full disc instead of
    // being cut off.
    if (SUCCEEDED(hr) && n > 0xFFFFFFFFull) hr = ENGINE_E_DISC_FULL;
    if (SUCCEEDED(hr) && blocks) *blocks = (DWORD)n;
    return hr;
}

// The path's format decides the route: an ISO file is written directly, other formats get one data
// track wrapped in an image description. The block count is returned in two halves, low in blocks
// and high in high, and both stay 0 on failure.
HRESULT STDMETHODCALLTYPE FileDiscImage::Write(DWORD, int, const char* imagePath, IUnknown* progress,
                                               DWORD* blocks, DWORD* high) {
    if (blocks) *blocks = 0;
    if (high) *high = 0;
    if (!imagePath || !*imagePath) return E_POINTER;
    std::wstring path = toWide(imagePath);
    discfs::ImageFormat format;
    if (!discfs::ImageFormatFromPath(path, &format)) {
        m_world->log(0, "WriteImage", imagePath, E_INVALIDARG);
        return E_INVALIDARG;
    }
    Fault fault;
    bool faulted;
    {
        WorldSession session(*m_world);
        faulted = session.takeFault("WriteImage", 0, &fault);
    }
    HRESULT hr = S_OK;
    uint64_t n = 0;
    // A fault set for percent 0 or below fails the call before anything is written; a later one is
    // handed to the TaskProgress, to act during the write.
    if (faulted && fault.atPercent <= 0) hr = fault.hr;
    // The write works on this snapshot, not on the live document.
    const discfs::Layout layout = m_doc->snapshot();
    discfs::WriteOptions options;
    if (SUCCEEDED(hr)) {
        TaskProgress task(progress, faulted ? &fault : nullptr);
        if (format == discfs::ImageFormat::Iso) {
            hr = discfs::WriteIsoFile(layout, options, path, progressOf(task));
            WIN32_FILE_ATTRIBUTE_DATA fa;
            // The ISO route takes its block count from the finished file: 734003200 bytes give
            // 358400 blocks of 2048.
            if (SUCCEEDED(hr) && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &fa))
                n = (((uint64_t)fa.nFileSizeHigh << 32) | fa.nFileSizeLow) / 2048;
        } else {
            discfs::ImageInfo info;
            info.medium = 0;  // not bound to a medium
            info.tracks.resize(1);
            std::vector<discfs::TrackWriter> writers(1);
            hr = discfs::MakeDataTrack(layout, options, &info.tracks[0], &writers[0]);
            if (SUCCEEDED(hr)) hr = discfs::WriteImageFile(path, format, info, writers, progressOf(task));
            n = info.tracks[0].sectors;
        }
        hr = task.result(engineResult(hr));
    }
    if (SUCCEEDED(hr)) {
        if (blocks) *blocks = (DWORD)n;
        if (high) *high = (DWORD)(n >> 32);
    }
    m_world->log(0, "WriteImage", imagePath, hr);
    return hr;
}

// ---------------------------------------------------------------------------
// Recorder-bound image.

DeviceDiscImage::~DeviceDiscImage() {
    if (m_device) m_device->Release();
}

// The class has two interface bases, so IUnknown is answered through IDeviceDiscImage each time to
// keep one identity.
HRESULT STDMETHODCALLTYPE DeviceDiscImage::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<IDeviceDiscImage>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IDeviceDiscImage>(riid, IID_IDeviceDiscImage, this, ppv) ||
        answerInterface<IEngineImageErase>(riid, IID_IEngineImageErase, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// The binding is kept even when a fault or the disc makes the call fail.
HRESULT STDMETHODCALLTYPE DeviceDiscImage::Bind(IUnknown* device) {
    Drive* drive = driveOf(device);
    if (!drive) {
        m_world->log(0, "BindImage", "", E_INVALIDARG);
        return E_INVALIDARG;
    }
    // The new reference is taken before the old one is dropped, so binding the same device again
    // cannot destroy it in between. m_drive belongs to the device and has to change with it.
    device->AddRef();
    if (m_device) m_device->Release();
    m_device = device;
    m_drive = drive;
    HRESULT hr = m_drive->fault("BindImage");
    if (SUCCEEDED(hr)) hr = readDisc();
    m_drive->log("BindImage", "", hr);
    return hr;
}

// The document lock is held throughout, so sessionBlocks, which takes the same lock, cannot see a
// new start block with the old layout.
HRESULT DeviceDiscImage::readDisc() {
    std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
    RecorderState r;
    HRESULT hr = m_drive->readDisc(&r);
    discfs::Layout layout;
    m_doc->priorSource.clear();
    m_next = m_used = m_capacity = 0;
    m_unreadable = false;
    DWORD flags = ENGINE_FS_ISO9660;
    if (SUCCEEDED(hr)) {
        m_capacity = r.capacity;
        m_used = r.used;
        HRESULT read = S_OK;
        // On a blank disc m_next stays 0 and the layout empty. Otherwise the next session starts
        // at the used end unless the import moves it further.
        if (r.condition != DiscCondition::Blank && r.used > 0) {
            m_next = r.used;
            flags = fileSystemCode(r.fileSystem);
            read = importLastSession(r, &layout);
            m_unreadable = FAILED(read);
        }
        if (!Drive::canWrite(r)) hr = ENGINE_E_WRONG_MEDIUM;
        else if (r.condition == DiscCondition::Closed) hr = ENGINE_E_NOT_APPENDABLE;
        // A tree that cannot be read would make the next session hide every
        // earlier file: such a disc is not continued.
        else hr = read;
    }
    // This also runs on failure. A closed disc, for example, still shows the files that were read,
    // although the result is ENGINE_E_NOT_APPENDABLE.
    m_doc->replace(std::move(layout));
    m_doc->flags = flags;
    return hr;
}

HRESULT DeviceDiscImage::importLastSession(const RecorderState& r, discfs::Layout* layout) {
    // Only the ISO 9660 / Joliet tree is read back; a UDF-only disc starts
    // an empty layout (a session is never appended to it).
    const bool isoTree = r.fileSystem.find("iso9660") != std::string::npos;
    // The name "iso9660+udf102" passes this test, "udf102" does not. Content other than "data" is
    // skipped too, which is not an error.
    if (r.content != "data" || !isoTree) return S_OK;
    std::wstring content = toWide(m_drive->contentPath(r).c_str());
    discfs::FileBlockSource source;
    std::vector<uint32_t> sessions;
    uint32_t next = 0;
    discfs::Layout read;
    HRESULT hr = source.open(content);
    if (SUCCEEDED(hr)) hr = discfs::FindSessions(source, &sessions);
    if (SUCCEEDED(hr)) hr = discfs::ImportSession(source, sessions.back(), &read, &next);
    // Any failure becomes this one code; readDisc then sets m_unreadable, and Write refuses the
    // disc.
    if (FAILED(hr)) return ENGINE_E_CANNOT_CONTINUE;
    // The files of the last session stay in the layout, their data where it
    // lies; a tree read in part keeps what could be read.
    *layout = std::move(read);
    // The start only moves forward: with 5000 blocks used, an import result of 5150 gives 5150,
    // while 4900 leaves 5000.
    m_next = std::max<DWORD>(m_next, next);
    m_doc->priorSource = content;
    return hr == S_FALSE ? ENGINE_S_PARTLY_READ : S_OK;
}

// Replaces the base version, which counts from block 0, so GetByteSize also measures the session
// at its real place.
HRESULT DeviceDiscImage::sessionBlocks(uint64_t* blocks) {
    std::lock_guard<std::recursive_mutex> hold(m_doc->lock());
    return m_doc->sessionBlocks(m_next, m_doc->flags, blocks);
}

// Reports where the disc would end, not the session's own length: a start at 1000 and a session of
// 300 blocks give 1300. Totals beyond 32 bits are capped.
HRESULT STDMETHODCALLTYPE DeviceDiscImage::GetSize(DWORD, DWORD* blocks, DWORD* capacity) {
    if (blocks) *blocks = 0;
    if (capacity) *capacity = 0;
    uint64_t n = 0;
    HRESULT hr = sessionBlocks(&n);
    if (FAILED(hr)) return hr;
    n += m_next;
    if (blocks) *blocks = (DWORD)std::min<uint64_t>(n, 0xFFFFFFFFull);
    if (capacity) *capacity = m_capacity;
    return S_OK;
}

// Drive::runTask receives three functions: one checks the disc, one does the writing, and one
// updates the recorder's state. They share start, blocks and the layout snapshot, so the size that
// was checked is the size that is written.
HRESULT STDMETHODCALLTYPE DeviceDiscImage::Write(const char*, DWORD, int, DWORD flags, IUnknown* progress,
                                                 int* speed) {
    if (!m_drive) return ENGINE_E_NOT_BOUND;
    // A session after a tree that could not be read would hide its files.
    if (m_unreadable) return ENGINE_E_CANNOT_CONTINUE;
    const discfs::Layout layout = m_doc->snapshot();
    const DWORD start = m_next;
    discfs::WriteOptions options;
    options.startLba = start;
    uint64_t blocks = 0;
    HRESULT hr = engineResult(discfs::ComputeSessionBlocks(layout, options, &blocks));
    const bool test = (flags & ENGINE_WRITE_TEST) != 0;
    const bool keepOpen = (flags & ENGINE_WRITE_KEEP_OPEN) != 0;
    // Filled in by the check and read by the writing step, so the check has to run first.
    std::string content;
    if (SUCCEEDED(hr)) {
        hr = m_drive->runTask(
            "Write", progress,
            [&](const RecorderState& r) -> HRESULT {
                // The disc is judged again here because it may have been changed since it was read
                // at binding.
                if (!Drive::canWrite(r)) return ENGINE_E_WRONG_MEDIUM;
                if (r.condition == DiscCondition::Closed) return ENGINE_E_NOT_APPENDABLE;
                // The session goes where the binding saw the disc end.
                if (r.used != m_used || (r.condition == DiscCondition::Blank) != (start == 0))
                    return ENGINE_E_DISC_CHANGED;
                // The sum is made in 64 bits, so it cannot wrap. An exact fit is allowed: 1000 +
                // 300 passes with a capacity of 1300.
                if (start + blocks > r.capacity) return ENGINE_E_DISC_FULL;
                content = m_drive->contentPath(r);
                if (speed) {
                    // As the progress dialog shows it: the factor for a CD,
                    // nine times the factor for a DVD.
                    std::vector<DWORD> speeds = Drive::writeSpeeds(r);
                    // Without a current speed the first listed one is used, or 0 if there is none.
                    // Multiplying before dividing keeps fractions: at 1385 per factor, 3324 on a
                    // DVD gives 21, not 18.
                    DWORD kbps = r.currentSpeed ? r.currentSpeed : speeds.empty() ? 0 : speeds.front();
                    *speed = (int)(kbps * (r.medium->dvd ? 9 : 1) / Drive::perX(r));
                }
                return S_OK;
            },
            [&](TaskProgress& task) -> HRESULT {
                // A test write only runs the progress and returns before the content file is
                // opened.
                if (test) return task.runPercents(0);
                // Blocks past the recorded end of the disc hold nothing.
                std::wstring path = toWide(content.c_str());
                // OPEN_ALWAYS creates the file if the disc has none yet.
                HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
                if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
                LARGE_INTEGER size, end;
                // The cast comes before the multiplication, since 32 bits would overflow from
                // block 2097152 on, which is 4 GiB.
                end.QuadPart = (LONGLONG)start * 2048;
                // Only a longer file is cut; leftover data behind the start would otherwise remain
                // after the new session.
                if (GetFileSizeEx(h, &size) && size.QuadPart > end.QuadPart) {
                    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
                    SetEndOfFile(h);
                }
                // The handle was opened without sharing, so it must be closed before
                // AppendSessionToFile can open the same path.
                CloseHandle(h);
                HRESULT result =
                    discfs::AppendSessionToFile(layout, options, path, progressOf(task), nullptr);
                return task.result(engineResult(result));
            },
            [&](RecorderState& r) {
                // A test write leaves the recorder's state as it was.
                if (test) return;
                addSessionTrack(r, start, (DWORD)blocks);
                r.used = (DWORD)(start + blocks);
                // Without ENGINE_WRITE_KEEP_OPEN the disc is closed, and a further Write is
                // refused with ENGINE_E_NOT_APPENDABLE.
                r.condition = keepOpen ? DiscCondition::Appendable : DiscCondition::Closed;
                r.fileSystem = fileSystemName(m_doc->flags);
                // Content marked "video" is not imported when the disc is read again.
                r.content = HoldsDvdVideo(layout) ? "video" : "data";
            });
    }
    m_drive->log("Write", hex((HRESULT)flags) + " blocks " + std::to_string(blocks), hr);
    // The object goes on with the disc as it is now.
    if (SUCCEEDED(hr) && !test) readDisc();
    // This is the write's own result. What readDisc returned is dropped, because after closing the
    // disc it reports ENGINE_E_NOT_APPENDABLE although the write succeeded.
    return hr;
}

// Accepts kinds 2 to 4 on a bound image and leaves the erasing to the device's
// IEngineRewritableErase; a device without that interface makes the call fail.
HRESULT STDMETHODCALLTYPE DeviceDiscImage::Erase(int kind, DWORD flags, IUnknown* progress) {
    if (kind < 2 || kind > 4) return E_INVALIDARG;
    if (!m_drive) return ENGINE_E_NOT_BOUND;
    IEngineRewritableErase* erase = nullptr;
    HRESULT hr = m_device->QueryInterface(IID_IEngineRewritableErase, (void**)&erase);
    if (SUCCEEDED(hr)) {
        hr = erase->EraseDisc(flags, 0, progress, nullptr);
        erase->Release();
    }
    // Brings layout, start block and capacity in line with the erased disc; the result stays that
    // of the erase.
    if (SUCCEEDED(hr)) readDisc();
    return hr;
}

}  // namespace txengine
