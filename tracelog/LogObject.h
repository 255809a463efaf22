#pragma once
// What file logs and sink logs share: the reference count, the interface
// ids, the record format (number, stamp, tabs, text) and the banner.  A
// subclass says where the pieces go through WriteRaw.
//
// A log object has no lock: it is used by one thread at a time.

#include <windows.h>

#include "TraceLog.h"
#include "comserver/ServerModule.h"

namespace tracelog {

class LogObject : public ILogFile {
public:
    LogObject(const LogObject&) = delete;
    LogObject& operator=(const LogObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP WriteLine(int indent, const char* text, BOOL numbered, BOOL stamped) override;
    HRESULT STDMETHODVCALLTYPE Printf(int indent, BOOL numbered, BOOL stamped, const char* format,
                                  ...) override;
    STDMETHODIMP Write(int indent, const char* text, BOOL numbered, BOOL stamped) override;

    // Longest Printf text, terminator included.
    static const int kPrintfBuffer = 1024;

protected:
    LogObject() = default;
    virtual ~LogObject() = default;

    // Numbering and stamping switches and a fresh line counter (opening).
    void start(BOOL numbering, BOOL stamping);
    void writeBanner();

    // Whether there is anywhere to write to.
    virtual bool hasOutput() const = 0;
    // Called with Printf's formatted text after it is written.
    virtual void echoFormatted(const char* text) { (void)text; }

private:
    HRESULT writeRecord(int indent, const char* text, bool numbered, bool stamped, bool lineEnd);

    comserver::ModuleLock m_moduleLock;
    LONG m_refs = 0;
    bool m_numbering = false;
    bool m_stamping = false;
    int m_counter = 1;
};

}  // namespace tracelog
