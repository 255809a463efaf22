#pragma once
// A log that writes its records to a file.

#include <cstdio>

#include "LogObject.h"

namespace tracelog {

class FileLog : public LogObject {
public:
    FileLog() = default;

    // Opens path (appending or emptying it), sets the switches and writes
    // the banner; E_FAIL when the file cannot be opened.
    HRESULT open(const char* path, BOOL append, BOOL numbering, BOOL stamping, BOOL banner);

    STDMETHODIMP Close() override;
    STDMETHODIMP WriteRaw(const char* text, BOOL lineEnd) override;

protected:
    ~FileLog() override;
    bool hasOutput() const override { return m_file != nullptr; }
    void echoFormatted(const char* text) override;

private:
    FILE* m_file = nullptr;
};

}  // namespace tracelog
