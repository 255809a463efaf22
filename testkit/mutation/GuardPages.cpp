#include "testkit/mutation/GuardPages.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace testkit {

namespace {

// One reserved area of address space; a block takes whole committed pages
// with at least one page that is never committed on either side.
const size_t kPage = 4096;
const size_t kArenaBytes = 256u << 20;
const size_t kPages = kArenaBytes / kPage;

uint8_t* g_arena = nullptr;
uint8_t g_used[kPages];       // 1 where a page belongs to a live block
uint32_t g_run[kPages];       // pages of the block whose first page this is
size_t g_cursor = 1;
volatile LONG g_lock = 0;
volatile LONG g_scopes = 0;
volatile LONG g_side = GuardPages::After;
volatile LONG g_missed = 0;

class Hold {
public:
    Hold() {
        while (InterlockedExchange(&g_lock, 1) != 0) Sleep(0);
    }
    ~Hold() { InterlockedExchange(&g_lock, 0); }
};

bool inArena(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return g_arena && b >= g_arena && b < g_arena + kArenaBytes;
}

// The first page in [from, to] that belongs to a block; kPages when none.
size_t firstUsed(size_t from, size_t to) {
    for (size_t i = from; i <= to; ++i)
        if (g_used[i]) return i;
    return kPages;
}

void* guardedAlloc(size_t size, bool before) {
    const size_t bytes = size ? size : 1;
    const size_t n = (bytes + kPage - 1) / kPage;
    Hold hold;
    if (!g_arena) {
        g_arena = static_cast<uint8_t*>(VirtualAlloc(nullptr, kArenaBytes, MEM_RESERVE, PAGE_NOACCESS));
        if (!g_arena) return nullptr;
    }
    if (n + 2 > kPages) return nullptr;
    // Next fit from where the last block ended, once round the area: n
    // free pages with a free page before and after them.
    size_t at = g_cursor, scanned = 0;
    while (scanned < 2 * kPages) {
        if (at + n + 1 >= kPages) {
            scanned += kPages - at;
            at = 1;
            continue;
        }
        const size_t used = firstUsed(at - 1, at + n);
        if (used != kPages) {
            scanned += used + 2 - at;
            at = used + 2;
            continue;
        }
        uint8_t* first = g_arena + at * kPage;
        if (!VirtualAlloc(first, n * kPage, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
        for (size_t i = 0; i < n; ++i) g_used[at + i] = 1;
        g_run[at] = (uint32_t)n;
        g_cursor = at + n + 1;
        // Against the page after: the block ends where its last page ends,
        // so it starts at an address as aligned as its size allows.
        return before ? first : first + n * kPage - bytes;
    }
    return nullptr;
}

void guardedFree(void* p) {
    Hold hold;
    const size_t at = (size_t)(static_cast<uint8_t*>(p) - g_arena) / kPage;
    const size_t n = g_run[at];
    if (n == 0) {
        fprintf(stderr, "guard pages: %p freed twice or never handed out\n", p);
        fflush(stderr);
        abort();
    }
    VirtualFree(g_arena + at * kPage, n * kPage, MEM_DECOMMIT);
    for (size_t i = 0; i < n; ++i) g_used[at + i] = 0;
    g_run[at] = 0;
}

void* allocate(size_t size) {
    if (g_scopes > 0) {
        if (void* p = guardedAlloc(size, g_side == GuardPages::Before)) return p;
        InterlockedIncrement(&g_missed);
    }
    return malloc(size ? size : 1);
}

void release(void* p) {
    if (!p) return;
    if (inArena(p)) guardedFree(p);
    else free(p);
}

}  // namespace

GuardPages::GuardPages(Side side) {
    InterlockedExchange(&g_side, side);
    InterlockedIncrement(&g_scopes);
}

GuardPages::~GuardPages() { InterlockedDecrement(&g_scopes); }

bool GuardPages::guarded(const void* p) {
    if (!inArena(p)) return false;
    Hold hold;
    const size_t at = (size_t)(static_cast<const uint8_t*>(p) - g_arena) / kPage;
    return g_run[at] != 0;
}

unsigned long GuardPages::missed() { return (unsigned long)g_missed; }

}  // namespace testkit

// The program's allocation functions.  The other forms of the standard
// library (arrays, nothrow, sized delete) forward to these two.
void* operator new(size_t size) {
    void* p = testkit::allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { testkit::release(p); }
void operator delete[](void* p) noexcept { testkit::release(p); }
void operator delete(void* p, size_t) noexcept { testkit::release(p); }
void operator delete[](void* p, size_t) noexcept { testkit::release(p); }
