// The re-quantiser on "recode.m2v" (make_dvds.sh: interlaced MPEG-2 with
// B pictures, field DCT, the alternate scan, intra table one, the
// non-linear quantiser, 9-bit DC and a matrix of its own) and on
// "recode.m1v" (MPEG-1 with B pictures): the stream shrinks and decodes
// close to the source; a slice whose bits do not parse is coded again from
// its decoded picture, so the copy decodes whole where the source did not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PictureRecoder.h"
#include "Requantiser.h"
#include "YuvFrame.h"
#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

namespace {

struct Decoded {
    std::vector<std::vector<uint8_t>> luma;
    std::vector<int> types;
    int damaged = 0;
};

Decoded Decode(const std::vector<uint8_t>& es)
{
    Decoded d;
    shrinkengine::DecodePictures(es.data(), es.size(), [&](const q32video::YuvFrame& f, int type, bool whole) {
        d.luma.emplace_back(f.y, f.y + (size_t)f.yStride * f.height);
        d.types.push_back(type);
        d.damaged += whole ? 0 : 1;
    });
    return d;
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += (double)(a[i] - b[i]) * (a[i] - b[i]);
    const double mse = sum / (double)a.size();
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The worst picture's PSNR of b against a, picture by picture.
double WorstPsnr(const Decoded& a, const Decoded& b)
{
    double worst = 99.0;
    for (size_t i = 0; i < a.luma.size() && i < b.luma.size(); ++i)
        worst = std::min(worst, Psnr(a.luma[i], b.luma[i]));
    return worst;
}

// The bytes of each picture, from its start code to the next picture's,
// group's or sequence's.
std::vector<size_t> PictureSizes(const std::vector<uint8_t>& es)
{
    std::vector<size_t> sizes;
    size_t start = SIZE_MAX;
    for (size_t i = 0; i + 3 < es.size(); ++i) {
        if (es[i] != 0 || es[i + 1] != 0 || es[i + 2] != 1)
            continue;
        const uint8_t code = es[i + 3];
        if (code != 0x00 && code != 0xB3 && code != 0xB8 && code != 0xB7)
            continue;
        if (start != SIZE_MAX)
            sizes.push_back(i - start);
        start = code == 0x00 ? i : SIZE_MAX;
    }
    if (start != SIZE_MAX)
        sizes.push_back(es.size() - start);
    return sizes;
}

std::vector<uint8_t> Requantise(const std::vector<uint8_t>& es, double ratio, int* kept, int* recoded)
{
    shrinkengine::Requantiser requantiser(ratio, es.size());
    std::vector<uint8_t> out;
    std::vector<shrinkengine::Requantiser::Picture> pictures;
    requantiser.run(es.data(), es.size(), &out, &pictures);
    *kept = requantiser.slicesKept();
    *recoded = requantiser.slicesRecoded();
    return out;
}

// Offsets of the slices of each picture, in stream order.
std::vector<std::vector<size_t>> Slices(const std::vector<uint8_t>& es)
{
    std::vector<std::vector<size_t>> pictures;
    for (size_t i = 0; i + 3 < es.size(); ++i) {
        if (es[i] != 0 || es[i + 1] != 0 || es[i + 2] != 1)
            continue;
        if (es[i + 3] == 0x00)
            pictures.emplace_back();
        else if (es[i + 3] >= 0x01 && es[i + 3] <= 0xAF && !pictures.empty())
            pictures.back().push_back(i);
    }
    return pictures;
}

class RequantiserTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string dvds = testkit::windowsPathFromEnv("DVD_FIXTURES");
        if (dvds.empty())
            GTEST_SKIP() << "DVD_FIXTURES is not set";
        const std::string bytes = testkit::readFile(dvds + "\\" + GetParam());
        source.assign(bytes.begin(), bytes.end());
        ASSERT_GT(source.size(), 100000u);
    }
    // Re-quantises `stream` (decoded as `before`) at 0.6, expecting
    // `recoded` slices coded again and none kept; the copy decodes whole,
    // picture for picture, its worst picture at least minPsnr dB from before.
    std::vector<uint8_t> ExpectShrunkAndWhole(const std::vector<uint8_t>& stream, const Decoded& before, int recoded,
                                              double minPsnr)
    {
        int kept = 0, made = 0;
        const std::vector<uint8_t> shrunk = Requantise(stream, 0.6, &kept, &made);
        EXPECT_EQ(0, kept);
        EXPECT_EQ(recoded, made);
        EXPECT_LT(shrunk.size(), stream.size() * 3 / 4);
        const Decoded after = Decode(shrunk);
        EXPECT_EQ(before.luma.size(), after.luma.size());
        EXPECT_EQ(before.types, after.types);
        EXPECT_EQ(0, after.damaged);
        EXPECT_GE(WorstPsnr(before, after), minPsnr);
        return shrunk;
    }

    std::vector<uint8_t> source;
};

TEST_P(RequantiserTest, ShrinksEveryToolOfTheStreamAndStaysCloseToTheSource)
{
    const Decoded before = Decode(source);
    ASSERT_EQ(25u, before.luma.size());
    ASSERT_EQ(0, before.damaged);
    const std::vector<uint8_t> shrunk = ExpectShrunkAndWhole(source, before, 0, 30.0);
    // Every picture shrinks, intra ones too.
    const std::vector<size_t> from = PictureSizes(source), to = PictureSizes(shrunk);
    ASSERT_EQ(from.size(), to.size());
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_LT(to[i], from[i]) << "picture " << i << " of type " << before.types[i];
}

// One slice damaged in the middle of an I, a P and a B picture: the source
// decodes with those pictures patched over; the copy codes those slices
// again from the pictures as the decoder shows them, and decodes whole.
TEST_P(RequantiserTest, ASliceThatDoesNotParseIsCodedAgainFromItsPicture)
{
    const std::vector<std::vector<size_t>> slices = Slices(source);
    const Decoded clean = Decode(source);
    std::vector<uint8_t> damaged = source;
    int picked[3] = {-1, -1, -1};
    for (size_t p = 0; p < clean.types.size() && p < slices.size(); ++p)
        if (picked[clean.types[p] - 1] < 0)
            picked[clean.types[p] - 1] = (int)p;
    for (int p : picked) {
        ASSERT_GE(p, 0);
        const size_t slice = slices[(size_t)p][slices[(size_t)p].size() / 2];
        const size_t next = slices[(size_t)p][slices[(size_t)p].size() / 2 + 1];
        // Sixteen zero bits then a one: no code of the slice's tables.
        const size_t at = slice + (next - slice) / 2;
        damaged[at] = 0;
        damaged[at + 1] = 0;
        damaged[at + 2] = 0x80;
    }
    const Decoded before = Decode(damaged);
    ASSERT_EQ(3, before.damaged);

    ExpectShrunkAndWhole(damaged, before, 3, 28.0);
}

INSTANTIATE_TEST_SUITE_P(Streams, RequantiserTest, ::testing::Values("recode.m2v", "recode.m1v"));

}  // namespace
