#pragma once
// The server's creatable class: a stateless factory of log objects with a
// dual class interface.  It may be aggregated.

#include "TraceLog.h"
#include "comserver/AggregatableObject.h"
#include "comserver/DualDispatch.h"

namespace tracelog {

class TXXLogCObj : public comserver::AggregatableObject,
                   public comserver::DualDispatch<ITXXLogCObj>,
                   public ILogFactory {
public:
    explicit TXXLogCObj(IUnknown* outer);

    COMSERVER_FORWARD_UNKNOWN()

    STDMETHODIMP CreateFileLog(ILogFile** log, const char* path, BOOL append, BOOL numbering,
                               BOOL stamping, BOOL banner) override;
    STDMETHODIMP CreateFileLog2(ILogFile** log, const char* path, BOOL append, BOOL numbering,
                                BOOL stamping, BOOL banner) override;
    STDMETHODIMP CreateSinkLog(ILogFile** log, ILogSink* sink, BOOL append, BOOL numbering,
                               BOOL stamping, BOOL banner) override;

protected:
    void* findInterface(REFIID iid) override;
};

}  // namespace tracelog
