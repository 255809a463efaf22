#pragma once
// A log that hands its records, piece by piece, to the client's ILogSink.

#include "LogObject.h"

namespace tracelog {

class SinkLog : public LogObject {
public:
    SinkLog() = default;

    // Keeps the sink (Reset unless append), sets the switches and writes
    // the banner; E_INVALIDARG without a sink.
    HRESULT open(ILogSink* sink, BOOL append, BOOL numbering, BOOL stamping, BOOL banner);

    STDMETHODIMP Close() override;
    STDMETHODIMP WriteRaw(const char* text, BOOL lineEnd) override;

protected:
    ~SinkLog() override;
    bool hasOutput() const override { return m_sink != nullptr; }

private:
    ILogSink* m_sink = nullptr;
};

}  // namespace tracelog
