/*
 * Forwards record pieces to a client's ILogSink, on which it holds a reference until it is
 * destroyed or reopened.
 */
#include "SinkLog.h"

namespace tracelog {

SinkLog::~SinkLog() {
    if (m_sink) {
        m_sink->Finish(0, 0);
        m_sink->Release();
    }
}

HRESULT SinkLog::open(ILogSink* sink, BOOL append, BOOL numbering, BOOL stamping, BOOL banner) {
    if (!sink) return E_INVALIDARG;
    // Referenced before the old sink is released, so reopening with the same sink cannot destroy
    // it in between.
    sink->AddRef();
    if (m_sink) m_sink->Release();
    m_sink = sink;
    if (!append) m_sink->Reset();
    start(numbering, stamping);
    if (banner) writeBanner();
    return S_OK;
}

STDMETHODIMP SinkLog::Close() {
    // The sink stays: the log can go on writing to it.
    if (m_sink) m_sink->Finish(0, 0);
    return S_OK;
}

STDMETHODIMP SinkLog::WriteRaw(const char* text, BOOL lineEnd) {
    if (!m_sink || !text) return E_INVALIDARG;
    return m_sink->Output(text, lineEnd ? 1 : 0);
}

}  // namespace tracelog
