/*
 * Builds log records from small pieces and hands them to WriteRaw, which a subclass directs to its
 * output. WriteLine, Write and Printf lead to writeRecord, which emits number, stamp, tabs and
 * text under the switches that start sets. The object deletes itself when its last reference is
 * released.
 */
#include "LogObject.h"

#include <cstdarg>
#include <cstdio>

#include "Banner.h"
#include "RecordFormat.h"

namespace tracelog {

STDMETHODIMP LogObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ILogFile) &&
        !IsEqualIID(iid, IID_ILogFile2))
        return E_NOINTERFACE;
    *object = static_cast<ILogFile*>(this);
    AddRef();
    return S_OK;
}

// The count starts at 0, so the creator has to take the first reference itself.
STDMETHODIMP_(ULONG) LogObject::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) LogObject::Release() {
    if (--m_refs > 0) return m_refs;
    delete this;
    return 0;
}

void LogObject::start(BOOL numbering, BOOL stamping) {
    m_numbering = numbering != FALSE;
    m_stamping = stamping != FALSE;
    m_counter = 1;
}

void LogObject::writeBanner() {
    VersionRecord version;
    if (!readVersion(version)) return;
    // The pieces bypass writeRecord, so the banner carries no number and the first numbered record
    // is still 1.
    for (const BannerPiece& piece : bannerPieces(version))
        WriteRaw(piece.text.c_str(), piece.lineEnd);
}

HRESULT LogObject::writeRecord(int indent, const char* text, bool numbered, bool stamped,
                               bool lineEnd) {
    if (!hasOutput() || !text) return E_FAIL;
    bool wroteNumber = false;
    if (m_numbering) {
        if (numbered) {
            WriteRaw(formatLineNumber(m_counter++).c_str(), FALSE);
            wroteNumber = true;
        } else if (lineEnd) {
            // An unnumbered line starts the numbering over.
            m_counter = 1;
        }
    }
    bool wroteStamp = false;
    if (m_stamping && stamped) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        WriteRaw(formatTimeStamp(now, wroteNumber).c_str(), FALSE);
        wroteStamp = true;
    }
    // An indent beyond any nesting a log shows is held at kMaxIndent: one
    // of 100,000,000 once wrote 100 MB of tabs.
    const int depth = indent < kMaxIndent ? indent : kMaxIndent;
    // One extra tab separates a number or stamp from the text: indent 2 gives three tabs after a
    // number and two without. A negative indent gives no tabs.
    int tabs = (wroteNumber || wroteStamp) ? depth + 1 : depth;
    for (int i = 0; i < tabs; ++i) WriteRaw("\t", FALSE);
    WriteRaw(text, lineEnd ? TRUE : FALSE);
    return S_OK;
}

STDMETHODIMP LogObject::WriteLine(int indent, const char* text, BOOL numbered, BOOL stamped) {
    return writeRecord(indent, text, numbered != FALSE, stamped != FALSE, true);
}

STDMETHODIMP LogObject::Write(int indent, const char* text, BOOL numbered, BOOL stamped) {
    // Checked here as well as in writeRecord, because endsWithLineBreak measures the text and must
    // not get null.
    if (!hasOutput() || !text) return E_FAIL;
    return writeRecord(indent, text, numbered && !endsWithLineBreak(text), stamped != FALSE,
                       false);
}

HRESULT STDMETHODVCALLTYPE LogObject::Printf(int indent, BOOL numbered, BOOL stamped,
                                             const char* format, ...) {
    if (!format) return S_OK;
    char text[kPrintfBuffer];
    va_list args;
    va_start(args, format);
    // Longer text is cut short; _vsnprintf leaves no terminator then.
    _vsnprintf(text, sizeof text - 1, format, args);
    va_end(args);
    text[sizeof text - 1] = '\0';
    // The result is not looked at, so the text is echoed even when the log has no output.
    WriteLine(indent, text, numbered, stamped);
    echoFormatted(text);
    return S_OK;
}

}  // namespace tracelog
