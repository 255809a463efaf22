#pragma once
// Guard pages for the buffers of a test.  While a GuardPages object lives,
// every block the program's operator new hands out lies against a page that
// is not mapped: right after its last byte (After) or right before its
// first (Before), so that a read or a write past that end faults at once.
// A freed block is unmapped too, so a use after free faults as well.
// Outside such a scope blocks come from the ordinary heap; blocks of either
// kind may be freed at any time, inside a scope or not.
//
// A program that links this library has its operator new and delete
// replaced; only code linked into the program itself is covered (a DLL
// keeps its own heap).

#include <cstddef>

namespace testkit {

class GuardPages {
public:
    enum Side { After, Before };
    explicit GuardPages(Side side);
    ~GuardPages();
    GuardPages(const GuardPages&) = delete;
    GuardPages& operator=(const GuardPages&) = delete;

    // Whether p is the start of a block placed against a guard page.
    static bool guarded(const void* p);
    // Blocks asked for inside a scope that did not fit the guarded area
    // and came from the heap instead.
    static unsigned long missed();
};

}  // namespace testkit
