#include "TXXLogCObj.h"

#include <new>

#include "FileLog.h"
#include "SinkLog.h"

namespace tracelog {

namespace {

// Opens a new log and hands it out as iid.  The object lives on the
// reference held here until the caller's query takes one of its own, so a
// failed open or query destroys it.
template <class Log, class Target>
HRESULT openLog(REFIID iid, ILogFile** out, Target target, BOOL append, BOOL numbering,
                BOOL stamping, BOOL banner) {
    // Without an out-pointer the log could never be used; nothing is opened
    // (an existing file is not emptied).
    if (!out) return E_POINTER;
    *out = nullptr;
    Log* log = new (std::nothrow) Log;
    if (!log) return E_OUTOFMEMORY;
    log->AddRef();
    HRESULT hr = log->open(target, append, numbering, stamping, banner);
    if (SUCCEEDED(hr)) hr = log->QueryInterface(iid, reinterpret_cast<void**>(out));
    log->Release();
    return hr;
}

}  // namespace

TXXLogCObj::TXXLogCObj(IUnknown* outer)
    : comserver::AggregatableObject(outer), comserver::DualDispatch<ITXXLogCObj>(IID_ITXXLogCObj) {}

void* TXXLogCObj::findInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_ITXXLogCObj) || IsEqualIID(iid, IID_IDispatch))
        return static_cast<ITXXLogCObj*>(this);
    if (IsEqualIID(iid, IID_ILogFactory) || IsEqualIID(iid, IID_ILogFactory2) ||
        IsEqualIID(iid, IID_ILogFactory3))
        return static_cast<ILogFactory*>(this);
    return nullptr;
}

STDMETHODIMP TXXLogCObj::CreateFileLog(ILogFile** log, const char* path, BOOL append,
                                       BOOL numbering, BOOL stamping, BOOL banner) {
    return openLog<FileLog>(IID_ILogFile, log, path, append, numbering, stamping, banner);
}

STDMETHODIMP TXXLogCObj::CreateFileLog2(ILogFile** log, const char* path, BOOL append,
                                        BOOL numbering, BOOL stamping, BOOL banner) {
    return openLog<FileLog>(IID_ILogFile2, log, path, append, numbering, stamping, banner);
}

STDMETHODIMP TXXLogCObj::CreateSinkLog(ILogFile** log, ILogSink* sink, BOOL append,
                                       BOOL numbering, BOOL stamping, BOOL banner) {
    return openLog<SinkLog>(IID_ILogFile2, log, sink, append, numbering, stamping, banner);
}

}  // namespace tracelog
