#pragma once
// Where a slice cannot be re-quantised (its bits do not parse), its
// picture is decoded with the suite's video decoder and the slice's
// macroblocks are coded again as intra macroblocks at the quantiser the
// re-quantiser chose for it, so the copy carries a slice every decoder
// reads in its place.  The picture keeps its header, its type and its
// other slices; frame pictures of 4:2:0 video only (a slice of a field
// picture stays as it is).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace q32video {
struct YuvFrame;
}

namespace shrinkengine {

class PictureRecoder {
public:
    PictureRecoder();
    ~PictureRecoder();

    // A slice to code again: where it lies in the stream, and the
    // quantiser_scale_code to code it with.
    struct Slice {
        size_t offset = 0, bytes = 0;
        int quantiserCode = 1;
        std::vector<uint8_t> out;  // the slice coded again; empty when it cannot be
    };

    // Decodes the pictures of es (whole units from a sequence or group
    // header on; before: the stream just before it, whose last reference
    // pictures the first ones may predict from, or none) and codes the
    // slices again, which must lie in es in stream order.
    void recode(const uint8_t* before, size_t beforeBytes, const uint8_t* es, size_t bytes,
                std::vector<Slice>* slices);

    struct Decoder;

private:
    std::unique_ptr<Decoder> m_decoder;
};

// The pictures of a stream decoded in stream order by the same decoder:
// each with its type (1 I, 2 P, 3 B) and whether every slice of it decoded.
void DecodePictures(const uint8_t* es, size_t bytes,
                    const std::function<void(const q32video::YuvFrame&, int type, bool whole)>& picture);

}  // namespace shrinkengine
