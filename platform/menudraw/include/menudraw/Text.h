#pragma once
// Text of menu pages: drawn by GDI as coverage (anti-aliased or not), then
// blended in its colour over a shadow or outline of its own, and marked in
// a highlight overlay where a selected button changes its look.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <menudraw/Canvas.h>

namespace menudraw {

struct TextStyle {
    // Font faces, comma separated: the first one installed is used (Tahoma,
    // which Wine and Windows have, when none is).
    std::string faces = "Tahoma";
    int height = 24;  // the em height in pixels
    // The glyphs' width over their natural width: a canvas of pixels k times
    // as wide as high draws them 1 / k as wide so that they look right.
    double widthScale = 1.0;
    bool bold = false, italic = false, underline = false;
    uint32_t colour = 0xFFFFFF;
    enum Effect { None = 0, Shadow = 1, Outline = 2 } effect = None;
    uint32_t effectColour = 0;
    int effectSize = 2;  // the shadow's offset, the outline's width (pixels)
    int align = 0;       // 0 left, 1 centre, 2 right
    bool smooth = true;  // anti-aliased glyphs
    BYTE charset = DEFAULT_CHARSET;
};

// A line of text drawn as coverage masks of one size: the glyphs and their
// shadow or outline.  The text's cell (advance width x line height) starts
// at (originX, originY) in the masks, which leave room for the effect.
struct TextMask {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    int textWidth = 0, textHeight = 0;
    std::vector<uint8_t> fill;    // 0..255
    std::vector<uint8_t> effect;  // empty without an effect
};

// The first installed face of a list.
std::string InstalledFace(const std::string& faces);
// A GDI font of the style; the caller deletes it.
HFONT CreateStyleFont(const TextStyle& style);
// The advance width and line height of the text.
SIZE MeasureText(const TextStyle& style, const std::string& text);
// The text, or its beginning followed by "..." so that it fits maxWidth.
std::string FitText(const TextStyle& style, const std::string& text, int maxWidth);
TextMask RenderText(const TextStyle& style, const std::string& text);

// Where a line of the given width starts between left and right by align.
int AlignedX(int left, int right, int width, int align);
// Blends the effect, then the glyphs, with the text's cell at (x, y).
void DrawText(Canvas& canvas, const TextMask& mask, const TextStyle& style, int x, int y);
// Writes fillValue where the glyphs cover half a pixel or more and, when
// effectValue is not 0, effectValue where only the effect does; an overlay
// of width x height values, the text's cell at (x, y).
void MarkText(std::vector<uint8_t>& overlay, int width, int height, const TextMask& mask, int x, int y,
              uint8_t fillValue, uint8_t effectValue);

}  // namespace menudraw
