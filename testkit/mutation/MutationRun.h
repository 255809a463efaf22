#pragma once
// Runs a parser's check over seeded mutations of a small input.  Each case
// runs under guard pages (after the buffers for even cases, before them for
// odd ones) and within a time bound: a case that takes more processor time
// fails the test, one that does not end within ten times the bound (at least
// a minute) stops the program after naming itself, and a case that faults
// names itself before the program ends.  The input of a
// failing, endless or faulting case is left in the folder "mutation-cases"
// of the current folder (name-N.bin), to be kept as a fixture once the
// fault is mended.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/mutation/Mutator.h"

namespace testkit {

struct MutationCase {
    int index = 0;
    std::string bytes;  // the mutated input
    // The same bytes in a block of exactly their size, made under the
    // case's guard pages: parse this one where a parser takes memory.
    std::vector<unsigned char> data;
    std::string edits;  // what the mutator did
};

struct MutationRun {
    std::string name;         // names the saved inputs and the messages
    int cases = 300;
    DWORD timeLimitMs = 10000;  // processor time; a case that takes more fails
    // Stops after this many failing cases (their messages say enough).
    int failureLimit = 3;

    // Calls check for every case; check reports with GoogleTest's
    // assertions.  The unchanged original runs first, as case -1.
    void run(const std::string& original, Mutator& mutator, const std::function<void(const MutationCase&)>& check) const;
};

// Writes bytes to a file; false when it cannot be written.
bool writeBytes(const std::string& path, const std::string& bytes);

}  // namespace testkit
