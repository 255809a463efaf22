/*
 * Turns recorder state into the numbers and records callers see, and turns address numbers, drive
 * texts or the stored last choice back into a recorder letter. The lookups work inside a session
 * the caller has opened, so several of them can form one step. Letter 0 means no recorder in each
 * of them.
 */
#include "hostapi/ActiveRecorder.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace txengine {

namespace {
const char kSection[] = "World";
const char kLastUsed[] = "LastUsed";
}  // namespace

RecorderNumbers numbersOf(const RecorderState& r) {
    RecorderNumbers n;
    // The unsigned cast keeps the number non-negative; recorder E gives 69.
    n.address1 = (unsigned char)r.letter;
    n.address2 = r.address[0];
    n.target = r.address[1];
    n.lun = r.address[2];
    n.caps = (long)r.caps;
    return n;
}

char letterForAddress(const WorldSession& session, int address1, int address2) {
    for (const RecorderState& r : session.recorders()) {
        RecorderNumbers n = numbersOf(r);
        // Target and lun are not compared, since callers select by the two address numbers alone.
        if (n.address1 == address1 && n.address2 == address2) return r.letter;
    }
    return 0;
}

char lastUsedLetter(const WorldSession& session) {
    return letterOfDriveText(session.ini().get(kSection, kLastUsed).c_str());
}

void setLastUsed(WorldSession& session, char letter) {
    const char text[] = {letter, 0};
    session.ini().set(kSection, kLastUsed, text);
}

char startingLetter(const WorldSession& session) {
    char last = lastUsedLetter(session);
    RecorderState r;
    // A stored letter whose recorder is gone or not present falls through to the first present
    // one.
    if (last && session.findRecorder(last, &r) && r.present) return last;
    for (const RecorderState& each : session.recorders())
        if (each.present) return each.letter;
    return 0;
}

char letterOfDriveText(const char* text) {
    if (!text) return 0;
    char letter = (char)std::toupper((unsigned char)text[0]);
    if (letter < 'A' || letter > 'Z') return 0;
    // Only the second character is checked: "E:\x" gives E, "EF" gives 0. An empty text has
    // already failed the range test.
    if (text[1] && text[1] != ':') return 0;
    return letter;
}

_deviceinfotag recordOf(const RecorderState& r) {
    _deviceinfotag t;
    std::memset(&t, 0, sizeof t);
    std::snprintf(t.szDescription, sizeof t.szDescription, "(%c:) %s %s %s <%c:>", r.letter, r.vendor.c_str(),
                  r.model.c_str(), r.revision.c_str(), r.letter);
    std::snprintf(t.szDeviceName, sizeof t.szDeviceName, "%s", r.name.c_str());
    RecorderNumbers n = numbersOf(r);
    t.nAddress1 = n.address1;
    t.nAddress2 = n.address2;
    t.lTarget = n.target;
    t.lLun = n.lun;
    t.lCaps = n.caps;
    return t;
}

}  // namespace txengine
