/*
 * Passes a build's statuses, texts and percents to the caller's callback, and returns the caller's
 * abort flag from the percent calls so that long steps can stop.
 */
#include "BuildReport.h"

namespace txengine {

void BuildReport::status(int id) {
    if (m_callback) m_callback->PostResult(PICDISC_WM_PROGRESS, PICDISC_CODE_STATUS, id);
}

void BuildReport::text(const std::string& text) {
    if (m_callback) m_callback->PostResult(PICDISC_WM_PROGRESS, PICDISC_CODE_TEXT, (long)(INT_PTR)text.c_str());
}

bool BuildReport::percent(int value) {
    if (value > 100) value = 100;
    if (value > m_percent) {
        m_percent = value;
        if (m_callback) m_callback->PostResult(PICDISC_WM_PROGRESS, PICDISC_CODE_PERCENT, value);
    }
    return !aborted();
}

bool BuildReport::part(uint64_t done, uint64_t total, int from, int to) {
    // With 50 of 200 done in the range 80 to 100 this gives 80 + 20 * 0.25 = 85. A total of 0
    // counts as finished and avoids the division.
    const int p = total ? from + (int)((double)(to - from) * (double)done / (double)total) : to;
    return percent(p);
}

bool BuildReport::aborted() { return m_callback && m_callback->IsAbort() != 0; }

}  // namespace txengine
