/*
 * Turns a template into a menu page in two steps: LayOut places and links the buttons in page
 * pixels, then DrawPage paints the page together with a highlight map of one byte per pixel.
 * Template measures are in design units and are scaled separately across and down, so shapes that
 * must look round or evenly spaced are corrected by the pixel aspect. The buttons point into the
 * template they were laid out from, so DrawPage needs that same template, unchanged, and the same
 * page size. Text goes through a cache of masks, which the page and the highlight map both use.
 */
#include "MenuPage.h"

#include <MenuRender.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace menurender {

using menudraw::Box;
using menudraw::Canvas;
using menudraw::Picture;
using menudraw::TextMask;
using menudraw::TextStyle;

namespace {

// Design units (a 640 x 480 page) to page pixels.
struct Scale {
    int width, height;
    // Rounded to the nearest pixel: 100 units on a page 720 wide are 112.5, hence 113.
    int x(double v) const { return (int)std::lround(v * width / 640.0); }
    int y(double v) const { return (int)std::lround(v * height / 480.0); }
    double sy() const { return height / 480.0; }
    // A pixel's width over its height on a 4:3 screen.
    double aspect() const { return (4.0 / 3) * height / width; }
};

// Design units for one line of label: size 16 needs 16 * 3 / 2 + 2 = 26.
int LabelHeight(const QfoTemplate& t) { return t.label.size * 3 / 2 + 2; }
// The four units beyond the frame's width leave room for the highlight ring, about three units
// wide, at the button's edge.
int FrameMargin(const QfoTemplate& t) { return t.frameWidth + 4; }

// Keeps rectangles within the page, because Ring and FillValue index the map without checks of
// their own. One that lies wholly outside becomes empty.
RECT Clip(RECT r, int w, int h) {
    r.left = std::clamp<LONG>(r.left, 0, w);
    r.right = std::clamp<LONG>(r.right, 0, w);
    r.top = std::clamp<LONG>(r.top, 0, h);
    r.bottom = std::clamp<LONG>(r.bottom, 0, h);
    return r;
}

// The nearest button in a direction (0 up, 1 down, 2 left, 3 right), -1 none;
// distances in design units so that they do not depend on the page size.
int Nearest(const std::vector<PageButton>& bs, size_t from, int dir, const Scale& s) {
    auto centre = [&](const PageButton& b, double* cx, double* cy) {
        *cx = (b.rect.left + b.rect.right) / 2.0 * 640.0 / s.width;
        *cy = (b.rect.top + b.rect.bottom) / 2.0 * 480.0 / s.height;
    };
    double fx, fy;
    centre(bs[from], &fx, &fy);
    int best = -1;
    double bestScore = 1e18;
    for (size_t i = 0; i < bs.size(); ++i) {
        if (i == from) continue;
        double cx, cy;
        centre(bs[i], &cx, &cy);
        // Distance ahead in the chosen direction, negative for a button that lies behind; y grows
        // downwards.
        double primary = dir == 0 ? fy - cy : dir == 1 ? cy - fy : dir == 2 ? fx - cx : cx - fx;
        double secondary = dir < 2 ? std::fabs(cx - fx) : std::fabs(cy - fy);
        // Only what lies that way: ahead by more than a few units and not
        // far more to the side than ahead.
        if (primary <= 4 || secondary > 2 * primary) continue;
        // Sideways distance counts three times: 100 ahead and 0 aside scores 100 and beats 60
        // ahead and 20 aside, which scores 120. On a tie the earlier button stays.
        double score = primary + 3 * secondary;
        if (score < bestScore) bestScore = score, best = (int)i;
    }
    return best;
}

// A style field that changes the mask must be part of this key, or two styles would share one
// mask. Alignment is left out because PlaceText applies it later. Faces and text are joined
// outside the fixed buffer, as their length has no limit here.
std::string StyleKey(const TextStyle& s, const std::string& text) {
    char key[160];
    snprintf(key, sizeof key, "%d|%d%d%d|%06X|%d|%06X|%d|%d|%.3f|", s.height, s.bold, s.italic, s.underline,
             s.colour, (int)s.effect, s.effectColour, s.effectSize, s.smooth, s.widthScale);
    return s.faces + "|" + key + text;
}

// A line of text in a rectangle: fitted to its width, aligned, centred in
// its height.  Returns where the text's cell starts.
POINT PlaceText(const TextMask& m, const RECT& r, int align) {
    POINT p;
    p.x = menudraw::AlignedX(r.left, r.right, m.textWidth, align);
    // A mask 20 high in a rectangle from 100 to 130 starts at 105; one taller than the rectangle
    // starts above its top.
    p.y = r.top + ((r.bottom - r.top) - m.textHeight) / 2;
    return p;
}

// Writes only the border, tx pixels wide at the sides and ty high at top and bottom, and leaves
// the inside as it was.
void Ring(std::vector<uint8_t>& hl, int w, const RECT& r, int tx, int ty, uint8_t value) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (y < r.top + ty || y >= r.bottom - ty || x < r.left + tx || x >= r.right - tx)
                hl[(size_t)y * w + x] = value;
}

void FillValue(std::vector<uint8_t>& hl, int w, const RECT& r, uint8_t value) {
    for (int y = r.top; y < r.bottom; ++y) std::fill(&hl[(size_t)y * w + r.left], &hl[(size_t)y * w + r.right], value);
}

}  // namespace

TextStyle StyleAt(const QfoStyle& q, int width, int height) {
    Scale s{width, height};
    TextStyle t;
    t.faces = q.faces;
    // Never under six pixels: size 8 on a page 240 high would be 4 and becomes 6.
    t.height = std::max(6, s.y(q.size));
    t.bold = q.bold;
    t.italic = q.italic;
    t.underline = q.underline;
    t.colour = q.colour;
    t.align = q.align;
    t.effect = (TextStyle::Effect)q.effect;
    t.effectColour = q.effectColour;
    t.effectSize = std::max(1, (int)std::lround(q.effectSize * s.sy()));
    // Widens glyphs where pixels are narrow: 1 / 0.889 = 1.125 at 720 x 480.
    t.widthScale = 1.0 / s.aspect();
    return t;
}

const TextMask& TextCache::get(const TextStyle& style, const std::string& text) {
    // Clearing drops every mask at once, so a reference returned by get() must be used up before
    // the next call. Between clearings references stay good, since map entries do not move.
    if (m_masks.size() > 512) m_masks.clear();
    std::string key = StyleKey(style, text);
    auto it = m_masks.find(key);
    if (it == m_masks.end()) it = m_masks.emplace(key, menudraw::RenderText(style, text)).first;
    return it->second;
}

std::vector<PageButton> LayOut(const QfoTemplate& t, int width, int height, int page, int items, bool back,
                               bool chapterMenu) {
    const Scale s{width, height};
    const int perPage = t.sceneButtons();
    // Rounded up: 13 items at 6 a page make (13 + 5) / 6 = 3 pages, and no items still make one.
    // perPage must not be 0.
    const int pages = std::max(1, (items + perPage - 1) / perPage);
    std::vector<PageButton> out;
    std::map<int, int> index;  // template button number -> page button
    auto toPixels = [&](const QfoRect& r) {
        RECT p = {s.x(r.left), s.y(r.top), s.x(r.right), s.y(r.bottom)};
        return Clip(p, width, height);
    };
    int slot = 0;
    for (const QfoButton& b : t.buttons) {
        if (b.kind != QfoButtonKind::Scene) continue;
        // Slots count the scene buttons in template order: with 6 a page, the third slot of page 1
        // holds item 8. Slots past the last item get no button.
        int item = page * perPage + slot++;
        if (item >= items) continue;
        PageButton pb;
        pb.type = MENU_BTN_SCENE;
        pb.item = item;
        pb.face = toPixels(b.rect);
        int m = FrameMargin(t);
        // The button's rectangle is the face grown by the margin and, with a label below, by the
        // label's line. With margin 6 and label height 26, a face ending at 200 gives a button
        // ending at 232.
        QfoRect whole = b.rect;
        whole.left -= m, whole.top -= m, whole.right += m;
        whole.bottom += (b.labelBelow ? LabelHeight(t) : 0) + m;
        RECT r = {s.x(whole.left), s.y(whole.top), s.x(whole.right), s.y(whole.bottom)};
        pb.rect = Clip(r, width, height);
        // Points into t.buttons, so the template must outlive the page's buttons.
        pb.source = &b;
        index[b.number] = (int)out.size();
        out.push_back(pb);
    }
    for (const QfoButton& b : t.buttons) {
        // Only the ways back depend on `back`; the next button needs just a following page. Of
        // three pages, page 2 has none.
        bool shown = (b.kind == QfoButtonKind::Previous && back && page > 0) ||
                     (b.kind == QfoButtonKind::Next && page < pages - 1) ||
                     (b.kind == QfoButtonKind::Parent && back && chapterMenu);
        if (!shown) continue;
        PageButton pb;
        pb.type = b.kind == QfoButtonKind::Previous ? MENU_BTN_PREVPAGE
                  : b.kind == QfoButtonKind::Next   ? MENU_BTN_NEXTPAGE
                                                    : MENU_BTN_PARENT;
        // No margin or label here: the highlight covers exactly the face.
        pb.face = pb.rect = toPixels(b.rect);
        pb.source = &b;
        index[b.number] = (int)out.size();
        out.push_back(pb);
    }
    // Linking waits until all buttons are placed, since a scene button may name a page button and
    // Nearest compares every rectangle.
    for (size_t i = 0; i < out.size(); ++i) {
        const QfoButton& b = *out[i].source;
        const int named[4] = {b.up, b.down, b.left, b.right};
        int* target[4] = {&out[i].up, &out[i].down, &out[i].left, &out[i].right};
        for (int d = 0; d < 4; ++d) {
            // 0 stands for no name. A name that is not on this page, or is the button itself,
            // falls back to Nearest.
            auto it = named[d] ? index.find(named[d]) : index.end();
            *target[d] = it != index.end() && it->second != (int)i ? it->second : Nearest(out, i, d, s);
        }
    }
    return out;
}

// Needs in.tpl and in.buttons; the contents may be missing. The order of drawing is the stacking
// order: background, panels, title, then each button from its shadow up to its text. Both outputs
// are written only at the end.
void DrawPage(const PageInput& in, TextCache& cache, Picture* pageOut, std::vector<uint8_t>* hlOut) {
    const QfoTemplate& t = *in.tpl;
    const int W = in.width, H = in.height;
    const Scale s{W, H};
    Canvas c(W, H);
    c.setPixelAspect(s.aspect());
    const QfoBackground bg = t.backgroundOf(in.page);

    // The background: a picture given or read, else the template's gradient and glows.
    if (in.background && !in.background->empty()) {
        c.load(menudraw::CoverCrop(*in.background, W, H, in.backgroundAspect, 4.0 / 3));
    } else {
        c.gradient(Box{0, 0, (double)W, (double)H}, bg.gradient);
        // Glow positions are fractions of the page, not design units: x 0.5 is pixel 360 on a page
        // 720 wide. The radius is a fraction of the height.
        for (const QfoGlow& g : bg.glows) c.glow(g.x * W, g.y * H, g.radius * H, g.colour, g.opacity);
    }
    // Panels go over a caller's picture too, not just over the template's gradient.
    for (const QfoPanel& p : bg.panels)
        c.panel(Box{(double)s.x(p.rect.left), (double)s.y(p.rect.top), (double)s.x(p.rect.right),
                    (double)s.y(p.rect.bottom)},
                p.radius * s.sy(), p.colour, p.opacity);

    // The menu's title.
    const QfoStyle& titleStyle = in.titleStyle ? *in.titleStyle : t.title;
    if (!in.title.empty() && t.titleRect.width() > 0) {
        TextStyle ts = StyleAt(titleStyle, W, H);
        RECT r = {s.x(t.titleRect.left), s.y(t.titleRect.top), s.x(t.titleRect.right), s.y(t.titleRect.bottom)};
        std::string fitted = menudraw::FitText(ts, in.title, r.right - r.left);
        const TextMask& m = cache.get(ts, fitted);
        POINT p = PlaceText(m, r, ts.align);
        menudraw::DrawText(c, m, ts, p.x, p.y);
    }

    std::vector<uint8_t> hl((size_t)W * H, 0);
    // At least two pixels: 3 units are 1.65 across at 352 wide, which gives 2, and 3.375 at 720,
    // which gives 3.
    const int ringX = std::max(2, s.x(3)), ringY = std::max(2, s.y(3));
    const std::vector<PageButton>& buttons = *in.buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PageButton& b = buttons[i];
        const QfoButton& q = *b.source;
        const Box face{(double)b.face.left, (double)b.face.top, (double)b.face.right, (double)b.face.bottom};
        if (b.type == MENU_BTN_SCENE) {
            // A button without an answer gets the numbered face and no label.
            const ButtonContent* content = in.contents && i < in.contents->size() ? &(*in.contents)[i] : nullptr;
            const double radius = t.frameRadius * s.sy();
            if (t.shadowOpacity) {
                Box sh = face;
                sh.top += 4 * s.sy(), sh.bottom += 4 * s.sy();
                // Sideways offsets are divided by the aspect to look right on screen: 2 units
                // become 2.25 pixels at 720 x 480.
                sh.left += 2 * s.sy() / s.aspect(), sh.right += 2 * s.sy() / s.aspect();
                c.panel(sh, radius, t.shadowColour, t.shadowOpacity, t.shadowSoftness * s.sy());
            }
            const int fw = b.face.right - b.face.left, fh = b.face.bottom - b.face.top;
            if (content && !content->thumbnail.empty()) {
                // Taken from the design rectangle, whose units are square on a 4:3 screen; the
                // pixel sizes fw and fh would give a distorted shape.
                const double faceAspect = (double)q.rect.width() / q.rect.height();
                c.picture(menudraw::CoverCrop(content->thumbnail, fw, fh, content->thumbnailAspect, faceAspect),
                          b.face.left, b.face.top, fw, fh, radius);
            } else {
                // No thumbnail: a plain face with the item's number.
                c.panel(face, radius, t.emptyColour, 255);
                QfoStyle big = t.number;
                // Half the face's height in design units, at least 12: a face 90 high gets size
                // 45.
                big.size = std::max(12, q.rect.height() / 2);
                big.align = 1;
                TextStyle ts = StyleAt(big, W, H);
                const TextMask& m = cache.get(ts, std::to_string(b.item + 1));
                POINT p = PlaceText(m, b.face, 1);
                menudraw::DrawText(c, m, ts, p.x, p.y);
            }
            if (t.frameWidth) c.frame(face, radius, t.frameWidth * s.sy(), t.frameColour, 255);
            if (in.sceneNumbers) {
                TextStyle ns = StyleAt(t.number, W, H);
                std::string n = std::to_string(b.item + 1);
                const TextMask& m = cache.get(ns, n);
                // The badge's diameter in rows, with the text's width converted to rows as well.
                // Text 27 wide and 20 high at aspect 0.889 gives 24 + 6 = 30 rows, and dividing by
                // the aspect makes it 33.75 pixels wide, round on screen.
                double d = std::max<double>(m.textHeight, m.textWidth * s.aspect()) + 6 * s.sy();
                Box badge{face.left + 6 * s.sy() / s.aspect(), face.top + 6 * s.sy(), 0, 0};
                badge.right = badge.left + d / s.aspect();
                badge.bottom = badge.top + d;
                c.panel(badge, d / 2, t.frameColour, 220);
                RECT br = {(LONG)badge.left, (LONG)badge.top, (LONG)std::lround(badge.right), (LONG)std::lround(badge.bottom)};
                POINT p = PlaceText(m, br, 1);
                menudraw::DrawText(c, m, ns, p.x, p.y);
            }
            if (q.labelBelow && content && !content->text.empty()) {
                const TextStyle& ls = content->style;
                // The label starts one margin below the face. In the layout example that is 206 to
                // 232, just the 26 units set aside for it.
                RECT lr = {b.rect.left, b.face.bottom + s.y(FrameMargin(t)), b.rect.right, b.rect.bottom};
                std::string fitted = menudraw::FitText(ls, content->text, lr.right - lr.left);
                const TextMask& m = cache.get(ls, fitted);
                POINT p = PlaceText(m, lr, ls.align);
                menudraw::DrawText(c, m, ls, p.x, p.y);
                // The map has one value per pixel and no half tones, so the glyphs are marked from
                // a mask without smoothing or effect. The same fitted text at the same point keeps
                // it over the visible label.
                TextStyle sharp = ls;
                sharp.smooth = false;
                sharp.effect = TextStyle::None;
                const TextMask& hm = cache.get(sharp, fitted);
                menudraw::MarkText(hl, W, H, hm, p.x, p.y, 2, 0);
            }
        } else {
            // Half the height as radius makes the ends round.
            const double radius = (face.bottom - face.top) / 2;
            c.panel(face, radius, t.navFill, t.navFillOpacity);
            std::string text = q.text;
            if (text.empty())
                text = b.type == MENU_BTN_PREVPAGE ? "Previous" : b.type == MENU_BTN_NEXTPAGE ? "Next" : "Main Menu";
            TextStyle ns = StyleAt(t.nav, W, H);
            // Eight units are held back, which leaves four at each side of the centred text.
            std::string fitted = menudraw::FitText(ns, text, b.face.right - b.face.left - s.x(8));
            const TextMask& m = cache.get(ns, fitted);
            POINT p = PlaceText(m, b.face, 1);
            menudraw::DrawText(c, m, ns, p.x, p.y);
            // The fill comes first, the glyphs are cut into it and the ring goes on last; another
            // order would wipe out the earlier marks.
            FillValue(hl, W, b.rect, 3);
            TextStyle sharp = ns;
            sharp.smooth = false;
            sharp.effect = TextStyle::None;
            menudraw::MarkText(hl, W, H, cache.get(sharp, fitted), p.x, p.y, 2, 0);
        }
        // Every button's highlight reaches its rectangle's edges.
        Ring(hl, W, b.rect, std::min<int>(ringX, (b.rect.right - b.rect.left) / 2),
             std::min<int>(ringY, (b.rect.bottom - b.rect.top) / 2), 1);
    }
    // Nothing highlighted outside the buttons (a label's glyphs may reach out).
    std::vector<uint8_t> inside((size_t)W * H, 0);
    for (const PageButton& b : buttons) FillValue(inside, W, b.rect, 1);
    for (size_t k = 0; k < hl.size(); ++k)
        if (!inside[k]) hl[k] = 0;
    *pageOut = c.snapshot();
    *hlOut = std::move(hl);
}

}  // namespace menurender
