/*
 * Turns what a still track holds into the form the disc writers read: pictures drawn by the
 * caller's image source, and a sound file as 16-bit PCM. The DVD and Video CD picture classes both
 * go through RenderSourceItem and differ only in where the pixels end up. They keep the source
 * without a reference, so the track description that holds it must outlive them.
 */
#include "SourcePictures.h"

#include <mpegcodec/MpegCodec.h>

#include <algorithm>

namespace txengine {

HRESULT SourceDurations(IPictureImageSource* source, std::vector<long>* seconds) {
    seconds->clear();
    long count = 0;
    // A count of 0 is no failure here: the list stays empty with S_OK, and the caller must test
    // for that.
    if (!source || FAILED(source->GetCount(&count)) || count < 0) return PICDISC_E_PICTURE;
    for (long i = 0; i < count; ++i) {
        long first = 0, second = 0, s = 0;
        if (FAILED(source->GetItemTiming(i, &first, &second, &s))) return PICDISC_E_PICTURE;
        seconds->push_back(std::max(1L, s));
    }
    return S_OK;
}

HRESULT RenderSourceItem(IPictureImageSource* source, long index, int width, int height,
                         std::vector<uint32_t>* pixels) {
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes: a width of 354 needs 1062 bytes
    // and takes 1064.
    const size_t row = ((size_t)width * 3 + 3) & ~(size_t)3;
    std::vector<BYTE> dib(row * (size_t)height);
    if (FAILED(source->RenderItem(index, width, height, dib.data()))) return PICDISC_E_PICTURE;
    pixels->resize((size_t)width * height);
    // Bottom-up blue, green, red rows to top-down 0x00RRGGBB.
    for (int y = 0; y < height; ++y) {
        // At height 288 the top output row, y = 0, comes from stored row 287.
        const BYTE* p = dib.data() + row * (size_t)(height - 1 - y);
        uint32_t* out = pixels->data() + (size_t)y * width;
        for (int x = 0; x < width; ++x, p += 3) out[x] = ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
    }
    return S_OK;
}

HRESULT DvdSourcePictures::picture(uint64_t index, std::vector<uint32_t>* pixels) {
    return RenderSourceItem(m_source, (long)index, m_width, m_height, pixels);
}

HRESULT VcdSourcePictures::picture(uint64_t index, vcdvideo::Picture* picture) {
    picture->width = m_width;
    picture->height = m_height;
    return RenderSourceItem(m_source, (long)index, m_width, m_height, &picture->pixels);
}

namespace {

// why is written during open and read, so the string must live as long as this object. open has to
// succeed before read, which divides by the channel count it sets.
class SoundFile : public PcmInput {
public:
    SoundFile(const std::string& path, std::string* why) : m_path(path), m_why(why) {}

    HRESULT open() override {
        std::string error;
        if (!m_reader.open(m_path, &error)) {
            if (m_why) *m_why = m_path + ": " + error;
            return PICDISC_E_NO_SOURCE;
        }
        if ((m_reader.rate() != 44100 && m_reader.rate() != 48000) || m_reader.channels() < 1 ||
            m_reader.channels() > 2) {
            if (m_why)
                *m_why = m_path + ": sound of " + std::to_string(m_reader.rate()) + " Hz and " +
                         std::to_string(m_reader.channels()) + " channels cannot go on the disc";
            m_reader.close();
            return PICDISC_E_NO_SOURCE;
        }
        rate = (uint32_t)m_reader.rate();
        channels = m_reader.channels();
        frames = m_reader.frames();
        return S_OK;
    }

    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        // Only whole frames are delivered: 4098 bytes of stereo make 1024 frames, 4096 bytes.
        const size_t want = len / (2 * (size_t)channels);
        m_floats.resize(want * channels);
        size_t done = 0;
        while (done < want) {
            long n = m_reader.read(m_floats.data() + done * channels, want - done);
            if (n < 0) {
                if (m_why) *m_why = m_path + ": the sound cannot be decoded";
                return PICDISC_E_NO_SOURCE;
            }
            // The reader may give less than asked, so the loop goes on until the buffer is full or
            // the sound ends. A short count therefore means the end.
            if (n == 0) break;
            done += (size_t)n;
        }
        int16_t* out = static_cast<int16_t*>(buffer);
        for (size_t i = 0; i < done * channels; ++i) {
            float v = m_floats[i] * 32767.0f;
            // Limited before the cast, since a float out of range has no defined int16_t value:
            // 1.2 becomes 32767, -1.2 becomes -32768.
            out[i] = (int16_t)std::max(-32768.0f, std::min(32767.0f, v));
        }
        *got = (uint32_t)(done * channels * 2);
        return S_OK;
    }

    void close() override { m_reader.close(); }

private:
    std::string m_path;
    std::string* m_why;
    mpegcodec::AudioFileReader m_reader;
    std::vector<float> m_floats;
};

}  // namespace

std::unique_ptr<PcmInput> SoundFileInput(const std::string& path, std::string* why) {
    return std::unique_ptr<PcmInput>(new SoundFile(path, why));
}

}  // namespace txengine
