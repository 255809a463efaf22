#pragma once
// A menu template read from its ".qfo" file (templates/QFO-FORMAT.md).
// Places are in design units: a 640 x 480 page that every page size maps to.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace menurender {

struct QfoRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct QfoStyle {
    std::string faces = "Tahoma";
    int size = 24;  // em height, design units
    uint32_t colour = 0xFFFFFF;
    bool bold = false, italic = false, underline = false;
    int align = 0;   // 0 left, 1 centre, 2 right
    int effect = 0;  // 0 none, 1 shadow, 2 outline
    uint32_t effectColour = 0;
    int effectSize = 2;
};

struct QfoGlow {
    double x = 0.5, y = 0.5, radius = 0.5;  // fractions of the page (radius: of its height)
    uint32_t colour = 0;
    int opacity = 0;
};

struct QfoPanel {
    QfoRect rect;
    int radius = 0;
    uint32_t colour = 0;
    int opacity = 255;
};

// What a page shows behind its buttons.
struct QfoBackground {
    std::vector<std::pair<double, uint32_t>> gradient;  // vertical stops
    std::vector<QfoGlow> glows;
    std::vector<QfoPanel> panels;  // drawn over any background
    std::string image, video, music;  // full paths ("" none)
};

enum class QfoButtonKind { Scene = 1, Previous = 2, Next = 3, Parent = 4 };

struct QfoButton {
    int number = 0;  // as the file numbers it, from 1
    QfoButtonKind kind = QfoButtonKind::Scene;
    QfoRect rect;           // a scene button's thumbnail, a page button's face
    bool labelBelow = true; // scene buttons: the label under the thumbnail
    std::string text;       // page buttons: what they say
    int up = 0, down = 0, left = 0, right = 0;  // button numbers; 0 found by place
};

struct QfoHighlight {
    uint32_t selected = 0xFFFFFF, activated = 0xFFFFFF;
    int selectedContrast = 15, activatedContrast = 15;
};

struct QfoTemplate {
    std::string path, folder;  // the file and its folder
    std::string name;
    bool chapterMenu = false;
    bool motion = false;
    int length = 0;  // seconds of a motion page's loop
    QfoBackground background;
    std::map<int, QfoBackground> pages;  // page n (from 0): its own background, over the common one
    QfoStyle title, label, nav, number;
    QfoRect titleRect;
    uint32_t frameColour = 0xFFFFFF;
    int frameWidth = 3, frameRadius = 6;
    uint32_t shadowColour = 0;
    int shadowOpacity = 0, shadowSoftness = 8;
    uint32_t emptyColour = 0x303848;  // a scene button without a thumbnail
    uint32_t navFill = 0xFFFFFF;
    int navFillOpacity = 40;
    QfoHighlight highlight[3];  // types 1 to 3
    std::vector<QfoButton> buttons;

    int sceneButtons() const;
    // The background of page n: the common one with the page's own entries.
    QfoBackground backgroundOf(int page) const;
};

// Reads a template; false, with the reason (naming the file and line), for
// a file that is missing, too large or not a template of this format.
bool LoadQfo(const std::string& path, QfoTemplate* out, std::string* error);

}  // namespace menurender
