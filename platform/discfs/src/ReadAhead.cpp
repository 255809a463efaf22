// Read-ahead of small source files.
#include "ReadAhead.h"

#include <discfs/Errors.h>

namespace discfs {

namespace {

// One open, one read of the whole file, one close.
HRESULT ReadWhole(const PlanFile& f, std::vector<uint8_t>* data)
{
    HANDLE h = CreateFileW(f.node->sourcePath.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return kErrSourceMissing;
    // Padded to whole blocks here, so the writer passes the bytes on as they
    // are.  One byte more is asked for: a file that has grown since it was
    // added is refused as one that has shrunk is.
    size_t padded = size_t((f.size + kBlock - 1) / kBlock * kBlock);
    data->assign(padded + 1, 0);
    DWORD got = 0;
    HRESULT hr = S_OK;
    if (!ReadFile(h, data->data(), DWORD(f.size) + 1, &got, NULL)) hr = HRESULT_FROM_WIN32(GetLastError());
    else if (got != f.size) hr = kErrSourceChanged;
    CloseHandle(h);
    data->resize(padded);
    return hr;
}

}  // namespace

bool ReadAhead::Suits(const PlanFile& f)
{
    return f.node->prior.empty() && !f.node->content && !f.node->sourcePath.empty() && f.size > 0 &&
           f.size <= kMaxFileSize;
}

ReadAhead::ReadAhead(std::vector<const PlanFile*> files, unsigned threads)
    : m_files(std::move(files)), m_slots(m_files.size()), m_batches((m_files.size() + kBatch - 1) / kBatch),
      m_batchBytes(m_batches, 0), m_batchDone(new std::atomic<bool>[m_batches])
{
    for (size_t i = 0; i < m_files.size(); ++i) m_batchBytes[i / kBatch] += m_files[i]->size;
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
        size_t end = (b + 1) * kBatch < m_files.size() ? (b + 1) * kBatch : m_files.size();
        for (size_t i = b * kBatch; i < end; ++i) {
            if (m_stop) break;  // the reader is going away
            m_slots[i].hr = ReadWhole(*m_files[i], &m_slots[i].data);
        }
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_batchDone[b].store(true, std::memory_order_release);
        }
        m_ready.notify_all();
    }
}

HRESULT ReadAhead::next(std::vector<uint8_t>* bytes)
{
    if (m_consumed >= m_files.size()) return E_UNEXPECTED;
    size_t b = m_consumed / kBatch;
    if (!m_batchDone[b].load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_ready.wait(hold, [&] { return m_batchDone[b].load(std::memory_order_acquire); });
    }
    Slot& slot = m_slots[m_consumed];
    bytes->swap(slot.data);
    std::vector<uint8_t>().swap(slot.data);
    HRESULT hr = slot.hr;
    ++m_consumed;
    if (m_consumed % kBatch == 0 || m_consumed == m_files.size()) {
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
