#pragma once
// Seeded mutations of a byte string, for tests of the parsers of outside
// input: the same seed gives the same cases on every machine and run.
// A case is one to three edits of the original: bytes flipped or
// overwritten, the end cut or extended, a run taken out or put in, a part
// copied over another, and length, count and offset fields set to 0, -1, a
// huge value or a value just off the true one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

class Mutator {
public:
    explicit Mutator(uint32_t seed);

    // A field of the original (offset and width in bytes, 1 to 8) that
    // field edits aim at, beside fields at random places.
    Mutator& field(size_t offset, int width, bool bigEndian = false);
    // Byte and field edits only within [begin, end) of the original (the
    // tables of an image, say); cuts and extensions apply to the whole.
    Mutator& region(size_t begin, size_t end);

    // One mutated copy; `edits` (may be NULL) receives what was done.
    std::string mutate(const std::string& original, std::string* edits = nullptr);

    uint32_t random();
    // 0 to n - 1 (0 when n is 0).
    uint32_t below(uint32_t n);

private:
    struct Field {
        size_t offset;
        int width;
        bool bigEndian;
    };
    void flip(std::string& s, std::string& what);
    void overwrite(std::string& s, std::string& what);
    void setField(std::string& s, std::string& what);
    void cut(std::string& s, std::string& what);
    void extend(std::string& s, std::string& what);
    void remove(std::string& s, std::string& what);
    void insert(std::string& s, std::string& what);
    void copyOver(std::string& s, std::string& what);
    // A position inside the region (and the string), and the bytes from a
    // position to the end of the region.
    size_t place(const std::string& s);
    size_t room(const std::string& s, size_t at) const;

    uint32_t m_state;
    std::vector<Field> m_fields;
    size_t m_begin = 0, m_end = SIZE_MAX;
};

}  // namespace testkit
