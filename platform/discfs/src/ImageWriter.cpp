// Writing a planned session: structures and file data in block order.
#include <discfs/ImageWriter.h>

#include "FileSink.h"
#include "IsoStructures.h"
#include "ReadAhead.h"
#include "SessionPlan.h"
#include "UdfStructures.h"
#include <discfs/Errors.h>

#include <cstring>

namespace discfs {

namespace {

// Writes blocks in order and reports progress; never goes backwards.
class Emitter {
public:
    Emitter(BlockSink& sink, uint32_t start, uint32_t end, const ProgressFn& progress)
        : m_sink(sink), m_pos(start), m_start(start), m_end(end), m_progress(progress), m_zero(kBlock, 0) {}

    uint32_t pos() const { return m_pos; }

    // Gaps are filled one zero block at a time through blocks(), so progress is reported and a
    // cancel is seen inside a long gap too. An address behind the current one gives E_UNEXPECTED,
    // which stops a plan whose parts overlap or come out of order.
    HRESULT padTo(uint32_t lba)
    {
        if (lba < m_pos) return E_UNEXPECTED;
        while (m_pos < lba) {
            HRESULT hr = blocks(m_zero.data(), 1);
            if (FAILED(hr)) return hr;
        }
        return S_OK;
    }

    HRESULT blocks(const uint8_t* data, size_t count)
    {
        HRESULT hr = m_sink.write(data, count * kBlock);
        if (FAILED(hr)) return hr;
        m_pos += uint32_t(count);
        return report();
    }

    // The sink's room for whole blocks, filled by the caller and passed on
    // with commit().
    HRESULT reserve(size_t want, uint8_t** room, size_t* got) { return m_sink.reserve(want, room, got); }
    // Mind the units: reserve() takes and returns bytes, while the count here is in blocks, as in
    // blocks() and lend().
    HRESULT commit(size_t count)
    {
        HRESULT hr = m_sink.commit(count * kBlock);
        if (FAILED(hr)) return hr;
        m_pos += uint32_t(count);
        return report();
    }

    HRESULT lend(const std::shared_ptr<const void>& owner, const uint8_t* data, size_t count)
    {
        HRESULT hr = m_sink.lend(owner, data, count * kBlock);
        if (FAILED(hr)) return hr;
        m_pos += uint32_t(count);
        return report();
    }

    // Works on a copy so that the tail of the last block is zero. With 2048-byte blocks, 2049
    // bytes go out as 2 blocks; empty data writes nothing.
    HRESULT bytes(const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> padded(data);
        padded.resize((padded.size() + kBlock - 1) / kBlock * kBlock, 0);
        return padded.empty() ? S_OK : blocks(padded.data(), padded.size() / kBlock);
    }

    HRESULT report(bool force = false)
    {
        uint64_t done = uint64_t(m_pos - m_start) * kBlock;
        // Calls are held back until 1 MiB has gone by since the last one, unless the end is
        // reached or force is set. A callback that returns false becomes E_ABORT, which ends the
        // write as an I/O error does.
        if (!m_progress || (!force && done - m_reported < (1u << 20) && m_pos != m_end)) return S_OK;
        m_reported = done;
        return m_progress(done, uint64_t(m_end - m_start) * kBlock) ? S_OK : E_ABORT;
    }

private:
    BlockSink& m_sink;
    uint32_t m_pos, m_start, m_end;
    const ProgressFn& m_progress;
    std::vector<uint8_t> m_zero;
    uint64_t m_reported = 0;
};

// Streams a file that the read-ahead does not take: opened once, read in
// blocks straight into the sink's buffer (which a second thread writes out
// while the next block is read), closed once.
HRESULT WriteFileData(Emitter& out, const PlanFile& f)
{
    const Node& node = *f.node;
    HANDLE h = INVALID_HANDLE_VALUE;
    if (!node.content) {
        if (node.sourcePath.empty()) return kErrSourceMissing;
        // Other programs may write to or delete the file while it is read, so the size checks
        // below have to notice a change.
        h = CreateFileW(node.sourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        if (h == INVALID_HANDLE_VALUE) return kErrSourceMissing;
    }
    HRESULT hr = S_OK;
    uint64_t done = 0;
    while (done < f.size && SUCCEEDED(hr)) {
        uint64_t left = f.size - done;
        const uint64_t kMaxRead = 64u << 20;
        // The sum is cut to whole blocks in the reserve() call, which rounds the request up: with
        // 2048-byte blocks and 5000 bytes left, 7047 becomes 3 blocks or 6144 bytes. The cap also
        // keeps the length within ReadFile's 32 bits.
        uint64_t want = (left < kMaxRead ? left : kMaxRead) + kBlock - 1;
        uint8_t* room = nullptr;
        size_t got = 0;
        hr = out.reserve(size_t(want / kBlock * kBlock), &room, &got);
        if (FAILED(hr)) break;
        uint32_t chunk = uint32_t(left < got ? left : got);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD read = 0;
            if (!ReadFile(h, room, chunk, &read, NULL)) hr = HRESULT_FROM_WIN32(GetLastError());
            else if (read != chunk) hr = kErrSourceChanged;
        } else if (!node.content(done, room, chunk)) {
            hr = kErrSourceChanged;
        }
        if (FAILED(hr)) break;
        // A last chunk of 5000 bytes becomes 6144, with 1144 zeros behind it. This relies on the
        // room being whole blocks; otherwise zeros would land in the middle of the file.
        uint32_t padded = (chunk + kBlock - 1) / kBlock * kBlock;
        memset(room + chunk, 0, padded - chunk);
        hr = out.commit(padded / kBlock);
        done += chunk;
    }
    if (h != INVALID_HANDLE_VALUE) {
        // A file that has grown since it was added is refused too.
        char more;
        DWORD read = 0;
        if (SUCCEEDED(hr) && ReadFile(h, &more, 1, &read, NULL) && read) hr = kErrSourceChanged;
        CloseHandle(h);
    }
    return hr;
}

// Parts go out in rising block order, since the Emitter refuses to step back. After a failure hr
// stays set and the later steps are skipped, so the first error is the one returned.
HRESULT Emit(const SessionPlan& plan, Emitter& out)
{
    std::vector<uint8_t> block(kBlock);
    // Address and tag location are passed apart because the file set block is numbered from the
    // start of the partition: with partStart 272 and fsd 300 the block goes to 300 but is tagged
    // 28.
    auto udf = [&](UdfBlock what, uint32_t lba, uint32_t tagLocation) {
        HRESULT hr = out.padTo(lba);
        if (FAILED(hr)) return hr;
        BuildUdfBlock(plan, what, tagLocation, block.data());
        return out.blocks(block.data(), 1);
    };
    // The first 16 blocks of a session stay zero; ReadVolume looks for descriptors from start + 16
    // on.
    HRESULT hr = out.padTo(plan.start + 16);
    if (plan.kind.iso) {
        BuildVolumeDescriptor(plan, false, block.data());
        if (SUCCEEDED(hr)) hr = out.blocks(block.data(), 1);
        BuildVolumeDescriptor(plan, true, block.data());
        if (SUCCEEDED(hr)) hr = out.blocks(block.data(), 1);
        BuildTerminator(block.data());
        if (SUCCEEDED(hr)) hr = out.blocks(block.data(), 1);
    }
    if (plan.kind.udf) {
        if (SUCCEEDED(hr)) hr = udf(UdfBlock::Bea, plan.bea, plan.bea);
        if (SUCCEEDED(hr)) hr = udf(UdfBlock::Nsr, plan.nsr, plan.nsr);
        if (SUCCEEDED(hr)) hr = udf(UdfBlock::Tea, plan.tea, plan.tea);
        for (uint32_t vds : {plan.mainVds, plan.reserveVds}) {
            uint32_t i = 0;
            for (UdfBlock b : {UdfBlock::Pvd, UdfBlock::Iuvd, UdfBlock::Pd, UdfBlock::Lvd, UdfBlock::Usd, UdfBlock::Td})
                if (SUCCEEDED(hr)) { hr = udf(b, vds + i, vds + i); ++i; }
        }
        if (SUCCEEDED(hr)) hr = udf(UdfBlock::Lvid, plan.lvid, plan.lvid);
        if (SUCCEEDED(hr)) hr = udf(UdfBlock::LvidTd, plan.lvid + 1, plan.lvid + 1);
        if (SUCCEEDED(hr)) hr = udf(UdfBlock::Anchor, plan.avdp1, plan.avdp1);
    }
    if (plan.kind.iso && SUCCEEDED(hr)) {
        if (SUCCEEDED(hr)) hr = out.padTo(plan.isoPathL);
        // The four tables follow one another with no padTo() between them, so the plan has to
        // place them back to back in this order, each rounded up to whole blocks. The volume
        // descriptors point to them by the planned addresses.
        if (SUCCEEDED(hr)) hr = out.bytes(BuildPathTable(plan, false, false));
        if (SUCCEEDED(hr)) hr = out.bytes(BuildPathTable(plan, false, true));
        if (SUCCEEDED(hr)) hr = out.bytes(BuildPathTable(plan, true, false));
        if (SUCCEEDED(hr)) hr = out.bytes(BuildPathTable(plan, true, true));
        for (size_t i = 0; i < plan.isoDirs.size() && SUCCEEDED(hr); ++i) {
            hr = out.padTo(plan.isoDirs[i].lba);
            if (SUCCEEDED(hr)) hr = out.bytes(BuildIsoDirectory(plan, int(i), false));
        }
        for (size_t i = 0; i < plan.dirs.size() && SUCCEEDED(hr); ++i) {
            hr = out.padTo(plan.dirs[i].jolLba);
            if (SUCCEEDED(hr)) hr = out.bytes(BuildIsoDirectory(plan, int(i), true));
        }
    }
    if (plan.kind.udf && SUCCEEDED(hr)) {
        hr = udf(UdfBlock::Fsd, plan.fsd, plan.fsd - plan.partStart);
        for (size_t i = 0; i < plan.dirs.size() && SUCCEEDED(hr); ++i) {
            memset(block.data(), 0, kBlock);
            BuildUdfDirEntry(plan, int(i), block.data());
            hr = out.padTo(plan.partStart + plan.dirs[i].udfFe);
            if (SUCCEEDED(hr)) hr = out.blocks(block.data(), 1);
            if (SUCCEEDED(hr)) hr = out.bytes(BuildUdfDirectory(plan, int(i)));
        }
        for (size_t i = 0; i < plan.files.size() && SUCCEEDED(hr); ++i) {
            memset(block.data(), 0, kBlock);
            BuildUdfFileEntry(plan, int(i), block.data());
            hr = out.padTo(plan.partStart + plan.files[i].udfFe);
            if (SUCCEEDED(hr)) hr = out.blocks(block.data(), 1);
        }
    }
    // The read-ahead is drawn on in the order of this list, so it must hold just the files the
    // loop below takes from it, in the same order; otherwise data would land at another file's
    // address. Suits() therefore has to refuse what that loop skips: empty files and files with
    // prior extents.
    std::vector<const PlanFile*> ahead;
    for (size_t i : plan.dataOrder)
        if (ReadAhead::Suits(plan.files[i])) ahead.push_back(&plan.files[i]);
    ReadAhead reader(std::move(ahead));
    for (size_t i = 0; i < plan.dataOrder.size() && SUCCEEDED(hr); ++i) {
        const PlanFile& f = plan.files[plan.dataOrder[i]];
        // Prior extents are data that the disc holds already, so such a file is not copied again;
        // an empty file has nothing to write.
        if (!f.node->prior.empty() || !f.size) continue;
        hr = out.padTo(f.dataLba);
        if (FAILED(hr)) break;
        if (!ReadAhead::Suits(f)) {
            hr = WriteFileData(out, f);
            continue;
        }
        // Passed on where the read-ahead put them: the file sink writes them
        // from there.
        std::shared_ptr<const void> owner;
        const uint8_t* data = nullptr;
        size_t len = 0;
        hr = reader.next(&owner, &data, &len);
        if (SUCCEEDED(hr)) hr = out.lend(owner, data, len / kBlock);
    }
    if (plan.kind.udf && SUCCEEDED(hr)) hr = udf(UdfBlock::Anchor, plan.avdp2, plan.avdp2);
    if (SUCCEEDED(hr)) hr = out.padTo(plan.end);
    if (SUCCEEDED(hr) && out.pos() != plan.end) hr = E_UNEXPECTED;
    if (SUCCEEDED(hr)) hr = out.report(true);
    return hr;
}

}  // namespace

// Room for sinks without a buffer of their own: at most 1 MiB and at least one block. A request of
// 64 MiB thus gets 1 MiB, and WriteFileData comes back for the rest. The pointer holds until the
// next call, as resize() may move the buffer.
HRESULT BlockSink::reserve(size_t want, uint8_t** room, size_t* got)
{
    const size_t kScratch = 1 << 20;
    size_t n = want < kScratch ? want : kScratch;
    if (n < kBlock) n = kBlock;
    m_scratch.resize(n);
    *room = m_scratch.data();
    *got = n;
    return S_OK;
}

// Writes from the start of the scratch buffer, so len must not exceed the room the last reserve()
// gave.
HRESULT BlockSink::commit(size_t len)
{
    return len ? write(m_scratch.data(), len) : S_OK;
}

HRESULT BlockSink::lend(const std::shared_ptr<const void>&, const uint8_t* data, size_t len)
{
    return len ? write(data, len) : S_OK;
}

HRESULT ComputeSessionBlocks(const Layout& layout, const WriteOptions& options, uint64_t* blocks)
{
    if (!blocks) return E_POINTER;
    SessionPlan plan;
    HRESULT hr = plan.build(layout, options);
    if (FAILED(hr)) return hr;
    *blocks = plan.end - plan.start;
    return S_OK;
}

// The sink is given bytes in order but no addresses, so it must already stand at plan.start;
// AppendSessionToFile seeks there first.
HRESULT WriteSession(const Layout& layout, const WriteOptions& options, BlockSink& sink, const ProgressFn& progress)
{
    SessionPlan plan;
    HRESULT hr = plan.build(layout, options);
    if (FAILED(hr)) return hr;
    Emitter out(sink, plan.start, plan.end, progress);
    return Emit(plan, out);
}

HRESULT WriteIsoFile(const Layout& layout, const WriteOptions& options, const std::wstring& path,
                     const ProgressFn& progress)
{
    // A new file begins at block 0, so addresses planned from another start would not match their
    // place in it.
    if (options.startLba != 0) return E_INVALIDARG;
    return WriteFileAtomically(path, [&](FileSink& sink) { return WriteSession(layout, options, sink, progress); });
}

HRESULT AppendSessionToFile(const Layout& layout, WriteOptions options, const std::wstring& path,
                            const ProgressFn& progress, uint32_t* sessionStart)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size;
    HRESULT hr = S_OK;
    if (!GetFileSizeEx(h, &size)) hr = HRESULT_FROM_WIN32(GetLastError());
    uint64_t old = uint64_t(size.QuadPart);
    // Start 0 stands for right behind the existing data, rounded up to a block: an image of 5000
    // bytes with 2048-byte blocks gets its session at block 3. A start given by the caller may
    // leave a gap but not reach into the old bytes.
    if (SUCCEEDED(hr) && options.startLba == 0) {
        uint64_t first = (old + kBlock - 1) / kBlock;
        if (first > 0xFFFFFFF0ull) hr = kErrVolumeTooLarge;
        options.startLba = uint32_t(first);
    }
    if (SUCCEEDED(hr) && uint64_t(options.startLba) * kBlock < old) hr = E_INVALIDARG;
    LARGE_INTEGER at;
    at.QuadPart = int64_t(options.startLba) * kBlock;
    if (SUCCEEDED(hr) && !SetFilePointerEx(h, at, NULL, FILE_BEGIN)) hr = HRESULT_FROM_WIN32(GetLastError());
    if (SUCCEEDED(hr)) {
        // The inner block ends the sink's life before the handle is cut back or closed. The flush
        // counts as part of the write: if it fails, the session is taken back too.
        FileSink sink(h);
        hr = WriteSession(layout, options, sink, progress);
        if (SUCCEEDED(hr)) hr = sink.flush();
    }
    if (FAILED(hr)) {
        // Cut the file back so that no half-written session remains.
        SetFilePointerEx(h, size, NULL, FILE_BEGIN);
        SetEndOfFile(h);
    } else if (sessionStart) {
        *sessionStart = options.startLba;
    }
    CloseHandle(h);
    return hr;
}

HRESULT ListImagePaths(const Layout& layout, const WriteOptions& options, const ListingFn& fn)
{
    SessionPlan plan;
    HRESULT hr = plan.build(layout, options);
    if (FAILED(hr)) return hr;
    auto w = [](const std::u16string& s) { return std::wstring(s.begin(), s.end()); };
    for (char view : {'I', 'J', 'U'}) {
        if (view == 'I' ? !plan.kind.iso : view == 'J' ? !plan.kind.iso : !plan.kind.udf) continue;
        bool iso = view == 'I';
        size_t count = iso ? plan.isoDirs.size() : plan.dirs.size();
        std::vector<std::wstring> paths(count);
        for (size_t d = 0; d < count; ++d) {
            const std::vector<PlanRef>& refs = iso ? plan.isoDirs[d].entries
                                               : view == 'J' ? plan.dirs[d].joliet : plan.dirs[d].udf;
            for (const PlanRef& r : refs) {
                // The root's path stays empty, so its entries begin with a slash. A folder's path
                // is set while its parent is handled, so parents must have lower indexes than
                // their children: with A at index 1, paths[1] becomes /A before its file B is
                // listed as /A/B.
                std::wstring p = paths[d] + L"/" + w(r.name);
                if (r.folder) paths[r.target] = p;
                else fn(view, p, *plan.files[r.target].node);
            }
        }
    }
    return S_OK;
}

}  // namespace discfs
