#pragma once
// Codes one picture of an MPEG-1 or MPEG-2 video stream: the picture
// header and its slices (one per row of macroblocks), as an intra picture
// or a forward-predicted one, and the reconstruction a decoder makes of it.

#include <mpegcodec/MpegCodec.h>

#include <cstdint>
#include <vector>

namespace mpegcodec {

class WorkerPool;

class PictureCoder {
public:
    // pool: threads to share the rows of a picture (none: this thread).
    explicit PictureCoder(const VideoSettings& settings, WorkerPool* pool = nullptr);

    // Prepares the motion search of cur against the reference for the next
    // P picture (the search itself runs with its first coding).
    void analyse(const YuvPicture& cur, const YuvPicture& ref);
    // Appends the picture (header onwards) coded with quantiser_scale_code
    // q (1..31) to out and makes its reconstruction. scanInfoAt receives
    // the offset of the scan information's offsets when the settings ask
    // for them.
    void code(const YuvPicture& cur, const YuvPicture* ref, PictureType type, int temporalRef, int q,
              std::vector<uint8_t>& out, YuvPicture* recon, size_t* scanInfoAt = nullptr);
    // Appends a P picture whose macroblocks all repeat the reference.
    void codeRepeat(int temporalRef, std::vector<uint8_t>& out) const;

    // The vbv_delay field of a picture header at offset.
    static void SetVbvDelay(std::vector<uint8_t>& stream, size_t pictureAt, uint16_t delay);

private:
    struct Motion {
        int x = 0, y = 0;  // half pels
        bool intra = false;
    };
    void pictureHeader(std::vector<uint8_t>& out, int temporalRef, PictureType type, size_t* scanInfoAt) const;
    void codeRow(int row, const YuvPicture& cur, const YuvPicture* ref, PictureType type, int q,
                 std::vector<uint8_t>& out, YuvPicture* recon) const;
    void searchRow(int row, const YuvPicture& cur, const YuvPicture& ref);
    // The reference's luma at (x, y) moved by a half-pel vector.
    const uint8_t* lumaAt(const YuvPicture& ref, int x, int y, int hx, int hy) const;

    VideoSettings m_settings;
    WorkerPool* m_pool;
    bool m_mpeg1;
    int m_mbw, m_mbh;
    int m_fcode;  // forward f_code of P pictures
    std::vector<Motion> m_motion, m_lastMotion;
    std::vector<uint8_t> m_halfPel[3];       // the reference's luma at half-pel places
    const YuvPicture* m_halfPelOf = nullptr;  // the reference they were made of
    const YuvPicture* m_searchFor = nullptr;  // the picture whose motion is still to search
};

}  // namespace mpegcodec
