// Read-ahead of small source files.
#include "ReadAhead.h"

#include <discfs/Errors.h>

namespace discfs {

namespace {

size_t Padded(uint64_t size) { return size_t((size + kBlock - 1) / kBlock * kBlock); }

// One open, one read of the whole file into `to`, one close.
HRESULT ReadWhole(const PlanFile& f, uint8_t* to)
{
    HANDLE h = CreateFileW(f.node->sourcePath.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return kErrSourceMissing;
    // One byte more is asked for: a file that has grown since it was added
    // is refused as one that has shrunk is.
    DWORD got = 0;
    HRESULT hr = S_OK;
    if (!ReadFile(h, to, DWORD(f.size) + 1, &got, NULL)) hr = HRESULT_FROM_WIN32(GetLastError());
    else if (got != f.size) hr = kErrSourceChanged;
    CloseHandle(h);
    return hr;
}

}  // namespace

bool ReadAhead::Suits(const PlanFile& f)
{
    return f.node->prior.empty() && !f.node->content && !f.node->sourcePath.empty() && f.size > 0 &&
           f.size <= kMaxFileSize;
}

ReadAhead::ReadAhead(std::vector<const PlanFile*> files, unsigned threads)
    : m_files(std::move(files)), m_slots(m_files.size())
{
    // Batches of consecutive files, closed at kBatch files or kBatchBytes.
    size_t bytes = 0;
    for (size_t i = 0; i < m_files.size(); ++i) {
        size_t padded = Padded(m_files[i]->size);
        if (m_batchStart.empty() || i - m_batchStart.back() == kBatch || bytes + padded > kBatchBytes) {
            m_batchStart.push_back(i);
            m_batchBytes.push_back(0);
            bytes = 0;
        }
        m_slots[i].offset = bytes;
        m_slots[i].length = padded;
        bytes += padded;
        m_batchBytes.back() += padded;
    }
    m_batches = m_batchBytes.size();
    m_batchStart.push_back(m_files.size());
    m_buffers.resize(m_batches);
    m_batchDone.reset(new std::atomic<bool>[m_batches]);
    for (size_t b = 0; b < m_batches; ++b) m_batchDone[b] = false;
    if (m_files.empty()) return;
    if (threads == 0) threads = 1;
    if (threads > m_batches) threads = unsigned(m_batches);
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_workable.notify_all();
    for (std::thread& t : m_threads) t.join();
}

bool ReadAhead::batchTakeable() const
{
    return m_taken < m_consumedBatches + kWindowBatches &&
           (m_bytesAhead == 0 || m_bytesAhead + m_batchBytes[m_taken] <= kWindowBytes);
}

// The batch's files one after another into one buffer, whose padding stays
// zero.  A file that has grown puts one byte past its end, in its padding or
// in the next file's place (or the spare last byte); it is refused, and so
// is the image.
void ReadAhead::readBatch(size_t b)
{
    auto buffer = std::make_shared<std::vector<uint8_t>>(size_t(m_batchBytes[b]) + 1, 0);
    for (size_t i = m_batchStart[b]; i < m_batchStart[b + 1]; ++i) {
        if (m_stop) break;  // the reader is going away
        m_slots[i].hr = ReadWhole(*m_files[i], buffer->data() + m_slots[i].offset);
    }
    m_buffers[b] = std::move(buffer);
}

void ReadAhead::work()
{
    for (;;) {
        size_t b;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_workable.wait(hold, [this] { return m_stop || m_taken == m_batches || batchTakeable(); });
            if (m_stop || m_taken == m_batches) return;
            b = m_taken++;
            m_bytesAhead += m_batchBytes[b];
        }
        readBatch(b);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_batchDone[b].store(true, std::memory_order_release);
        }
        m_ready.notify_all();
    }
}

HRESULT ReadAhead::next(std::shared_ptr<const void>* owner, const uint8_t** data, size_t* len)
{
    if (m_consumed >= m_files.size()) return E_UNEXPECTED;
    size_t b = m_consumedBatch;
    if (!m_batchDone[b].load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_ready.wait(hold, [&] { return m_batchDone[b].load(std::memory_order_acquire); });
    }
    const Slot& slot = m_slots[m_consumed];
    *owner = m_buffers[b];
    *data = m_buffers[b]->data() + slot.offset;
    *len = slot.length;
    HRESULT hr = slot.hr;
    ++m_consumed;
    if (m_consumed == m_batchStart[b + 1]) {
        // The buffer lives on only with those it was handed to.
        m_buffers[b].reset();
        ++m_consumedBatch;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_bytesAhead -= m_batchBytes[b];
            ++m_consumedBatches;
        }
        m_workable.notify_all();
    }
    return hr;
}

}  // namespace discfs
