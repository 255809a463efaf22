/*
 * Turns a styled string into 8-bit coverage masks and puts them on a canvas or a byte overlay.
 * CreateStyleFont picks an installed face and builds the GDI font; measuring and rendering both go
 * through it, so measured sizes belong to the font that is drawn. RenderText draws the text, reads
 * the pixels back as the fill mask and derives an outline or shadow mask from it. DrawText and
 * MarkText then place a finished mask by its origin. The table of known faces is shared between
 * threads under a lock.
 */
#include <menudraw/Text.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace menudraw {

namespace {

// GDI calls this for a matching font; returning 0 ends the enumeration, as one match settles the
// question.
int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::string& face) {
    static std::mutex lock;
    static std::map<std::string, bool> known;
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    bool found = false;
    // An empty name would enumerate all families and count as found; a name of LF_FACESIZE or more
    // would be cut short and might match another font.
    if (!face.empty() && face.size() < LF_FACESIZE) {
        LOGFONTA lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        HDC dc = CreateCompatibleDC(nullptr);
        EnumFontFamiliesExA(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
        DeleteDC(dc);
    }
    // Misses are kept too, so a font installed while the program runs goes unnoticed for a name
    // already asked about.
    known[face] = found;
    return found;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A DC with the style's font selected, for measuring.
class FontDC {
public:
    explicit FontDC(const TextStyle& style) : m_dc(CreateCompatibleDC(nullptr)), m_font(CreateStyleFont(style)) {
        m_old = SelectObject(m_dc, m_font);
    }
    ~FontDC() {
        // GDI does not delete a font that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    SIZE extent(const std::string& text) const {
        SIZE s = {0, 0};
        GetTextExtentPoint32A(m_dc, text.c_str(), (int)text.size(), &s);
        // An empty string has no extent; the font's line height is given instead, so an empty line
        // keeps its height.
        if (text.empty()) {
            TEXTMETRICA tm;
            GetTextMetricsA(m_dc, &tm);
            s.cy = tm.tmHeight;
        }
        return s;
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

}  // namespace

// Takes the first installed name of a comma-separated list: "Foo, Arial" tests "Foo", then "Arial"
// with its blank trimmed. Tahoma is the fallback and is not itself tested.
std::string InstalledFace(const std::string& faces) {
    size_t start = 0;
    while (start <= faces.size()) {
        size_t comma = faces.find(',', start);
        std::string face = Trim(faces.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (FaceInstalled(face)) return face;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return "Tahoma";
}

// The caller owns the returned font and must delete it, after selecting it out of any DC.
HFONT CreateStyleFont(const TextStyle& style) {
    LOGFONTA lf = {};
    // A negative height asks for the character height; a positive one would mean the whole cell,
    // internal leading included.
    lf.lfHeight = -std::clamp(style.height, 4, 400);
    lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style.italic ? 1 : 0;
    lf.lfUnderline = style.underline ? 1 : 0;
    lf.lfCharSet = style.charset;
    lf.lfQuality = style.smooth ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lstrcpynA(lf.lfFaceName, InstalledFace(style.faces).c_str(), LF_FACESIZE);
    if (std::fabs(style.widthScale - 1.0) > 0.01) {
        // The natural average width, then the font made that much narrower or wider.
        HFONT natural = CreateFontIndirectA(&lf);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, natural);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(natural);
        // An average width of 7 at scale 0.8 gives 5.6, rounded to 6. The minimum is 1 because 0
        // would ask GDI for the natural width again.
        lf.lfWidth = std::max(1L, (LONG)std::lround(tm.tmAveCharWidth * std::clamp(style.widthScale, 0.25, 4.0)));
    }
    return CreateFontIndirectA(&lf);
}

SIZE MeasureText(const TextStyle& style, const std::string& text) { return FontDC(style).extent(text); }

// Grows the beginning one character at a time and stops at the first that is too wide. If "Me..."
// fits and "Men..." does not, "Me..." is returned. The bare "..." comes back even when it is wider
// than maxWidth itself.
std::string FitText(const TextStyle& style, const std::string& text, int maxWidth) {
    FontDC dc(style);
    if (dc.extent(text).cx <= maxWidth) return text;
    // The longest beginning (whole characters of a multibyte text) that fits with "...".
    std::string best = "...";
    for (size_t n = 0; n < text.size();) {
        // A lead byte takes its trail byte along, so no character is split; one at the very end
        // counts as a single byte, which keeps n within the text.
        size_t next = n + (IsDBCSLeadByte((BYTE)text[n]) && n + 1 < text.size() ? 2 : 1);
        std::string candidate = Trim(text.substr(0, next)) + "...";
        if (dc.extent(candidate).cx > maxWidth) break;
        best = candidate;
        n = next;
    }
    return best;
}

TextMask RenderText(const TextStyle& style, const std::string& text) {
    TextMask m;
    SIZE size = MeasureText(style, text);
    m.textWidth = size.cx;
    m.textHeight = size.cy;
    const int effect = style.effect == TextStyle::None ? 0 : std::clamp(style.effectSize, 1, 16);
    const int blur = style.effect == TextStyle::Shadow ? std::max(1, effect / 2 + 1) : 0;
    // Room for the effect's full reach plus one pixel. A shadow of size 4 has blur 3, so it
    // reaches 4 + 3 = 7 pixels and the margin is 8.
    const int margin = effect + blur + 1;
    // The measured extent leaves out what leans or juts past the last character, so spare width is
    // added on the right.
    const int overhang = style.italic ? style.height / 3 : style.height / 8;
    m.originX = margin;
    m.originY = margin;
    m.width = size.cx + overhang + 2 * margin;
    m.height = size.cy + 2 * margin;
    Canvas c(m.width, m.height);
    if (!c.ok()) return TextMask();
    c.clear(0);
    HFONT font = CreateStyleFont(style);
    HGDIOBJ old = SelectObject(c.dc(), font);
    // White on a cleared canvas makes a pixel's brightness its coverage, whatever colour the style
    // asks for.
    SetTextColor(c.dc(), RGB(255, 255, 255));
    TextOutA(c.dc(), m.originX, m.originY, text.c_str(), (int)text.size());
    SelectObject(c.dc(), old);
    DeleteObject(font);
    // GDI may batch its drawing; the flush completes it before the pixels are read directly.
    GdiFlush();
    const size_t n = (size_t)m.width * m.height;
    m.fill.resize(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = c.pixels()[i];
        m.fill[i] = (uint8_t)std::max({p >> 16 & 255, p >> 8 & 255, p & 255});
    }
    if (!effect) return m;
    m.effect.assign(n, 0);
    if (style.effect == TextStyle::Outline) {
        // The glyphs widened by the outline's width (a round pen).
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                uint8_t best = 0;
                for (int dy = -effect; dy <= effect; ++dy) {
                    int sy = y + dy;
                    if (sy < 0 || sy >= m.height) continue;
                    for (int dx = -effect; dx <= effect; ++dx) {
                        int sx = x + dx;
                        // Keeps the offsets to a disc of radius about effect + 0.5. With effect 2
                        // the limit is 6: (2,1) gives 5 and counts, (2,2) gives 8 and does not.
                        if (sx < 0 || sx >= m.width || dx * dx + dy * dy > effect * effect + effect) continue;
                        best = std::max(best, m.fill[(size_t)sy * m.width + sx]);
                    }
                }
                m.effect[(size_t)y * m.width + x] = best;
            }
    } else {
        // The glyphs moved by the offset and blurred (two box passes).
        std::vector<int> moved(n, 0), tmp(n, 0);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                // The shadow falls to the right and down; pixels whose source lies outside the
                // mask stay 0.
                int sx = x - effect, sy = y - effect;
                if (sx >= 0 && sy >= 0) moved[(size_t)y * m.width + x] = m.fill[(size_t)sy * m.width + sx];
            }
        const int span = 2 * blur + 1;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                int s = 0;
                // Clamping repeats the edge pixel, so the sum has span terms everywhere and the
                // division stays right.
                for (int k = -blur; k <= blur; ++k) s += moved[(size_t)y * m.width + std::clamp(x + k, 0, m.width - 1)];
                tmp[(size_t)y * m.width + x] = s / span;
            }
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                int s = 0;
                for (int k = -blur; k <= blur; ++k) s += tmp[(size_t)std::clamp(y + k, 0, m.height - 1) * m.width + x];
                // The vertical mean is raised by half to make up for the blur's thinning: a mean
                // of 100 becomes 150, and 255 would become 382, hence the cap.
                m.effect[(size_t)y * m.width + x] = (uint8_t)std::min(255, s * 3 / (2 * span));
            }
    }
    return m;
}

// Between 10 and 110 a width of 40 starts at 40 when centred (1) and at 70 when right-aligned (2).
// Text wider than the space runs out on both sides or on the left.
int AlignedX(int left, int right, int width, int align) {
    if (align == 1) return left + (right - left - width) / 2;
    if (align == 2) return right - width;
    return left;
}

// x and y place the text itself, not the mask's corner. The effect goes first so that the fill
// covers it.
void DrawText(Canvas& canvas, const TextMask& m, const TextStyle& style, int x, int y) {
    if (m.fill.empty()) return;
    int mx = x - m.originX, my = y - m.originY;
    if (!m.effect.empty()) canvas.blend(m.effect, m.width, m.height, mx, my, style.effectColour, 255);
    canvas.blend(m.fill, m.width, m.height, mx, my, style.colour, 255);
}

// Writes hard-edged values: coverage of 128 or more counts, the fill wins over the effect, and
// other bytes keep their value. An effectValue of 0 leaves the effect out. The overlay must hold
// width * height bytes.
void MarkText(std::vector<uint8_t>& overlay, int width, int height, const TextMask& m, int x, int y,
              uint8_t fillValue, uint8_t effectValue) {
    int mx = x - m.originX, my = y - m.originY;
    for (int j = 0; j < m.height; ++j) {
        int ty = my + j;
        if (ty < 0 || ty >= height) continue;
        for (int i = 0; i < m.width; ++i) {
            int tx = mx + i;
            if (tx < 0 || tx >= width) continue;
            size_t k = (size_t)j * m.width + i;
            uint8_t& o = overlay[(size_t)ty * width + tx];
            if (m.fill[k] >= 128)
                o = fillValue;
            else if (effectValue && !m.effect.empty() && m.effect[k] >= 128)
                o = effectValue;
        }
    }
}

}  // namespace menudraw
