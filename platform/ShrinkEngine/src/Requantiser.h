#pragma once
// Lowers the bit rate of MPEG-2 (and MPEG-1) video without decoding it:
// the slices of each picture are parsed macroblock by macroblock, the DCT
// coefficients scaled to a coarser quantiser and coded again; everything
// else (headers, motion vectors, DC terms, skipped macroblocks) is kept
// bit for bit, so the pictures decode to what the source's would at the
// coarser quantiser.
// Picture headers get vbv_delay 0xFFFF (the stream is variable-rate; the
// sequence headers' rate and buffer stay upper bounds).  A rate control
// spreads the reduction: the quantiser scale follows the bytes made so far
// against the ratio asked for.  A slice that cannot be parsed is coded
// again from its decoded picture (PictureRecoder.h).  MPEG-1 video is
// re-quantised the same way.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "PictureRecoder.h"

namespace mpegcodec {
class WorkerPool;
}

namespace shrinkengine {

// Slices are re-quantised on one thread a processor (sixteen at most).
class Requantiser {
public:
    // ratio: of the video's bytes to aim at; videoBytes: how many it has.
    Requantiser(double ratio, uint64_t videoBytes);
    ~Requantiser();

    struct Picture {
        size_t start = 0, end = 0;  // in the output
        int type = 0;               // 1 I, 2 P, 3 B
    };
    // Re-quantises whole units of an elementary stream (each from its start
    // code to the next); appends the new stream to out and its pictures,
    // in order, to pictures.
    void run(const uint8_t* es, size_t bytes, std::vector<uint8_t>* out, std::vector<Picture>* pictures);

    // run() in steps, so that the slices of several units are coded at
    // once and two groups of units can be under way: prepare() each unit
    // and finish() it in stream order on one thread, code() a group of
    // prepared units between them on any (two groups at the most at a time;
    // es stays valid until finish), settle() once a group is finished.
    // The quantiser a unit is prepared with follows the bytes of the units
    // finished by the last settle(), so the stream comes out the same
    // whatever the number of threads.
    struct Batch;
    struct BatchDeleter {
        void operator()(Batch* batch) const;
    };
    using BatchPtr = std::unique_ptr<Batch, BatchDeleter>;
    BatchPtr prepare(const uint8_t* es, size_t bytes);
    void code(Batch* const* batches, size_t count, int lane);
    void finish(Batch& batch, std::vector<uint8_t>* out, std::vector<Picture>* pictures);
    void settle();

    uint64_t bytesIn() const { return m_in; }
    uint64_t bytesOut() const { return m_out; }
    int slicesKept() const { return m_kept; }        // slices copied as they were
    int slicesRecoded() const { return m_recoded; }  // coded again from their pictures

private:
    struct State;
    struct Job;

    double m_ratio;
    double m_scale;
    uint64_t m_in = 0, m_out = 0;
    int m_kept = 0, m_recoded = 0;
    PictureRecoder m_recoder;
    std::vector<uint8_t> m_before;  // the stream of the last run, for the references of the next
    std::unique_ptr<State> m_state;  // the stream's parser
    // Two lanes (one for each group under way), each a pool and a coder
    // for each of its threads.
    std::unique_ptr<mpegcodec::WorkerPool> m_pools[2];
    std::vector<std::unique_ptr<State>> m_coders[2];
    std::vector<std::vector<Job>> m_spareJobs;  // of units finished, their buffers to use again
};

}  // namespace shrinkengine
