/*
 * Gets the log from TraceLog's COM factory and hands the caller one reference; writing and
 * flushing accept a null log, so a build can run without one.
 */
#include "BuildLog.h"

#include <TraceLog.h>

#include "Media.h"

namespace btcore {

ILogFile* OpenBuildLog(const std::string& folder) {
    if (folder.empty() || !FolderExists(folder)) return nullptr;
    ILogFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TXXLogCObj, nullptr, CLSCTX_INPROC_SERVER, IID_ILogFactory, (void**)&factory)))
        return nullptr;
    ILogFile* log = nullptr;
    const std::string path = WithSlash(folder) + "BurnThread.log";
    if (FAILED(factory->CreateFileLog(&log, path.c_str(), TRUE, TRUE, TRUE, FALSE))) log = nullptr;
    factory->Release();
    return log;
}

ILogFile* FlushLog(ILogFile* log, const std::string& folder) {
    if (!log) return nullptr;
    // The old object lets go of the file before a new one opens it; the caller's pointer is spent
    // and must be replaced by the result.
    log->Close();
    log->Release();
    return OpenBuildLog(folder);
}

void WriteLog(ILogFile* log, const std::string& text) {
    if (log) log->WriteLine(0, text.c_str(), TRUE, TRUE);
}

}  // namespace btcore
