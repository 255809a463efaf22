#include "Requantiser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <mpegcodec/WorkerPool.h>

#include <mutex>

#include "BitReader.h"
#include "Vlc.h"

namespace shrinkengine {

namespace {

using q32video::BitReader;
using q32video::VideoVlc;
using q32video::VlcCode;
using q32video::VlcList;
using q32video::VlcTable;

const int kQuant = q32video::kMbQuant, kForward = q32video::kMbForward, kBackward = q32video::kMbBackward,
          kPattern = q32video::kMbPattern, kIntra = q32video::kMbIntra;

const int kNonLinearScale[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12, 14, 16, 18,  20,  22,
                                 24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void put(uint32_t value, int bits)
    {
        m_acc = (m_acc << bits) | (value & ((1u << bits) - 1));
        m_bits += bits;
        m_count += (size_t)bits;
        while (m_bits >= 8) {
            m_bits -= 8;
            m_out.push_back((uint8_t)(m_acc >> m_bits));
        }
    }
    // Bits [from, to) of data, as they are.
    void copy(const uint8_t* data, size_t from, size_t to)
    {
        while (from < to) {
            const int n = (int)std::min<size_t>(16, to - from);
            const uint8_t* p = data + (from >> 3);
            const uint32_t v = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
            put((v << (from & 7)) >> (32 - n), n);
            from += n;
        }
    }
    // Pads the last byte with zeros.
    void flush()
    {
        if (m_bits)
            put(0, 8 - m_bits);
    }
    size_t count() const { return m_count; }
    // The bits written so far, padded, with room for copy() to read past them.
    const uint8_t* bytes()
    {
        m_padded.assign(m_out.begin(), m_out.end());
        if (m_bits)
            m_padded.push_back((uint8_t)(m_acc << (8 - m_bits)));
        m_padded.resize(m_padded.size() + 4, 0);
        return m_padded.data();
    }
    void clear()
    {
        m_out.clear();
        m_acc = 0;
        m_bits = 0;
        m_count = 0;
    }

private:
    std::vector<uint8_t>& m_out;
    std::vector<uint8_t> m_padded;
    uint64_t m_acc = 0;
    int m_bits = 0;
    size_t m_count = 0;
};

struct Code {
    uint32_t bits = 0;
    int length = 0;
};

// The tables a writer needs: each value's code.
struct Codes {
    Code address[34];  // increments 1 to 33
    Code type[3][32];  // by picture type I, P, B; by macroblock flags
    Code pattern[64];
    Code dct[2][32][41];  // table zero or one; run; level
    Code endOfBlock[2];

    Codes()
    {
        for (const VlcCode& c : q32video::VlcCodes(VlcList::MacroblockAddress))
            if (c.value >= 1 && c.value <= 33)
                address[c.value] = Code{c.bits, c.length};
        const VlcList types[3] = {VlcList::MacroblockTypeI, VlcList::MacroblockTypeP, VlcList::MacroblockTypeB};
        for (int t = 0; t < 3; ++t)
            for (const VlcCode& c : q32video::VlcCodes(types[t]))
                type[t][c.value & 31] = Code{c.bits, c.length};
        for (const VlcCode& c : q32video::VlcCodes(VlcList::CodedBlockPattern))
            pattern[c.value & 63] = Code{c.bits, c.length};
        const VlcList dcts[2] = {VlcList::DctZero, VlcList::DctOne};
        for (int t = 0; t < 2; ++t) {
            for (const VlcCode& c : q32video::VlcCodes(dcts[t])) {
                if (c.value == q32video::kDctEndOfBlock) {
                    endOfBlock[t] = Code{c.bits, c.length};
                    continue;
                }
                const int run = c.value & 0xFF, level = (c.value >> 8) & 0x7F;
                if (c.value != q32video::kDctEscape && run < 32 && level >= 1 && level <= 40)
                    dct[t][run][level] = Code{c.bits, c.length};
            }
        }
    }
};

struct Coefficient {
    int run;
    int level;
};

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
    int newCode[32] = {};
};

const Codes& WriterCodes()
{
    static const Codes codes;
    return codes;
}

}  // namespace

// The stream's parser, and each thread's slice coder.
struct Requantiser::State : PictureFields {
    const VideoVlc& vlc = VideoVlc::get();
    const Codes& codes = WriterCodes();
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

    bool readBlock(BitReader& r, int index, bool intra, Block* b)
    {
        b->count = 0;
        int position = intra ? 0 : -1;
        const VlcTable& table = intra && intraVlc ? vlc.dctOne : vlc.dctZero;
        if (intra) {
            b->dcFrom = r.position();
            const int size = (index < 4 ? vlc.dcLuma : vlc.dcChroma).decode(r);
            if (size == VlcTable::kInvalid)
                return false;
            r.skip(size);
            b->dcTo = r.position();
        } else if (r.peek(1)) {
            r.skip(1);
            b->ac[b->count++] = Coefficient{0, r.get1() ? -1 : 1};
            b->first = b->ac[0];
            position = 0;
        }
        for (;;) {
            const int v = table.decode(r);
            if (v == VlcTable::kInvalid || r.overrun())
                return false;
            if (v == q32video::kDctEndOfBlock)
                return true;
            int run, level;
            if (v == q32video::kDctEscape) {
                run = (int)r.get(6);
                level = (int)r.get(12);
                if (level >= 2048)
                    level -= 4096;
                if (level == 0 || level == -2048)
                    return false;
            } else {
                run = v & 0xFF;
                level = v >> 8;
                if (r.get1())
                    level = -level;
            }
            position += run + 1;
            if (position > 63)
                return false;
            b->ac[b->count++] = Coefficient{run, level};
            if (b->count == 1)
                b->first = b->ac[0];
        }
    }

    // The block's coefficients at the new quantiser; whether any is left.
    static bool requantise(Block* b, int from, int to, bool intra)
    {
        if (from == to)
            return b->count != 0;
        size_t kept = 0;
        int pending = 0;
        // from / to in 16-bit fixed point: intra levels m from / to + 0.3,
        // the others ((2 m + 1) from / to - 1) / 2 + 0.2, rounded down (a
        // level that would round up costs more bits than it gains).
        const int64_t ratio = ((int64_t)from << 16) / to;
        for (int i = 0; i < b->count; ++i) {
            const Coefficient c = b->ac[i];
            const int magnitude = std::abs(c.level);
            int level;
            if (intra)
                level = (int)((magnitude * ratio + 19661) >> 16);
            else
                level = (int)std::max<int64_t>(0, ((2 * magnitude + 1) * ratio - 39322) >> 17);
            level = std::min(level, 2047);
            if (level == 0) {
                pending += c.run + 1;
                continue;
            }
            b->ac[kept++] = Coefficient{pending + c.run, c.level < 0 ? -level : level};
            pending = 0;
        }
        b->count = (int)kept;
        return kept != 0;
    }

    void writeBlock(BitWriter& w, const uint8_t* data, const Block& b, bool intra)
    {
        const int t = intra && intraVlc ? 1 : 0;
        if (intra)
            w.copy(data, b.dcFrom, b.dcTo);
        for (int i = 0; i < b.count; ++i) {
            const Coefficient& c = b.ac[i];
            const int magnitude = std::abs(c.level);
            if (!intra && i == 0 && c.run == 0 && magnitude == 1) {
                w.put(c.level < 0 ? 3 : 2, 2);  // the first coefficient's short code
                continue;
            }
            const Code* code = c.run < 32 && magnitude <= 40 ? &codes.dct[t][c.run][magnitude] : nullptr;
            if (code && code->length) {
                w.put(code->bits << 1 | (c.level < 0 ? 1 : 0), code->length + 1);
            } else {
                w.put(1, 6);
                w.put((uint32_t)c.run, 6);
                w.put((uint32_t)c.level & 0xFFF, 12);
            }
        }
        w.put(codes.endOfBlock[t].bits, codes.endOfBlock[t].length);
    }

    // One slice, start code to start code, appended to out; false when it
    // cannot be parsed (what out holds then is of no use).
    bool slice(const uint8_t* unit, size_t bytes, std::vector<uint8_t>* out)
    {
        padded.assign(unit, unit + bytes);
        padded.resize(bytes + 8, 0);
        const uint8_t* data = padded.data();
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
        auto writeIncrement = [&](BitWriter& t, int increment) {
            for (; increment > 33; increment -= 33)
                t.put(0x008, 11);
            t.put(codes.address[increment].bits, codes.address[increment].length);
        };
        while (r.peek(23) != 0) {
            if (r.overrun())
                return false;
            int escapes = 0;
            while (r.peek(11) == 0x008) {
                r.skip(11);
                escapes += 33;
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
            int newPattern = 0, firstCoded = -1;
            for (int i = 0; i < 6; ++i) {
                if (!(pattern & (1 << (5 - i))))
                    continue;
                if (!readBlock(r, i, intra, &blocks[i]))
                    return false;
                if (firstCoded < 0)
                    firstCoded = i;
                if (requantise(&blocks[i], from, to, intra) || intra)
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
        w.flush();
        return true;
    }
};

Requantiser::Requantiser(double ratio, uint64_t videoBytes)
    : m_ratio(std::max(0.05, std::min(1.0, ratio))), m_state(new State), m_pool(new mpegcodec::WorkerPool)
{
    (void)videoBytes;
    // Coefficient bits fall a little faster than the quantiser rises; the
    // rate control corrects the start from the bytes made.
    m_scale = std::min(16.0, 1.0 / std::pow(m_ratio, 1.25));
}


void Requantiser::adjust()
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
    PictureFields picture;
    std::vector<uint8_t> out;
    bool done = false;
};

void Requantiser::run(const uint8_t* es, size_t bytes, std::vector<uint8_t>* out, std::vector<Picture>* pictures)
{
    State& s = *m_state;
    const size_t outStart = out->size();
    std::vector<size_t> units;
    for (size_t i = 0; i + 3 < bytes; ++i) {
        if (es[i + 2] > 1) {
            i += 2;
            continue;
        }
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1)
            units.push_back(i);
    }
    if (units.empty() || units[0] != 0)
        units.insert(units.begin(), 0);
    units.push_back(bytes);

    // The units in order: each kept as it is, or a slice to re-quantise.
    struct Piece {
        size_t from, to;
        int code;
        int job;  // -1: kept
    };
    std::vector<Piece> pieces;
    m_jobs.resize(0);
    size_t jobs = 0;
    bool requantise = false;
    for (size_t u = 0; u + 1 < units.size(); ++u) {
        const uint8_t* p = es + units[u];
        const size_t n = units[u + 1] - units[u];
        const bool startCode = n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 1;
        const int code = startCode ? p[3] : -1;
        Piece piece{units[u], units[u + 1], code, -1};
        if (code >= 0x01 && code <= 0xAF) {
            if (requantise) {
                if (m_jobs.size() <= jobs)
                    m_jobs.emplace_back(new Job);
                Job& job = *m_jobs[jobs];
                job.unit = p;
                job.bytes = n;
                job.picture = s;
                piece.job = (int)jobs++;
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
            requantise = s.mpeg2 && s.chromaFormat == 1 && s.type >= 1 && s.type <= 3 && s.structure != 0;
            s.mapQuantiser(m_scale);
        } else if (code == 0x00 && n >= 8) {
            s.type = (p[5] >> 3) & 7;
            requantise = false;  // until its coding extension says how
        }
        pieces.push_back(piece);
    }

    // The slices on the pool's threads, each with a coder of its own.
    if (m_coders.size() < 8)
        for (size_t i = m_coders.size(); i < 8; ++i)
            m_coders.emplace_back(new State);
    std::mutex lock;
    std::vector<State*> idle;
    for (auto& c : m_coders)
        idle.push_back(c.get());
    mpegcodec::ParallelFor(m_pool.get(), (int)jobs, [&](int i) {
        State* coder;
        {
            std::lock_guard<std::mutex> hold(lock);
            coder = idle.back();
            idle.pop_back();
        }
        Job& job = *m_jobs[(size_t)i];
        static_cast<PictureFields&>(*coder) = job.picture;
        job.out.clear();
        job.done = coder->slice(job.unit, job.bytes, &job.out);
        std::lock_guard<std::mutex> hold(lock);
        idle.push_back(coder);
    });

    // The stream again, in order; a slice that cannot be parsed is kept as
    // it is (each slice starts its predictions afresh).
    bool open = false;
    for (const Piece& piece : pieces) {
        if (open && (piece.code == 0x00 || piece.code == 0xB3 || piece.code == 0xB8 || piece.code == 0xB7)) {
            pictures->back().end = out->size();
            open = false;
        }
        const size_t at = out->size();
        if (piece.job >= 0 && m_jobs[(size_t)piece.job]->done) {
            const std::vector<uint8_t>& coded = m_jobs[(size_t)piece.job]->out;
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
    adjust();
}

Requantiser::~Requantiser() = default;

}  // namespace shrinkengine
