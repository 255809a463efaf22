#include "Requantiser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <mpegcodec/WorkerPool.h>

#include <atomic>

#include "BitReader.h"
#include "PictureRecoder.h"
#include "SliceWriter.h"
#include "StartCodes.h"
#include "Vlc.h"

namespace shrinkengine {

namespace {

using q32video::BitReader;
using q32video::VideoVlc;
using q32video::VlcTable;

const int kQuant = q32video::kMbQuant, kForward = q32video::kMbForward, kBackward = q32video::kMbBackward,
          kPattern = q32video::kMbPattern, kIntra = q32video::kMbIntra;

// Slices are independent: one thread a processor, as many as a desktop
// machine has.
const int kThreads = 16;

const int kNonLinearScale[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12, 14, 16, 18,  20,  22,
                                 24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

struct Block {
    size_t dcFrom = 0, dcTo = 0;  // intra: the DC size and difference bits
    Coefficient ac[64];
    int count = 0;
    Coefficient first = {0, 0};   // the source's first coefficient
};

// What the slices of a picture are coded with.
struct PictureFields {
    int type = 0;
    int fcode[2][2] = {{15, 15}, {15, 15}};
    int structure = 3;
    bool framePredFrameDct = true, concealment = false, nonLinear = false, intraVlc = false;
    bool mpeg1 = false;  // MPEG-1 escapes and macroblock stuffing
    int newCode[32] = {};
};

// The DCT coefficient codes read with one look at the next kBits bits: the
// run, the signed level and the length of each code short enough to fit
// with its sign bit, and where end of block and escape are; longer codes
// are read with the decoder's own table.
struct FastDct {
    static const int kBits = 12;
    static const uint8_t kEnd = 64, kEscape = 65, kLong = 66;
    struct Entry {
        int16_t level;
        uint8_t run;  // or kEnd, kEscape, kLong
        uint8_t length;
    };
    Entry entries[1 << kBits];

    explicit FastDct(q32video::VlcList list)
    {
        for (Entry& e : entries)
            e = Entry{0, kLong, 0};
        for (const q32video::VlcCode& c : q32video::VlcCodes(list)) {
            const bool coefficient = c.value != q32video::kDctEndOfBlock && c.value != q32video::kDctEscape;
            const int length = c.length + (coefficient ? 1 : 0);
            if (length > kBits)
                continue;
            for (int sign = 0; sign < (coefficient ? 2 : 1); ++sign) {
                const uint32_t code = coefficient ? (uint32_t)c.bits << 1 | (uint32_t)sign : c.bits;
                const uint32_t first = code << (kBits - length), count = 1u << (kBits - length);
                Entry e{0, kEnd, (uint8_t)length};
                if (c.value == q32video::kDctEscape)
                    e.run = kEscape;
                else if (coefficient)
                    e = Entry{(int16_t)(sign ? -(c.value >> 8) : c.value >> 8), (uint8_t)(c.value & 0xFF),
                              (uint8_t)length};
                for (uint32_t k = 0; k < count; ++k)
                    entries[first + k] = e;
            }
        }
    }
};

const FastDct& FastDctTable(bool tableOne)
{
    static const FastDct zero(q32video::VlcList::DctZero), one(q32video::VlcList::DctOne);
    return tableOne ? one : zero;
}

}  // namespace

// The stream's parser, and each thread's slice coder.
struct Requantiser::State : PictureFields {
    const VideoVlc& vlc = VideoVlc::get();
    const Codes& codes = WriterCodes();
    const FastDct* fastDct[2] = {&FastDctTable(false), &FastDctTable(true)};
    bool mpeg2 = false;
    int chromaFormat = 1;
    Block blocks[6];
    std::vector<uint8_t> padded, waitingBytes;

    int scale(int code) const { return nonLinear ? kNonLinearScale[code] : 2 * code; }

    void mapQuantiser(double factor)
    {
        newCode[0] = 0;
        for (int c = 1; c < 32; ++c) {
            const double target = scale(c) * factor;
            int best = c;
            for (int k = c; k < 32; ++k)
                if (std::fabs(scale(k) - target) < std::fabs(scale(best) - target))
                    best = k;
            newCode[c] = best;
        }
    }

    bool skipVector(BitReader& r, int s, bool dualPrime)
    {
        for (int t = 0; t < 2; ++t) {
            const int code = vlc.motionCode.decode(r);
            if (code == VlcTable::kInvalid)
                return false;
            if (code != 0) {
                r.skip(1);
                if (fcode[s][t] > 1 && fcode[s][t] < 10)
                    r.skip(fcode[s][t] - 1);
            }
            if (dualPrime && r.get1())
                r.skip(1);
        }
        return true;
    }

    // motion_vectors(s) for the macroblock's motion type.
    bool skipVectors(BitReader& r, int s, int motionType, bool intra)
    {
        int count = 1;
        bool field = structure != 3, dualPrime = false;
        if (!intra) {
            if (structure == 3) {
                count = motionType == 1 ? 2 : 1;
                field = motionType != 2;
            } else {
                count = motionType == 2 ? 2 : 1;
            }
            dualPrime = motionType == 3;
        }
        if (count == 1) {
            if (field && !dualPrime)
                r.skip(1);
            return skipVector(r, s, dualPrime);
        }
        r.skip(1);
        if (!skipVector(r, s, false))
            return false;
        r.skip(1);
        return skipVector(r, s, false);
    }

    // Reads a block's coefficients and scales them to the new quantiser as
    // they come: ratio is the old scale over the new in 16-bit fixed point
    // (at most 1, so that every product fits 32 bits), 0 when the scale
    // stays.  Intra levels become m from / to + 0.3, the others
    // ((2 m + 1) from / to - 1) / 2 + 0.2, rounded down (a level that would
    // round up costs more bits than it gains); a level that becomes 0 adds
    // its run to the next one's.  b->count: the coefficients left.
    bool readBlock(BitReader& reader, int index, bool intra, int ratio, int maxLevel, Block* b)
    {
        // The reader in a local, which the compiler keeps in registers;
        // intra and non-intra blocks each with a loop of their own.
        BitReader r = reader;
        const bool ok = intra ? readCoefficients<true>(r, index, ratio, maxLevel, b)
                              : readCoefficients<false>(r, index, ratio, maxLevel, b);
        reader = r;
        return ok;
    }

    template <bool intra>
    bool readCoefficients(BitReader& r, int index, int ratio, int maxLevel, Block* b)
    {
        int count = 0, pending = 0;
        int position = intra ? 0 : -1;
        const bool one = intra && intraVlc;
        const VlcTable& table = one ? vlc.dctOne : vlc.dctZero;
        const FastDct& fast = *fastDct[one];
        auto keep = [&](int run, int level) {
            if (ratio) {
                const int magnitude = level < 0 ? -level : level;
                int scaled = intra ? (magnitude * ratio + 19661) >> 16
                                   : std::max(0, ((2 * magnitude + 1) * ratio - 39322) >> 17);
                scaled = std::min(scaled, maxLevel);
                if (scaled == 0) {
                    pending += run + 1;
                    return;
                }
                level = level < 0 ? -scaled : scaled;
            }
            b->ac[count++] = Coefficient{pending + run, level};
            pending = 0;
        };
        if (intra) {
            b->dcFrom = r.position();
            const int size = (index < 4 ? vlc.dcLuma : vlc.dcChroma).decode(r);
            if (size == VlcTable::kInvalid)
                return false;
            r.skip(size);
            b->dcTo = r.position();
        } else if (r.peek(1)) {
            r.skip(1);
            b->first = Coefficient{0, r.get1() ? -1 : 1};
            position = 0;
            keep(0, b->first.level);
        }
        for (;;) {
            const FastDct::Entry e = fast.entries[r.peek(FastDct::kBits)];
            int run, level;
            if (e.run < 64) {
                r.skip(e.length);
                run = e.run;
                level = e.level;
            } else if (e.run == FastDct::kEnd) {
                r.skip(e.length);
                if (r.overrun())
                    return false;
                b->count = count;
                return true;
            } else if (e.run == FastDct::kEscape) {
                r.skip(6);
                run = (int)r.get(6);
                if (mpeg1) {
                    // Eight bits, or sixteen for levels beyond 127.
                    level = (int)r.get(8);
                    if (level == 0)
                        level = (int)r.get(8);
                    else if (level == 128)
                        level = (int)r.get(8) - 256;
                    else if (level > 128)
                        level -= 256;
                    if (level == 0)
                        return false;
                } else {
                    level = (int)r.get(12);
                    if (level >= 2048)
                        level -= 4096;
                    if (level == 0 || level == -2048)
                        return false;
                }
            } else {
                // A code longer than the fast table's.
                const int v = table.decode(r);
                if (v == VlcTable::kInvalid || v == q32video::kDctEndOfBlock || v == q32video::kDctEscape)
                    return false;
                run = v & 0xFF;
                level = v >> 8;
                if (r.get1())
                    level = -level;
            }
            if (r.overrun())
                return false;
            position += run + 1;
            if (position > 63)
                return false;
            if (position == run && !intra)
                b->first = Coefficient{run, level};
            keep(run, level);
        }
    }

    void writeBlock(BitWriter& w, const uint8_t* data, const Block& b, bool intra)
    {
        if (intra)
            w.copy(data, b.dcFrom, b.dcTo);
        w.coefficients(b.ac, b.count, intra, intraVlc, mpeg1);
    }

    // One slice, start code to start code, appended to out; false when it
    // cannot be parsed (what out holds then is of no use).
    bool slice(const uint8_t* unit, size_t bytes, bool followed, std::vector<uint8_t>* out)
    {
        // The reader may look 8 bytes past the slice: the stream's own
        // bytes where it has them.
        const uint8_t* data = unit;
        if (!followed) {
            padded.assign(unit, unit + bytes);
            padded.resize(bytes + 8, 0);
            data = padded.data();
        }
        BitReader r(data, bytes);
        out->reserve(out->size() + bytes);
        BitWriter w(*out);
        w.copy(data, 0, 32);
        r.skip(32);
        int inCode = (int)r.get(5);
        if (inCode == 0)
            return false;
        int outCode = newCode[inCode];
        w.put((uint32_t)outCode, 5);
        const size_t extraFrom = r.position();
        if (r.get1()) {
            r.skip(8);
            while (r.get1())
                r.skip(8);
        }
        w.copy(data, extraFrom, r.position());
        const int table = type - 1;
        const VlcTable& types = type == 1 ? vlc.typeI : type == 2 ? vlc.typeP : vlc.typeB;
        // A P macroblock without motion compensation whose coefficients all
        // went is a skipped one: it is left out once the next macroblock
        // shows it is not the slice's last (the first is never left out).
        // Until then it waits, coded with its first coefficient at the
        // smallest level, as it must stay when it is the last.
        waitingBytes.clear();
        BitWriter waiting(waitingBytes);
        int waitingIncrement = 0;
        bool first = true;
        int ratioFrom = 0, ratioTo = 0, ratio = 0;
        auto writeIncrement = [&](BitWriter& t, int increment) {
            for (; increment > 33; increment -= 33)
                t.put(0x008, 11);
            t.put(codes.address[increment].bits, codes.address[increment].length);
        };
        while (r.peek(23) != 0) {
            if (r.overrun())
                return false;
            // Address escapes; MPEG-1's stuffing goes.
            int escapes = 0;
            for (;;) {
                if (r.peek(11) == 0x008)
                    escapes += 33;
                else if (!(mpeg1 && r.peek(11) == 0x00F))
                    break;
                r.skip(11);
            }
            int increment = vlc.macroblockAddress.decode(r);
            if (increment == VlcTable::kInvalid || increment > 33)
                return false;
            increment += escapes;
            const int flags = types.decode(r);
            if (flags == VlcTable::kInvalid)
                return false;
            const bool intra = (flags & kIntra) != 0;
            int motionType = 2;
            bool motionTypeSent = false;
            if (flags & (kForward | kBackward)) {
                if (structure != 3 || !framePredFrameDct) {
                    motionType = (int)r.get(2);
                    motionTypeSent = true;
                }
            }
            int dctType = -1;
            if (structure == 3 && !framePredFrameDct && (intra || (flags & kPattern)))
                dctType = (int)r.get1();
            if (flags & kQuant) {
                inCode = (int)r.get(5);
                if (inCode == 0)
                    return false;
            }
            const size_t vectorsFrom = r.position();
            if ((flags & kForward) || (intra && concealment))
                if (!skipVectors(r, 0, motionType, intra))
                    return false;
            if (flags & kBackward)
                if (!skipVectors(r, 1, motionType, intra))
                    return false;
            if (intra && concealment)
                r.skip(1);
            const size_t vectorsTo = r.position();
            int pattern = intra ? 63 : 0;
            if (!intra && (flags & kPattern)) {
                pattern = vlc.codedBlockPattern.decode(r);
                if (pattern == VlcTable::kInvalid)
                    return false;
            }
            const int from = scale(inCode), to = scale(newCode[inCode]);
            if (from != ratioFrom || to != ratioTo) {
                ratioFrom = from;
                ratioTo = to;
                ratio = from == to ? 0 : (from << 16) / to;
            }
            int newPattern = 0, firstCoded = -1;
            for (int i = 0; i < 6; ++i) {
                if (!(pattern & (1 << (5 - i))))
                    continue;
                if (!readBlock(r, i, intra, ratio, mpeg1 ? 255 : 2047, &blocks[i]))
                    return false;
                if (firstCoded < 0)
                    firstCoded = i;
                if (blocks[i].count || intra)
                    newPattern |= 1 << (5 - i);
            }
            int newFlags = flags & ~kQuant;
            bool skippable = false;
            if (!intra && (flags & kPattern) && newPattern == 0) {
                if (flags & (kForward | kBackward)) {
                    newFlags &= ~kPattern;
                } else if (firstCoded >= 0) {
                    Block& keep = blocks[firstCoded];
                    keep.ac[0] = Coefficient{keep.first.run, keep.first.level < 0 ? -1 : 1};
                    keep.count = 1;
                    newPattern = 1 << (5 - firstCoded);
                    skippable = type == 2 && !first;
                }
            }
            if ((intra || (newFlags & kPattern)) && newCode[inCode] != outCode && !skippable) {
                newFlags |= kQuant;
                outCode = newCode[inCode];
            }
            const Code& typeCode = codes.type[table][newFlags];
            if (!typeCode.length)
                return false;
            if (waitingIncrement) {
                increment += waitingIncrement;  // the waiting one is skipped
                waiting.clear();
                waitingIncrement = 0;
            }
            BitWriter& out = skippable ? waiting : w;
            writeIncrement(out, increment);
            out.put(typeCode.bits, typeCode.length);
            if (motionTypeSent)
                out.put((uint32_t)motionType, 2);
            if (dctType >= 0 && (intra || (newFlags & kPattern)))
                out.put((uint32_t)dctType, 1);
            if (newFlags & kQuant)
                out.put((uint32_t)outCode, 5);
            out.copy(data, vectorsFrom, vectorsTo);
            if (newFlags & kPattern) {
                const Code& p = codes.pattern[newPattern];
                out.put(p.bits, p.length);
            }
            for (int i = 0; i < 6; ++i)
                if (newPattern & (1 << (5 - i)))
                    writeBlock(out, data, blocks[i], intra);
            if (skippable)
                waitingIncrement = increment;
            first = false;
        }
        if (waitingIncrement)
            w.copy(waiting.bytes(), 0, waiting.count());
        if (r.overrun())
            return false;
        // Only zeros may follow the last macroblock: bits after a run of
        // them are a slice damaged there.
        for (size_t i = (r.position() + 7) / 8; i < bytes; ++i)
            if (data[i])
                return false;
        w.flush();
        return true;
    }
};

Requantiser::Requantiser(double ratio, uint64_t videoBytes)
    : m_ratio(std::max(0.05, std::min(1.0, ratio))), m_state(new State)
{
    for (auto& pool : m_pools)
        pool.reset(new mpegcodec::WorkerPool(kThreads));
    (void)videoBytes;
    // Coefficient bits fall a little faster than the quantiser rises; the
    // rate control corrects the start from the bytes made.
    m_scale = std::min(16.0, 1.0 / std::pow(m_ratio, 1.25));
}


void Requantiser::settle()
{
    if (m_in == 0 || m_out == 0)
        return;
    const double error = (double)m_out / ((double)m_in * m_ratio);
    const double step = std::max(0.8, std::min(1.25, std::pow(error, 1.5)));
    m_scale = std::max(1.0, std::min(24.0, m_scale * step));
}

// A slice to re-quantise, with what its picture says.
struct Requantiser::Job {
    const uint8_t* unit = nullptr;
    size_t bytes = 0;
    bool followed = false;  // 8 bytes of the stream follow it
    PictureFields picture;
    std::vector<uint8_t> out;
    bool done = false;
};

// One run's stream: its units in order, each kept as it is or a slice to
// re-quantise, and the pool that codes them.
struct Requantiser::Batch {
    struct Piece {
        size_t from, to;
        int code;
        int job;  // -1: kept
    };
    const uint8_t* es = nullptr;
    size_t bytes = 0;
    std::vector<Piece> pieces;
    std::vector<Job> jobs;  // the first `count`
    size_t count = 0;
};

void Requantiser::BatchDeleter::operator()(Batch* batch) const
{
    delete batch;
}

Requantiser::BatchPtr Requantiser::prepare(const uint8_t* es, size_t bytes)
{
    State& s = *m_state;
    BatchPtr batch(new Batch);
    batch->es = es;
    batch->bytes = bytes;
    if (!m_spareJobs.empty()) {
        batch->jobs.swap(m_spareJobs.back());
        m_spareJobs.pop_back();
    }
    std::vector<size_t> units = StartCodes(es, bytes);
    if (units.empty() || units[0] != 0)
        units.insert(units.begin(), 0);
    units.push_back(bytes);

    bool requantise = false;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        const uint8_t* p = es + units[u];
        const size_t n = units[u + 1] - units[u];
        const bool startCode = n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 1;
        const int code = startCode ? p[3] : -1;
        Batch::Piece piece{units[u], units[u + 1], code, -1};
        if (code >= 0x01 && code <= 0xAF) {
            if (requantise) {
                // The jobs of a unit finished before are used again, their
                // buffers with them.
                if (batch->jobs.size() <= batch->count)
                    batch->jobs.emplace_back();
                Job& job = batch->jobs[batch->count];
                job.unit = p;
                job.bytes = n;
                job.followed = bytes - units[u + 1] >= 8;
                job.picture = s;
                job.done = false;
                piece.job = (int)batch->count++;
            }
        } else if (code == 0xB5 && n >= 6 && (p[4] >> 4) == 1) {
            s.mpeg2 = true;
            s.chromaFormat = (p[5] >> 1) & 3;
        } else if (code == 0xB5 && n >= 8 && (p[4] >> 4) == 8) {
            s.fcode[0][0] = p[4] & 15;
            s.fcode[0][1] = p[5] >> 4;
            s.fcode[1][0] = p[5] & 15;
            s.fcode[1][1] = p[6] >> 4;
            s.structure = p[6] & 3;
            s.framePredFrameDct = (p[7] >> 6) & 1;
            s.concealment = (p[7] >> 5) & 1;
            s.nonLinear = (p[7] >> 4) & 1;
            s.intraVlc = (p[7] >> 3) & 1;
            s.mpeg1 = false;
            requantise = s.mpeg2 && s.chromaFormat == 1 && s.type >= 1 && s.type <= 3 && s.structure != 0;
            s.mapQuantiser(m_scale);
        } else if (code == 0xB3) {
            s.mpeg2 = false;  // until its extension follows
        } else if (code == 0x00 && n >= 8) {
            s.type = (p[5] >> 3) & 7;
            requantise = false;  // until its coding extension says how
            if (!s.mpeg2) {
                // MPEG-1: the motion ranges are in the picture header, the
                // rest is as a progressive frame picture's.
                auto bits = [p, n](int at, int count) {
                    uint32_t v = 0;
                    for (int i = at; i < at + count && (size_t)(i >> 3) < n; ++i)
                        v = v << 1 | ((p[i >> 3] >> (7 - (i & 7))) & 1);
                    return (int)v;
                };
                const int forward = s.type >= 2 ? bits(62, 3) : 0, backward = s.type == 3 ? bits(66, 3) : 0;
                s.fcode[0][0] = s.fcode[0][1] = forward;
                s.fcode[1][0] = s.fcode[1][1] = backward;
                s.structure = 3;
                s.framePredFrameDct = true;
                s.concealment = s.nonLinear = s.intraVlc = false;
                s.mpeg1 = true;
                requantise = s.type >= 1 && s.type <= 3 && (s.type == 1 || forward != 0) &&
                             (s.type != 3 || backward != 0);
                s.mapQuantiser(m_scale);
            }
        }
        batch->pieces.push_back(piece);
    }
    return batch;
}

void Requantiser::code(Batch* const* batches, size_t count, int lane)
{
    // The slices of the units on the lane's pool, each thread with a coder
    // of its own.
    std::vector<Job*> jobs;
    for (size_t b = 0; b < count; ++b)
        for (size_t i = 0; i < batches[b]->count; ++i)
            jobs.push_back(&batches[b]->jobs[i]);
    std::vector<std::unique_ptr<State>>& coders = m_coders[lane];
    if (coders.size() < (size_t)kThreads)
        for (size_t i = coders.size(); i < (size_t)kThreads; ++i)
            coders.emplace_back(new State);
    // Each coder takes the next slice until none is left: no lock between
    // the threads but the counter.
    std::atomic<int> next{0};
    const int total = (int)jobs.size();
    mpegcodec::ParallelFor(m_pools[lane].get(), std::min(kThreads, total), [&](int t) {
        State* coder = coders[(size_t)t].get();
        for (int i; (i = next.fetch_add(1)) < total;) {
            Job& job = *jobs[(size_t)i];
            static_cast<PictureFields&>(*coder) = job.picture;
            job.out.clear();
            job.done = coder->slice(job.unit, job.bytes, job.followed, &job.out);
        }
    });
}

void Requantiser::finish(Batch& batch, std::vector<uint8_t>* out, std::vector<Picture>* pictures)
{
    const uint8_t* es = batch.es;
    const size_t bytes = batch.bytes;
    const size_t outStart = out->size();
    // A slice that cannot be parsed is coded again from its decoded
    // picture, or else kept as it is (each slice starts its predictions
    // afresh).
    std::vector<PictureRecoder::Slice> failed;
    for (const Batch::Piece& piece : batch.pieces) {
        if (piece.job < 0 || batch.jobs[(size_t)piece.job].done)
            continue;
        const Job& job = batch.jobs[(size_t)piece.job];
        PictureRecoder::Slice slice;
        slice.offset = piece.from;
        slice.bytes = piece.to - piece.from;
        slice.quantiserCode = job.bytes > 4 ? job.picture.newCode[job.unit[4] >> 3] : 1;
        failed.push_back(std::move(slice));
    }
    if (!failed.empty()) {
        m_recoder.recode(m_before.data(), m_before.size(), es, bytes, &failed);
        size_t f = 0;
        for (const Batch::Piece& piece : batch.pieces) {
            if (piece.job < 0 || batch.jobs[(size_t)piece.job].done)
                continue;
            PictureRecoder::Slice& slice = failed[f++];
            if (slice.out.empty())
                continue;
            batch.jobs[(size_t)piece.job].out.swap(slice.out);
            batch.jobs[(size_t)piece.job].done = true;
            ++m_recoded;
        }
    }
    m_before.assign(es, es + bytes);

    // The stream again, in order.
    bool open = false;
    for (const Batch::Piece& piece : batch.pieces) {
        if (open && (piece.code == 0x00 || piece.code == 0xB3 || piece.code == 0xB8 || piece.code == 0xB7)) {
            pictures->back().end = out->size();
            open = false;
        }
        const size_t at = out->size();
        if (piece.job >= 0 && batch.jobs[(size_t)piece.job].done) {
            const std::vector<uint8_t>& coded = batch.jobs[(size_t)piece.job].out;
            out->insert(out->end(), coded.begin(), coded.end());
            continue;
        }
        m_kept += piece.job >= 0 ? 1 : 0;
        out->insert(out->end(), es + piece.from, es + piece.to);
        if (piece.code == 0x00 && piece.to - piece.from >= 8) {
            // vbv_delay: the 16 bits after the picture type.
            uint8_t* q = out->data() + at;
            q[5] |= 0x07;
            q[6] = 0xFF;
            q[7] |= 0xF8;
            Picture picture;
            picture.start = at;
            picture.type = (q[5] >> 3) & 7;
            pictures->push_back(picture);
            open = true;
        }
    }
    if (open)
        pictures->back().end = out->size();
    m_in += bytes;
    m_out += out->size() - outStart;
    m_spareJobs.emplace_back();
    m_spareJobs.back().swap(batch.jobs);
}


void Requantiser::run(const uint8_t* es, size_t bytes, std::vector<uint8_t>* out, std::vector<Picture>* pictures)
{
    BatchPtr batch = prepare(es, bytes);
    Batch* batches[1] = {batch.get()};
    code(batches, 1, 0);
    finish(*batch, out, pictures);
    settle();
}

Requantiser::~Requantiser() = default;

}  // namespace shrinkengine
