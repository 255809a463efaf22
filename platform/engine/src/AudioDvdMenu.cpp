/*
 * Draws the menu pages of an audio DVD with GDI and hands each one over as a picture, an overlay
 * for the selected look and a list of buttons. RenderMenu turns titles and tracks into rows, uses
 * the measured font height to split them into pages, and then draws page after page. Two surfaces
 * are used again for every page, one for the picture and one as a mask for the overlay, so both
 * are cleared first and copied out at the end. Text goes to the same position on both, which makes
 * the selected look cover the normal one.
 */
#include "AudioDvdMenu.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace txengine {

namespace {

struct Row {
    std::string text;
    int title = 0, chapter = 0;  // 0: a heading
};

// A 32-bit drawing surface of the TV picture's size.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr, old = nullptr;
    uint32_t* bits = nullptr;
    Surface(int w, int h) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height stores the rows top down, so bits[0] is the top left pixel and row y
        // starts at y * w.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
        if (dc && bitmap) old = (HBITMAP)SelectObject(dc, bitmap);
        if (dc) SetBkMode(dc, TRANSPARENT);
    }
    // The bitmap has to leave the DC before it can be deleted, and each check allows for a
    // constructor that got only part of the way.
    ~Surface() {
        if (old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
    bool ok() const { return dc && bitmap && bits; }
};

HFONT makeFont(const char* face, int size, DWORD style, BYTE charset, bool smooth) {
    LOGFONTA lf = {};
    // A negative height asks for the character height without the internal leading. Size 0 becomes
    // 24, and 200 is cut to 120.
    lf.lfHeight = -std::clamp(size > 0 ? size : 24, 8, 120);
    lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & 2) ? 1 : 0;
    lf.lfUnderline = (style & 4) ? 1 : 0;
    lf.lfCharSet = charset;
    lf.lfQuality = smooth ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY;
    lstrcpynA(lf.lfFaceName, face && *face ? face : "Arial", LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}

void fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Text with its effect: 1 a shadow at the offsets, 2 an outline of that
// width; both in the border colour.
void drawText(HDC dc, const std::string& text, int x, int y, COLORREF fore, COLORREF border, DWORD effect, int dx,
              int dy) {
    int ox = std::clamp(dx, -8, 8), oy = std::clamp(dy, -8, 8);
    SetTextColor(dc, border);
    if (effect == 1) {
        // An offset of 0 becomes 2, otherwise a shadow with no offsets would hide behind the text.
        TextOutA(dc, x + (ox ? ox : 2), y + (oy ? oy : 2), text.c_str(), (int)text.size());
    } else if (effect == 2) {
        // The larger offset gives the width, at least 1. The text is drawn at every position
        // around the centre, 24 times for a width of 2, and the foreground goes on top afterwards.
        int w = std::max(1, std::max(std::abs(ox), std::abs(oy)));
        for (int ax = -w; ax <= w; ++ax)
            for (int ay = -w; ay <= w; ++ay)
                if (ax || ay) TextOutA(dc, x + ax, y + ay, text.c_str(), (int)text.size());
    }
    SetTextColor(dc, fore);
    TextOutA(dc, x, y, text.c_str(), (int)text.size());
}

// 1 centres, 2 aligns right, anything else left. In an area from 36 to 684 a text 200 wide starts
// at 260, 484 or 36.
int alignedX(const RECT& area, int width, DWORD alignment) {
    if (alignment == 1) return area.left + (area.right - area.left - width) / 2;
    if (alignment == 2) return area.right - width;
    return area.left;
}

// Minutes are not folded into hours: 3725 seconds give "62:05".
std::string duration(DWORD seconds) {
    char buf[32];
    snprintf(buf, sizeof buf, "%lu:%02lu", (unsigned long)(seconds / 60), (unsigned long)(seconds % 60));
    return buf;
}

}  // namespace

HRESULT RenderMenu(const AUDIO_DVD_MENU& menu, const dvdvideo::TvFormat& fmt, dvdvideo::MenuInput* out) {
    out->pages.clear();
    // The order matches the overlay values: 0 background, 1 text, 2 border.
    out->highlight[0] = RgbOf(menu.crTextBackHighlight);
    out->highlight[1] = RgbOf(menu.crTextForeHighlight);
    out->highlight[2] = RgbOf(menu.crTextBorderHighlight);
    const int W = fmt.width, H = fmt.height;
    int safe = menu.nSafeAreaPercentage ? std::clamp((int)menu.nSafeAreaPercentage, 50, 100) : 90;
    // Half of the unsafe share goes to each side: a width of 720 at 90 percent leaves 720 * 10 /
    // 200 = 36 pixels left and right.
    RECT area = {W * (100 - safe) / 200, H * (100 - safe) / 200, W - W * (100 - safe) / 200, H - H * (100 - safe) / 200};
    const bool smooth = menu.nAntiAliasFilterType != 0;
    std::string face(menu.szFontName, strnlen(menu.szFontName, sizeof menu.szFontName));

    // The rows: each title's tracks (a heading per title when there are several).
    std::vector<Row> rows;
    for (DWORD t = 0; t < menu.nTitles; ++t) {
        const AUDIO_DVD_TITLE& title = menu.pTitles[t];
        if (menu.nTitles > 1) {
            Row h;
            h.text = "Title " + std::to_string(t + 1);
            rows.push_back(h);
        }
        int chapter = 0;
        for (DWORD k = 0; k < title.nTracks; ++k) {
            const AUDIO_DVD_TRACK& tr = title.pTracks[k];
            if (!tr.dwSeconds) continue;  // a track left out
            // Counted after the check, so chapters stay without gaps: if the second of three
            // tracks is left out, the third becomes 02.
            ++chapter;
            char num[8];
            snprintf(num, sizeof num, "%02d. ", chapter);
            Row r;
            r.text = num + std::string(tr.szTitle, strnlen(tr.szTitle, sizeof tr.szTitle)) + "   " + duration(tr.dwSeconds);
            r.title = (int)t + 1;
            r.chapter = chapter;
            rows.push_back(r);
        }
    }

    Surface page(W, H), mask(W, H);
    if (!page.ok() || !mask.ok()) return E_OUTOFMEMORY;
    HFONT normal = makeFont(face.c_str(), (int)menu.nFontSize, menu.nTextNormalStyle, menu.bCharSet, smooth);
    // Never smoothed: the mask needs pure red, blue or black to be turned into overlay values.
    HFONT high = makeFont(face.c_str(), (int)menu.nFontSize, menu.nTextHighlightStyle, menu.bCharSet, false);
    const PAGE_INDEX_STYLE* pi = menu.bShowPageIndex ? menu.pPageIndex : nullptr;
    HFONT index = pi ? makeFont(pi->szFontName, (int)pi->nFontSize, pi->nStyle, pi->bCharSet, smooth) : nullptr;
    TEXTMETRICA tm;
    HGDIOBJ oldPage = SelectObject(page.dc, normal);
    GetTextMetricsA(page.dc, &tm);
    const int lineH = tm.tmHeight + 8;
    int indexH = 0;
    if (index) {
        SelectObject(page.dc, index);
        GetTextMetricsA(page.dc, &tm);
        indexH = tm.tmHeight + 8;
    }
    // Rows per page: leave room for the page index and the page buttons.
    int room = (area.bottom - area.top - indexH) / lineH;
    int perPage = std::max(1, std::min(room, 36));
    // More than one page is needed, so one line goes to the page buttons; 34 rows and two such
    // buttons keep to the 36 above. With room for 12 lines and 30 rows, perPage is 11.
    if ((int)rows.size() > perPage) perPage = std::max(1, std::min(room - 1, 34));
    // Pages of rows; a heading never ends a page while its tracks go on.
    std::vector<std::vector<size_t>> paged(1);
    for (size_t i = 0; i < rows.size(); ++i) {
        bool lastSlot = (int)paged.back().size() == perPage - 1;
        if ((int)paged.back().size() == perPage || (lastSlot && !rows[i].title && i + 1 < rows.size()))
            paged.emplace_back();
        paged.back().push_back(i);
    }
    // At least 1, since paged starts with an empty page; a menu without rows still gives a
    // picture.
    const int pages = (int)paged.size();

    for (int p = 0; p < pages; ++p) {
        dvdvideo::MenuPage mp;
        RECT all = {0, 0, W, H};
        fill(page.dc, all, menu.crBackground & 0xFFFFFF);
        fill(mask.dc, all, 0);
        std::vector<std::pair<std::string, dvdvideo::MenuButton>> items;
        int y = area.top;
        for (size_t i : paged[p]) {
            dvdvideo::MenuButton b;
            b.title = rows[i].title;
            b.chapter = rows[i].chapter;
            b.top = y;
            y += lineH;
            items.push_back({rows[i].text, b});
        }
        if (pages > 1) {
            dvdvideo::MenuButton prev, next;
            prev.title = next.title = 0;
            // Page numbers count from 1 while p counts from 0, and both ends wrap: of three pages
            // the first has prev 3 and next 2, the last prev 2 and next 1.
            prev.page = p > 0 ? p : pages;
            next.page = p + 1 < pages ? p + 2 : 1;
            prev.top = next.top = area.bottom - indexH - lineH;
            items.push_back({"<< Previous", prev});
            items.push_back({"Next >>", next});
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string& text = items[i].first;
            dvdvideo::MenuButton b = items[i].second;
            SelectObject(page.dc, normal);
            SIZE sz;
            GetTextExtentPoint32A(page.dc, text.c_str(), (int)text.size(), &sz);
            RECT lane = area;
            DWORD alignment = menu.nTextAlignment;
            if (b.page) {
                // The page buttons share the bottom line, one at each side.
                bool isNext = i + 1 == items.size();
                lane.left = isNext ? (area.left + area.right) / 2 : area.left;
                lane.right = isNext ? area.right : (area.left + area.right) / 2;
                alignment = isNext ? 2 : 0;
            }
            int x = alignedX(lane, sz.cx, alignment);
            RECT box = {x - 6, b.top, x + sz.cx + 6, b.top + lineH - 2};
            bool heading = !b.title && !b.page;
            if (!heading) fill(page.dc, box, menu.crTextBackNormal & 0xFFFFFF);
            drawText(page.dc, text, x, b.top + 3, menu.crTextForeNormal & 0xFFFFFF, menu.crTextBorderNormal & 0xFFFFFF,
                     menu.nTextNormalEffect, (int)menu.nTextBorderNormalOffsetX, (int)menu.nTextBorderNormalOffsetY);
            if (heading) continue;
            // The selected look, as overlay values: text 1 (red), border 2 (blue).
            SelectObject(mask.dc, high);
            drawText(mask.dc, text, x, b.top + 3, RGB(255, 0, 0), RGB(0, 0, 255), menu.nTextHighlightEffect,
                     (int)menu.nTextBorderHighlightOffsetX, (int)menu.nTextBorderHighlightOffsetY);
            b.left = std::max(0, (int)box.left);
            // The button's edges are inclusive, a RECT's right and bottom are not, hence the 1
            // taken off.
            b.right = std::min(W - 1, (int)box.right - 1);
            b.bottom = std::min(H - 1, (int)box.bottom - 1);
            mp.buttons.push_back(b);
        }
        if (index) {
            char text[64];
            snprintf(text, sizeof text, "Page %d of %d", p + 1, pages);
            SelectObject(page.dc, index);
            SIZE sz;
            GetTextExtentPoint32A(page.dc, text, (int)strlen(text), &sz);
            int x = alignedX(area, sz.cx, pi->nAlignment);
            RECT box = {x - 6, area.bottom - indexH, x + sz.cx + 6, area.bottom};
            fill(page.dc, box, pi->crBackground & 0xFFFFFF);
            drawText(page.dc, text, x, area.bottom - indexH + 4, pi->crForeground & 0xFFFFFF, pi->crBorder & 0xFFFFFF,
                     pi->nEffect, (int)pi->nBorderSizeX, (int)pi->nBorderSizeY);
        }
        // GDI may still hold drawing calls back; they must be done before the bits are read
        // directly.
        GdiFlush();
        mp.pixels.assign(page.bits, page.bits + (size_t)W * H);
        for (uint32_t& px : mp.pixels) px &= 0xFFFFFF;
        mp.overlay.resize((size_t)W * H);
        for (size_t i = 0; i < mp.overlay.size(); ++i) {
            uint32_t m = mask.bits[i];
            // Pixels are 0x00RRGGBB, so bits 16 to 23 are red, the text, which is tested first,
            // and the low byte is blue, the border.
            mp.overlay[i] = (m >> 16 & 255) > 127 ? 1 : (m & 255) > 127 ? 2 : 0;
        }
        out->pages.push_back(std::move(mp));
    }
    // A font must not be selected in a DC when it is deleted.
    SelectObject(page.dc, oldPage);
    SelectObject(mask.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(normal);
    DeleteObject(high);
    if (index) DeleteObject(index);
    return S_OK;
}

}  // namespace txengine
