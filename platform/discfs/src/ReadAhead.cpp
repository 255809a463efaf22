// Read-ahead of small source files.
#include "ReadAhead.h"

#include <discfs/Errors.h>

namespace discfs {

namespace {

HRESULT ReadWhole(const PlanFile& f, std::vector<uint8_t>* data)
{
    HANDLE h = CreateFileW(f.node->sourcePath.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return kErrSourceMissing;
    // Padded to whole blocks here, so the writer passes the bytes on as they are.
    data->assign(size_t((f.size + kBlock - 1) / kBlock * kBlock), 0);
    DWORD got = 0;
    HRESULT hr = S_OK;
    if (!ReadFile(h, data->data(), DWORD(f.size), &got, NULL)) hr = HRESULT_FROM_WIN32(GetLastError());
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
    if (m_files.empty()) return;
    if (threads == 0) threads = 1;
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

void ReadAhead::work()
{
    for (;;) {
        size_t i;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_workable.wait(hold, [this] {
                return m_stop || m_taken == m_files.size() ||
                       (m_taken < m_consumed + kWindow && m_bytesAhead + m_files[m_taken]->size <= kWindowBytes);
            });
            if (m_stop || m_taken == m_files.size()) return;
            i = m_taken++;
            m_bytesAhead += m_files[i]->size;
        }
        std::vector<uint8_t> data;
        HRESULT hr = ReadWhole(*m_files[i], &data);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_slots[i].data.swap(data);
            m_slots[i].hr = hr;
            m_slots[i].done = true;
        }
        m_ready.notify_all();
    }
}

HRESULT ReadAhead::next(std::vector<uint8_t>* bytes)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_consumed >= m_files.size()) return E_UNEXPECTED;
    Slot& slot = m_slots[m_consumed];
    m_ready.wait(hold, [&] { return slot.done; });
    bytes->swap(slot.data);
    std::vector<uint8_t>().swap(slot.data);
    HRESULT hr = slot.hr;
    m_bytesAhead -= m_files[m_consumed]->size;
    ++m_consumed;
    hold.unlock();
    m_workable.notify_all();
    return hr;
}

}  // namespace discfs
