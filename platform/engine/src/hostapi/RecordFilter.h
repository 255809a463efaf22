#pragma once
// How the engine digests the notification records of a burn: the table in
// engine/BurnEngineInterfaces.h.  One filter per engine status object; its
// callers may be on any thread.

#include <engine/BurnEngineInterfaces.h>

#include <mutex>
#include <string>

namespace txengine {

class RecordFilter {
public:
    // TRUE when the record is taken (see the table).
    bool digest(_cbnotify_tag* record);
    // The next progress record passes whatever the time.
    void resetDisplayTime();

private:
    bool progress(long percent);
    std::mutex m_lock;
    bool m_shownOnce = false;   // a progress passed since the last reset
    ULONGLONG m_shownAt = 0;    // when it passed (ms)
    long m_lastPercent = -1;
    std::string m_lastMessage;  // kind 0
    std::string m_lastStatus;   // kind 3
};

}  // namespace txengine
