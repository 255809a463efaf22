/*
 * Decides which notification records of a burn are taken, thinning out progress and dropping
 * repeated statuses. digest switches on the record's kind under the lock and compares it with what
 * was last seen; the end records reset part of that memory for the next run.
 */
#include "hostapi/RecordFilter.h"

#include <cstdio>

#include "World.h"
#include "hostapi/EngineTexts.h"

namespace txengine {

namespace {

// The text a record's value addresses, or nullptr.
const char* textAt(long value) { return value ? reinterpret_cast<const char*>(value) : nullptr; }

}  // namespace

void RecordFilter::resetDisplayTime() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_shownOnce = false;
}

// Called with m_lock held. The first percent after a reset, 0 and 100 pass at once; others must
// differ from the last one shown and come at least the interval after it. A refused percent leaves
// the time and value alone, so the wait still counts from the last one shown.
bool RecordFilter::progress(long percent) {
    if (percent < 0 || percent > 100) return false;
    const ULONGLONG now = worldTimeMs();
    bool passes = !m_shownOnce || percent == 0 || percent == 100 ||
                  (percent != m_lastPercent && now - m_shownAt >= BURN_PROGRESS_INTERVAL_MS);
    if (passes) {
        m_shownOnce = true;
        m_shownAt = now;
        m_lastPercent = percent;
    }
    return passes;
}

bool RecordFilter::digest(_cbnotify_tag* record) {
    if (!record) return false;
    std::lock_guard<std::mutex> hold(m_lock);
    switch (record->nKind) {
    case BURN_NOTIFY_MESSAGE: {
        // The text is ended by force before it is read as a string, since the sender may have
        // filled the whole array.
        record->szText[sizeof record->szText - 1] = 0;
        if (!record->szText[0] && isStatusId(record->lValue))
            loadEngineText((DWORD)record->lValue, record->szText, sizeof record->szText);
        std::string text = record->szText;
        // Here true means an empty or repeated message; a new one is remembered and answered with
        // false.
        if (text.empty() || text == m_lastMessage) return true;
        m_lastMessage = text;
        return false;
    }
    case BURN_NOTIFY_PROGRESS:
        return progress(record->lValue);
    case BURN_NOTIFY_ENDED:
        m_shownOnce = false;
        m_lastMessage.clear();
        return true;
    case BURN_NOTIFY_STATUS: {
        const char* text = textAt(record->lValue);
        // The comparison is by content, so the same words at another address still count as a
        // repeat.
        if (!text || !*text || m_lastStatus == text) return false;
        m_lastStatus = text;
        return true;
    }
    case BURN_NOTIFY_PHASE:
    case BURN_NOTIFY_THREAD:
        return true;
    case BURN_NOTIFY_NOTE: {
        const char* text = textAt(record->lValue);
        return text && *text;
    }
    case BURN_NOTIFY_FINISHED:
        m_shownOnce = false;
        return true;
    default:
        return false;
    }
}

}  // namespace txengine
