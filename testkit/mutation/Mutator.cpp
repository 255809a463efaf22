/*
 * Produces damaged copies of a byte string from a small seeded generator. mutate draws one to
 * three edits, and each edit draws its position, length and content from the same state, then
 * appends a description of itself. A result therefore depends on every draw before it: adding,
 * dropping or reordering a draw changes all later cases for a seed. Positions come from place,
 * which keeps them in the region, and room limits how far an overwrite or copy may run.
 */
#include "testkit/mutation/Mutator.h"

#include <cstdio>

namespace testkit {

namespace {

// Arguments are passed as unsigned long, so a format may use only %lu or %lx; spare arguments are
// ignored.
std::string describe(const char* format, unsigned long a, unsigned long b = 0, unsigned long c = 0) {
    char text[96];
    snprintf(text, sizeof text, format, a, b, c);
    return std::string(text) + "; ";
}

// Takes the most significant byte first. Bytes 34 12 (hex) read as 0x1234 little-endian and 0x3412
// big-endian. The caller makes sure that the field lies inside the string.
uint64_t readField(const std::string& s, size_t at, int width, bool bigEndian) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        const uint8_t b = (uint8_t)s[at + (bigEndian ? i : width - 1 - i)];
        v = v << 8 | b;
    }
    return v;
}

void writeField(std::string& s, size_t at, int width, bool bigEndian, uint64_t v) {
    for (int i = 0; i < width; ++i) {
        const char b = (char)(v >> (8 * i));
        s[at + (bigEndian ? width - 1 - i : i)] = b;
    }
}

}  // namespace

Mutator::Mutator(uint32_t seed) : m_state(seed * 2654435761u ^ 0x9E3779B9u) {
    // Zero is a fixed point of xorshift: from there every draw would be 0.
    if (m_state == 0) m_state = 1;
}

Mutator& Mutator::field(size_t offset, int width, bool bigEndian) {
    // Other widths are dropped silently. The offset is not checked here, since the string's length
    // is known only when an edit is made.
    if (width >= 1 && width <= 8) m_fields.push_back(Field{offset, width, bigEndian});
    return *this;
}

Mutator& Mutator::region(size_t begin, size_t end) {
    m_begin = begin;
    // An empty or reversed range becomes one byte long, so the region is never empty.
    m_end = end > begin ? end : begin + 1;
    return *this;
}

uint32_t Mutator::random() {
    // xorshift32: small, fast and the same everywhere.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

uint32_t Mutator::below(uint32_t n) { return n ? random() % n : 0; }

size_t Mutator::room(const std::string& s, size_t at) const {
    const size_t end = m_end < s.size() ? m_end : s.size();
    return end > at ? end - at : 0;
}

size_t Mutator::place(const std::string& s) {
    // An earlier cut can leave the string shorter than the start of the region; positions then
    // count from 0.
    const size_t begin = m_begin < s.size() ? m_begin : 0;
    const size_t end = m_end < s.size() ? m_end : s.size();
    return begin + below((uint32_t)(end > begin ? end - begin : 1));
}

std::string Mutator::mutate(const std::string& original, std::string* edits) {
    std::string s = original, what;
    const int count = 1 + (int)below(3);
    for (int i = 0; i < count; ++i) {
        // Checked before each edit, because a cut or removal may have emptied the string and the
        // other edits need at least one byte.
        if (s.empty()) {
            extend(s, what);
            continue;
        }
        // The case labels are weights: of 16 draws, 5 set a field, 3 flip, 2 overwrite, 2 copy,
        // and the other four edits get one each.
        switch (below(16)) {
        case 0: case 1: case 2: flip(s, what); break;
        case 3: case 4: overwrite(s, what); break;
        case 5: case 6: case 7: case 8: case 9: setField(s, what); break;
        case 10: cut(s, what); break;
        case 11: extend(s, what); break;
        case 12: remove(s, what); break;
        case 13: insert(s, what); break;
        default: copyOver(s, what); break;
        }
    }
    if (edits) *edits = what;
    return s;
}

void Mutator::flip(std::string& s, std::string& what) {
    const int n = 1 + (int)below(4);
    for (int i = 0; i < n; ++i) {
        const size_t at = place(s);
        // Either a single bit or any value from 1 to 255; the mask is never 0, so each flip
        // changes its byte.
        const uint8_t mask = below(2) ? (uint8_t)(1u << below(8)) : (uint8_t)(1 + below(255));
        s[at] = (char)(s[at] ^ mask);
        what += describe("flip %lu by 0x%02lx", (unsigned long)at, mask);
    }
}

void Mutator::overwrite(std::string& s, std::string& what) {
    const size_t at = place(s);
    size_t n = 1 + below(32);
    if (n > room(s, at)) n = room(s, at);
    const uint32_t kind = below(3);
    for (size_t i = 0; i < n; ++i) s[at + i] = kind == 0 ? '\0' : kind == 1 ? '\xFF' : (char)random();
    what += describe("overwrite %lu bytes at %lu (%lu)", (unsigned long)n, (unsigned long)at, kind);
}

void Mutator::setField(std::string& s, std::string& what) {
    Field f;
    // Three of four field edits go to a declared field when there are some.
    if (!m_fields.empty() && below(4) != 0) {
        f = m_fields[below((uint32_t)m_fields.size())];
    } else {
        static const int kWidths[] = {1, 2, 4, 4, 4, 8};
        f.width = kWidths[below(6)];
        f.offset = place(s) / (size_t)f.width * (size_t)f.width;
        f.bigEndian = below(4) == 0;
        // Rounding down to a multiple of the width can leave the region: with a start of 100 and
        // width 8, position 101 becomes 96. Such an edit is skipped and not described.
        if (f.offset < m_begin || room(s, f.offset) < (size_t)f.width) return;
    }
    // Declared offsets refer to the original and may lie past the end after a cut.
    if (f.offset + (size_t)f.width > s.size()) return;
    const uint64_t old = readField(s, f.offset, f.width, f.bigEndian);
    // Width 8 is separate because shifting a 64-bit value by 64 is undefined. Width 2 gives
    // 0xFFFF.
    const uint64_t ones = f.width == 8 ? ~0ull : (1ull << (8 * f.width)) - 1;
    uint64_t v;
    switch (below(12)) {
    case 0: v = 0; break;
    case 1: v = ones; break;                          // -1
    case 2: v = ones >> 1; break;                     // largest positive
    case 3: v = (ones >> 1) + 1; break;               // smallest negative
    case 4: v = ones - below(0x1000); break;          // wraps when added to
    case 5: v = old + 1; break;
    case 6: v = old - 1; break;
    case 7: v = old << (1 + below(8)); break;
    case 8: v = old + s.size(); break;
    case 9: v = (uint64_t)s.size() + below(64); break;
    case 10: v = 1; break;
    default: v = (uint64_t)random() << 32 | random(); break;
    }
    // The mask wraps results to the field's width: 0 - 1 in a 2-byte field is stored as 0xFFFF.
    writeField(s, f.offset, f.width, f.bigEndian, v & ones);
    what += describe("field %lu/%lu = 0x%lx", (unsigned long)f.offset, (unsigned long)f.width,
                     (unsigned long)(v & ones));
}

void Mutator::cut(std::string& s, std::string& what) {
    // Mostly near the end, where a file cut short is cut.
    const size_t keep = below(2) ? below((uint32_t)s.size()) : s.size() - 1 - below((uint32_t)(s.size() < 4096 ? s.size() : 4096));
    // At least one byte always goes. For 10000 bytes the cut near the end keeps 5904 to 9999.
    s.resize(keep);
    what += describe("cut to %lu", (unsigned long)keep);
}

void Mutator::extend(std::string& s, std::string& what) {
    const size_t n = 1 + below(below(8) ? 64 : 8192);
    const uint32_t kind = below(3);
    const size_t from = s.empty() ? 0 : below((uint32_t)s.size());
    // Kind 2 repeats the tail that starts at from. The string grows as it is read, so "abcd" with
    // from = 2 gains "cdcd" and so on.
    for (size_t i = 0; i < n; ++i)
        s += kind == 0 ? '\0' : kind == 1 || s.empty() ? (char)random() : s[from + i % (s.size() - from)];
    what += describe("extend by %lu (%lu)", (unsigned long)n, kind);
}

void Mutator::remove(std::string& s, std::string& what) {
    const size_t at = place(s);
    size_t n = 1 + below(64);
    // Only the end of the string limits the length, not the end of the region.
    if (n > s.size() - at) n = s.size() - at;
    s.erase(at, n);
    what += describe("remove %lu at %lu", (unsigned long)n, (unsigned long)at);
}

void Mutator::insert(std::string& s, std::string& what) {
    const size_t at = place(s);
    const size_t n = 1 + below(64);
    std::string run;
    for (size_t i = 0; i < n; ++i) run += (char)random();
    s.insert(at, run);
    what += describe("insert %lu at %lu", (unsigned long)n, (unsigned long)at);
}

void Mutator::copyOver(std::string& s, std::string& what) {
    const size_t from = below((uint32_t)s.size());
    const size_t to = place(s);
    size_t n = 1 + below(256);
    if (n > s.size() - from) n = s.size() - from;
    if (n > room(s, to)) n = room(s, to);
    // substr makes a copy first, so overlapping source and target do no harm; the string keeps its
    // length.
    s.replace(to, n, s.substr(from, n));
    what += describe("copy %lu from %lu to %lu", (unsigned long)n, (unsigned long)from, (unsigned long)to);
}

}  // namespace testkit
