#pragma once
// What a picture-disc build tells its caller: status ids, percents (each
// once, rising) and texts through the caller's callback, whose abort flag
// it reads.  A build without a callback runs silently and is never stopped.

#include <engine/PictureDiscInterfaces.h>

#include <cstdint>
#include <string>

namespace txengine {

class BuildReport {
public:
    explicit BuildReport(IPictureDiscCallBack* callback) : m_callback(callback) {}

    void status(int id);
    // The text is sent: the caller reads it before the call returns.
    void text(const std::string& text);
    // The build's percent; false when the caller asked to stop.
    bool percent(int value);
    // done of total within the build's percents from..to.
    bool part(uint64_t done, uint64_t total, int from, int to);
    bool aborted();

private:
    IPictureDiscCallBack* m_callback;
    int m_percent = -1;
};

}  // namespace txengine
