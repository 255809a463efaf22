#pragma once
// One menu page: its buttons laid out from the template for a page size,
// and the page and highlight pictures drawn from the template and what the
// caller answered for each button.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include <menudraw/Picture.h>
#include <menudraw/Text.h>

#include "QfoTemplate.h"

namespace menurender {

struct PageButton {
    int type = 1;   // MENU_BTN_*
    int item = -1;  // a scene button's item
    RECT rect = {}; // page pixels, right and bottom excluded
    RECT face = {}; // the thumbnail or the page button's face
    int up = -1, down = -1, left = -1, right = -1;
    const QfoButton* source = nullptr;
};

// Page p of a menu of `items` items at width x height: the scene buttons
// of the items on it, then the page buttons (next when more pages follow;
// when `back` allows a way back, previous when p > 0 and, on a chapter
// menu, the main menu); neighbours as the template names them where they
// are on the page, else the nearest in that direction.
std::vector<PageButton> LayOut(const QfoTemplate& t, int width, int height, int page, int items, bool back,
                               bool chapterMenu);

// What the caller answered for a scene button.
struct ButtonContent {
    menudraw::Picture thumbnail;  // empty: none
    double thumbnailAspect = 0;   // display width over height (0: square pixels)
    std::string text;
    menudraw::TextStyle style;    // the label's style with the answers applied
};

struct PageInput {
    const QfoTemplate* tpl = nullptr;
    int width = 720, height = 480;
    int page = 0;
    bool chapterMenu = false;
    const std::vector<PageButton>* buttons = nullptr;
    const std::vector<ButtonContent>* contents = nullptr;  // one per button
    const menudraw::Picture* background = nullptr;        // nullptr or empty: the template's
    double backgroundAspect = 4.0 / 3;
    std::string title;
    const QfoStyle* titleStyle = nullptr;  // nullptr: the template's
    bool sceneNumbers = false;
};

// Text masks by style and text, kept between drawings of a menu.
class TextCache {
public:
    const menudraw::TextMask& get(const menudraw::TextStyle& style, const std::string& text);

private:
    std::map<std::string, menudraw::TextMask> m_masks;
};

// A template style at a page's size.
menudraw::TextStyle StyleAt(const QfoStyle& s, int width, int height);

// Draws the page (width x height pixels) and its highlight values (0..3).
void DrawPage(const PageInput& in, TextCache& cache, menudraw::Picture* page, std::vector<uint8_t>* highlight);

}  // namespace menurender
