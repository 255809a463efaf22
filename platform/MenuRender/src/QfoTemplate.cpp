/*
 * Turns the text of a menu template into a QfoTemplate and works out which background a given page
 * shows. LoadQfo reads line by line: a section heading selects the part that the following key
 * lines fill, through ParseStyle, ParseBackground or the branches of LoadQfo itself. One Reader is
 * handed down to them; it converts and range-checks values and keeps the first failure with its
 * line. Reading stops at the first bad line. Checks that span several sections follow, and only a
 * template that passes them is moved to the caller. backgroundOf then lays a page's own entries
 * over the common ones.
 */
#include "QfoTemplate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace menurender {

namespace {

const size_t kMaxFileBytes = 64 * 1024;
const size_t kMaxLine = 1024;
// Also the highest number a [button n] heading or a neighbour key may give.
const size_t kMaxButtons = 36;  // a DVD page's buttons
// With at most one each of the three page button kinds, a template that loads has no more than 24
// + 3 = 27 buttons.
const size_t kMaxScene = 24;
const size_t kMaxStops = 8, kMaxGlows = 8, kMaxPanels = 48;
// Headings count pages from 1 to 99; the map of pages holds them as 0 to 98.
const int kMaxPage = 99;

// A string of nothing but blanks has no first kept character, so it gives an empty string instead
// of a bad substr. The \r is in the set because LoadQfo opens the file in binary mode, where lines
// ending in CR LF keep their CR.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The cast matters: tolower is undefined for negative values, which a plain char above 127 can be.
std::string Lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// Splits at any run of white space, so an empty or blank value gives no words, and callers check
// the count before they index.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    std::string t;
    while (in >> t) w.push_back(t);
    return w;
}

// Reading state: the file, the line, the first failure.
class Reader {
public:
    Reader(const std::string& path) : m_path(path) {}
    // Only the first reason is kept, so a later, more general failure can't hide the precise one.
    // It returns false so that callers can report and fail in one expression.
    bool fail(const std::string& why) {
        if (m_error.empty()) m_error = m_path + ", line " + std::to_string(m_line) + ": " + why;
        return false;
    }
    // Must be called before a line is parsed, since fail() puts this number in its message.
    void line(int n) { m_line = n; }
    const std::string& error() const { return m_error; }

    // Writes *out only on success, so a caller's default survives a failure. The limits lo and hi
    // are both allowed.
    bool integer(const std::string& text, int lo, int hi, int* out) {
        // Nine characters at most keep the value within a 32-bit long: 999999999 is below
        // 2147483647, so strtol can't overflow.
        if (text.empty() || text.size() > 9) return fail("\"" + text + "\" is not a number");
        char* end = nullptr;
        long v = std::strtol(text.c_str(), &end, 10);
        // strtol stops at the first character it can't use; anything left over, as in "12px",
        // makes the text invalid.
        if (*end) return fail("\"" + text + "\" is not a number");
        if (v < lo || v > hi)
            return fail(text + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        *out = (int)v;
        return true;
    }
    bool fraction(const std::string& text, double lo, double hi, double* out) {
        if (text.empty() || text.size() > 12) return fail("\"" + text + "\" is not a number");
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // The range test is written as a negated "inside" so that NaN, which strtod accepts as
        // "nan" and which compares false with everything, is refused too.
        if (*end || !(v >= lo && v <= hi)) return fail("\"" + text + "\" is not a number in range");
        *out = v;
        return true;
    }
    // "#101828" gives 0x101828: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7.
    bool colour(const std::string& text, uint32_t* out) {
        if (text.size() != 7 || text[0] != '#') return fail("\"" + text + "\" is not a colour #RRGGBB");
        // Each digit is checked first because strtoul alone would accept a sign or leading blanks,
        // as in "#-12345".
        for (size_t i = 1; i < 7; ++i)
            if (!std::isxdigit((unsigned char)text[i])) return fail("\"" + text + "\" is not a colour #RRGGBB");
        *out = (uint32_t)std::strtoul(text.c_str() + 1, nullptr, 16);
        return true;
    }
    // Takes design units on the 640 x 480 page: "40 60 200 180" is a place 160 wide and 120 high.
    // The edges 640 and 480 are allowed, as right and bottom lie just past the place.
    bool rect(const std::vector<std::string>& w, QfoRect* r) {
        if (w.size() != 4) return fail("a place is four numbers: left top right bottom");
        if (!integer(w[0], 0, 640, &r->left) || !integer(w[1], 0, 480, &r->top) || !integer(w[2], 0, 640, &r->right) ||
            !integer(w[3], 0, 480, &r->bottom))
            return false;
        // Code that finds a width of 0 can therefore take it that no place was given; LoadQfo
        // relies on this for buttons.
        if (r->right <= r->left || r->bottom <= r->top) return fail("a place must not be empty");
        return true;
    }
    // A file beside the template: a relative path that stays in its folder.
    bool file(const std::string& folder, const std::string& text, std::string* out) {
        if (text.empty() || text.size() > 200) return fail("a file name is missing or too long");
        // A colon would bring in a drive, as in "C:\a.png", and a leading slash a rooted or
        // network path; neither is relative to the folder.
        if (text.find(':') != std::string::npos || text[0] == '\\' || text[0] == '/')
            return fail("\"" + text + "\" must be a file beside the template");
        std::string norm = text;
        // One kind of separator lets the loop below split the path in a single pass.
        std::replace(norm.begin(), norm.end(), '/', '\\');
        std::istringstream parts(norm);
        std::string part;
        // Whole parts are compared, so "art/../x.png" is refused while a name such as "a..b.png"
        // passes.
        while (std::getline(parts, part, '\\'))
            if (part == "..") return fail("\"" + text + "\" must be a file beside the template");
        *out = folder + "\\" + norm;
        return true;
    }

private:
    std::string m_path, m_error;
    int m_line = 0;
};

// Handles one key line of a [style ...] section. It gets the value both whole and as words,
// because a font list keeps its own spacing while the other keys need separate words. On failure s
// may be partly changed, which does no harm as LoadQfo then drops the whole template.
bool ParseStyle(Reader& r, const std::string& key, const std::vector<std::string>& w, const std::string& value,
                QfoStyle* s) {
    if (key == "font") {
        if (value.empty() || value.size() > 200) return r.fail("a font list is missing or too long");
        s->faces = value;
    } else if (key == "size") {
        return w.size() == 1 && r.integer(w[0], 6, 160, &s->size);
    } else if (key == "colour" || key == "color") {
        return w.size() == 1 && r.colour(w[0], &s->colour);
    } else if (key == "style") {
        // The line states the full style: flags set before are cleared, so "normal" only has to be
        // accepted, and "bold italic" sets exactly those two.
        s->bold = s->italic = s->underline = false;
        for (const std::string& t : w) {
            std::string l = Lower(t);
            if (l == "bold") s->bold = true;
            else if (l == "italic") s->italic = true;
            else if (l == "underline") s->underline = true;
            else if (l != "normal") return r.fail("unknown text style \"" + t + "\"");
        }
    } else if (key == "align") {
        // A wrong word count becomes an empty word, which matches no alignment and ends in the
        // same message.
        std::string l = w.size() == 1 ? Lower(w[0]) : "";
        if (l == "left") s->align = 0;
        else if (l == "centre" || l == "center") s->align = 1;
        else if (l == "right") s->align = 2;
        else return r.fail("an alignment is left, centre or right");
    } else if (key == "effect") {
        std::string l = w.empty() ? "" : Lower(w[0]);
        // "none" stands alone, while the others need all three words, as in "shadow #000000 2".
        // After "none", the effect colour and size keep their values.
        if (l == "none" && w.size() == 1) {
            s->effect = 0;
        } else if ((l == "shadow" || l == "outline") && w.size() == 3) {
            s->effect = l == "shadow" ? 1 : 2;
            return r.colour(w[1], &s->effectColour) && r.integer(w[2], 1, 12, &s->effectSize);
        } else {
            return r.fail("an effect is none, or shadow or outline with a colour and a size");
        }
    } else {
        return r.fail("unknown key \"" + key + "\" in a style");
    }
    return true;
}

// Serves both [background] and [page n], so the two accept the same keys. A gradient or file line
// replaces an earlier one in the same section, while glow and panel lines add to their lists in
// file order.
bool ParseBackground(Reader& r, const std::string& folder, const std::string& key, const std::vector<std::string>& w,
                     QfoBackground* b) {
    if (key == "gradient") {
        // "pos #colour, pos #colour, ..."
        b->gradient.clear();
        // The words were split at blanks, but stops are split at commas, so the text is joined
        // again first. "0 #101828,1 #000000" thus gives the same two stops with or without a blank
        // after the comma. A trailing comma leaves a blank stop, which is refused.
        std::string all;
        for (const std::string& t : w) all += t + " ";
        std::istringstream stops(all);
        std::string stop;
        while (std::getline(stops, stop, ',')) {
            std::vector<std::string> p = Words(stop);
            if (p.size() != 2) return r.fail("a gradient stop is a position and a colour");
            double pos;
            uint32_t c;
            if (!r.fraction(p[0], 0, 1, &pos) || !r.colour(p[1], &c)) return false;
            // Positions may repeat but not go back, so the stored list is always in ascending
            // order.
            if (!b->gradient.empty() && pos < b->gradient.back().first)
                return r.fail("gradient stops go from top to bottom");
            b->gradient.push_back({pos, c});
            // Tested after the push, so eight stops pass and the ninth fails; glows and panels are
            // tested before theirs, with the same effect.
            if (b->gradient.size() > kMaxStops) return r.fail("too many gradient stops");
        }
        if (b->gradient.empty()) return r.fail("a gradient needs stops");
    } else if (key == "glow") {
        QfoGlow g;
        if (w.size() != 5) return r.fail("a glow is x y radius colour opacity");
        if (!r.fraction(w[0], 0, 1, &g.x) || !r.fraction(w[1], 0, 1, &g.y) || !r.fraction(w[2], 0.01, 2, &g.radius) ||
            !r.colour(w[3], &g.colour) || !r.integer(w[4], 0, 255, &g.opacity))
            return false;
        if (b->glows.size() >= kMaxGlows) return r.fail("too many glows");
        b->glows.push_back(g);
    } else if (key == "panel") {
        QfoPanel p;
        if (w.size() != 7) return r.fail("a panel is left top right bottom radius colour opacity");
        if (!r.rect({w[0], w[1], w[2], w[3]}, &p.rect) || !r.integer(w[4], 0, 240, &p.radius) ||
            !r.colour(w[5], &p.colour) || !r.integer(w[6], 0, 255, &p.opacity))
            return false;
        if (b->panels.size() >= kMaxPanels) return r.fail("too many panels");
        b->panels.push_back(p);
    } else if (key == "image" || key == "video" || key == "music") {
        if (w.empty()) return r.fail("a file name is missing");
        std::string name;
        // File names may contain blanks, so the words are joined again, with one blank between
        // each two.
        for (const std::string& t : w) name += (name.empty() ? "" : " ") + t;
        std::string* target = key == "image" ? &b->image : key == "video" ? &b->video : &b->music;
        return r.file(folder, name, target);
    } else {
        return r.fail("unknown key \"" + key + "\" in a background");
    }
    return true;
}

// Gives a button number, or 0, which QfoButton takes as "found by place". That the button exists
// can't be checked yet, as it may come later in the file; LoadQfo does so at the end. On failure
// *ok is false and the result 0.
int Neighbour(Reader& r, const std::string& text, bool* ok) {
    int v = 0;
    *ok = r.integer(text, 0, (int)kMaxButtons, &v);
    return v;
}

}  // namespace

// Each comparison adds 1 or 0, so this counts the buttons of kind Scene.
int QfoTemplate::sceneButtons() const {
    int n = 0;
    for (const QfoButton& b : buttons) n += b.kind == QfoButtonKind::Scene;
    return n;
}

// Returns a copy, so neither the common background nor the page's own is changed. A page without a
// section of its own gets the common one as it is.
QfoBackground QfoTemplate::backgroundOf(int page) const {
    QfoBackground b = background;
    auto it = pages.find(page);
    if (it == pages.end()) return b;
    const QfoBackground& own = it->second;
    // A page's list replaces the common list as a whole: one glow on the page hides all common
    // glows.
    if (!own.gradient.empty()) b.gradient = own.gradient;
    if (!own.glows.empty()) b.glows = own.glows;
    if (!own.panels.empty()) b.panels = own.panels;
    // Image and video change together: if the common background has a video and the page names
    // only an image, the video becomes empty, so the page doesn't carry both.
    if (!own.image.empty() || !own.video.empty()) b.image = own.image, b.video = own.video;
    if (!own.music.empty()) b.music = own.music;
    return b;
}

// Everything is read into a local template, so *out is untouched when this returns false.
bool LoadQfo(const std::string& path, QfoTemplate* out, std::string* error) {
    Reader r(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": the template cannot be opened";
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > kMaxFileBytes) {
        *error = path + ": too large for a template";
        return false;
    }
    QfoTemplate t;
    t.path = path;
    size_t slash = path.find_last_of("\\/");
    // Files named by the template are looked up from here: "menus\a.qfo" gives "menus", and a bare
    // "a.qfo" gives the current folder.
    t.folder = slash == std::string::npos ? "." : path.substr(0, slash);

    std::istringstream lines(text);
    std::string raw, section;
    int number = 0, lineNo = 0;
    bool header = false;
    std::set<std::string> seenSections;
    // Points into t.buttons and is set anew after each push_back, which may move the buttons. It
    // is non-null exactly while a [button n] section is open.
    QfoButton* button = nullptr;
    auto ok = [&](bool b) { return b; };
    while (std::getline(lines, raw)) {
        r.line(++lineNo);
        // The comma expression records the failure, copies the message to *error and then returns
        // false.
        if (raw.size() > kMaxLine) return *error = (r.fail("the line is too long"), r.error()), false;
        std::string line = Trim(raw);
        // A comment takes a whole line; a # further along, as in a colour, is part of the value.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (!header) {
            // Compared as words, so extra blanks are fine, but the case must match. Comments and
            // blank lines may come before it.
            if (Words(line) != std::vector<std::string>{"QFO", "1"}) {
                r.fail("not a menu template (it must start with \"QFO 1\")");
                *error = r.error();
                return false;
            }
            header = true;
            continue;
        }
        if (line[0] == '[') {
            // This also catches a lone "[", so the substr below has at least two characters to
            // take off.
            if (line.back() != ']') return *error = (r.fail("a section name ends with ]"), r.error()), false;
            std::vector<std::string> w = Words(line.substr(1, line.size() - 2));
            if (w.empty()) return *error = (r.fail("a section needs a name"), r.error()), false;
            section = Lower(w[0]);
            number = 0;
            button = nullptr;
            std::string id = section;
            if (section == "style" || section == "page" || section == "button") {
                if (w.size() != 2) return *error = (r.fail("[" + section + "] needs one name or number"), r.error()), false;
                if (section == "style") {
                    std::string s = Lower(w[1]);
                    if (s != "title" && s != "label" && s != "nav" && s != "number")
                        return *error = (r.fail("styles are title, label, nav and number"), r.error()), false;
                    // The style's name becomes part of the section, so that key lines can find the
                    // right QfoStyle from the section alone.
                    section = "style " + s;
                } else if (!r.integer(w[1], 1, section == "page" ? kMaxPage : (int)kMaxButtons, &number)) {
                    *error = r.error();
                    return false;
                }
                id = section + " " + w[1];
                if (section == "button") {
                    if (t.buttons.size() >= kMaxButtons)
                        return *error = (r.fail("too many buttons"), r.error()), false;
                    t.buttons.push_back(QfoButton());
                    button = &t.buttons.back();
                    button->number = number;
                }
            } else if (w.size() != 1 || (section != "background" && section != "title" && section != "thumbnail" &&
                                         section != "navigation" && section != "highlight")) {
                return *error = (r.fail("unknown section [" + line.substr(1, line.size() - 2) + "]"), r.error()), false;
            }
            // Lower-cased, so "[Title]" and "[title]" count as the same section.
            if (!seenSections.insert(Lower(id)).second)
                return *error = (r.fail("[" + id + "] comes twice"), r.error()), false;
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string::npos) return *error = (r.fail("a line is key = value"), r.error()), false;
        std::string key = Lower(Trim(line.substr(0, eq))), value = Trim(line.substr(eq + 1));
        std::vector<std::string> w = Words(value);
        bool good = true;
        // Keys of the template itself come before the first heading; once a section is open there
        // is no way back to them.
        if (section.empty()) {
            if (key == "name") {
                if (value.empty() || value.size() > 64) good = r.fail("a name is 1 to 64 characters");
                t.name = value;
            } else if (key == "menu") {
                std::string l = Lower(value);
                if (l != "main" && l != "chapter") good = r.fail("menu is main or chapter");
                t.chapterMenu = l == "chapter";
            } else if (key == "motion") {
                int v = 0;
                good = r.integer(value, 0, 1, &v);
                t.motion = v != 0;
            } else if (key == "length") {
                good = r.integer(value, 1, 120, &t.length);
            } else {
                good = r.fail("unknown key \"" + key + "\"");
            }
        } else if (section == "background") {
            good = ParseBackground(r, t.folder, key, w, &t.background);
        } else if (section == "page") {
            // Numbers in the file start at 1 and map keys at 0, so [page 1] fills entry 0, the one
            // backgroundOf(0) looks up. The entry is made by the section's first key line.
            good = ParseBackground(r, t.folder, key, w, &t.pages[number - 1]);
        } else if (section.compare(0, 6, "style ") == 0) {
            std::string s = section.substr(6);
            QfoStyle* st = s == "title" ? &t.title : s == "label" ? &t.label : s == "nav" ? &t.nav : &t.number;
            good = ParseStyle(r, key, w, value, st);
        } else if (section == "title") {
            if (key == "rect") good = r.rect(w, &t.titleRect);
            else good = r.fail("unknown key \"" + key + "\" in [title]");
        } else if (section == "thumbnail") {
            if (key == "frame") {
                good = w.size() == 3 ? ok(r.colour(w[0], &t.frameColour) && r.integer(w[1], 0, 16, &t.frameWidth) &&
                                          r.integer(w[2], 0, 60, &t.frameRadius))
                                     : r.fail("a frame is colour width radius");
            } else if (key == "shadow") {
                good = w.size() == 3 ? ok(r.colour(w[0], &t.shadowColour) && r.integer(w[1], 0, 255, &t.shadowOpacity) &&
                                          r.integer(w[2], 1, 40, &t.shadowSoftness))
                                     : r.fail("a shadow is colour opacity softness");
            } else if (key == "empty") {
                good = w.size() == 1 ? r.colour(w[0], &t.emptyColour) : r.fail("empty is a colour");
            } else {
                good = r.fail("unknown key \"" + key + "\" in [thumbnail]");
            }
        } else if (section == "navigation") {
            if (key == "fill")
                good = w.size() == 2 ? ok(r.colour(w[0], &t.navFill) && r.integer(w[1], 0, 255, &t.navFillOpacity))
                                     : r.fail("fill is colour opacity");
            else
                good = r.fail("unknown key \"" + key + "\" in [navigation]");
        } else if (section == "highlight") {
            // Type 0 means no match; types 1 to 3 are stored at index 0 to 2.
            int type = key == "type1" ? 1 : key == "type2" ? 2 : key == "type3" ? 3 : 0;
            if (!type) {
                good = r.fail("highlight keys are type1, type2 and type3");
            } else {
                QfoHighlight& h = t.highlight[type - 1];
                good = w.size() == 4 ? ok(r.colour(w[0], &h.selected) && r.integer(w[1], 0, 15, &h.selectedContrast) &&
                                          r.colour(w[2], &h.activated) && r.integer(w[3], 0, 15, &h.activatedContrast))
                                     : r.fail("a highlight type is selected colour, contrast, activated colour, contrast");
            }
        } else if (section == "button") {
            if (key == "kind") {
                std::string l = Lower(value);
                if (l == "scene") button->kind = QfoButtonKind::Scene;
                else if (l == "prev" || l == "previous") button->kind = QfoButtonKind::Previous;
                else if (l == "next") button->kind = QfoButtonKind::Next;
                else if (l == "parent" || l == "main") button->kind = QfoButtonKind::Parent;
                else good = r.fail("a button kind is scene, prev, next or parent");
            } else if (key == "rect") {
                good = r.rect(w, &button->rect);
            } else if (key == "label") {
                std::string l = Lower(value);
                if (l != "below" && l != "none") good = r.fail("label is below or none");
                button->labelBelow = l == "below";
            } else if (key == "text") {
                if (value.size() > 40) good = r.fail("a button text is 40 characters at most");
                button->text = value;
            } else if (key == "up" || key == "down" || key == "left" || key == "right") {
                int& n = key == "up" ? button->up : key == "down" ? button->down : key == "left" ? button->left : button->right;
                // The comma expression marks the line as bad and still yields a 0 for the
                // assignment.
                n = w.size() == 1 ? Neighbour(r, w[0], &good) : (good = r.fail(key + " is a button number"), 0);
            } else {
                good = r.fail("unknown key \"" + key + "\" in a button");
            }
        }
        if (!good) {
            *error = r.error();
            return false;
        }
    }
    // Reached without a header when the file is empty or has only blank lines and comments.
    if (!header) {
        *error = path + ": not a menu template (it must start with \"QFO 1\")";
        return false;
    }
    // The whole: a name, a scene button at least, page buttons once each,
    // places inside the page, neighbours that exist.
    auto whole = [&](const std::string& why) {
        *error = path + ": " + why;
        return false;
    };
    if (t.name.empty()) return whole("the template has no name");
    // A length in the file is at least 1, so 0 means that none was given.
    if (t.motion && !t.length) t.length = 15;
    int scene = t.sceneButtons();
    if (scene == 0) return whole("the template has no scene button");
    if ((size_t)scene > kMaxScene) return whole("more than 24 scene buttons");
    std::set<int> numbers;
    // Indexed by the kind's value, 1 to 4, so element 0 stays unused.
    int kinds[5] = {};
    for (const QfoButton& b : t.buttons) {
        // The section check compares text, so "[button 1]" and "[button 01]" pass it; their equal
        // numbers are caught here.
        if (!numbers.insert(b.number).second) return whole("button " + std::to_string(b.number) + " comes twice");
        if (b.rect.width() <= 0) return whole("button " + std::to_string(b.number) + " has no place");
        if (b.kind != QfoButtonKind::Scene && ++kinds[(int)b.kind] > 1) return whole("a page button kind comes twice");
    }
    // A second pass, since a button may name one that comes after it and all numbers must be known
    // first.
    for (const QfoButton& b : t.buttons)
        for (int n : {b.up, b.down, b.left, b.right})
            if (n && !numbers.count(n))
                return whole("button " + std::to_string(b.number) + " names button " + std::to_string(n) +
                             ", which does not exist");
    // Gives the pages something to show behind their buttons: dark blue at the top to black at the
    // bottom. Glows or panels alone don't count as a background here. Pages without a gradient of
    // their own take this one over through backgroundOf.
    if (t.background.gradient.empty() && t.background.image.empty() && t.background.video.empty())
        t.background.gradient = {{0.0, 0x101828}, {1.0, 0x000000}};
    *out = std::move(t);
    return true;
}

}  // namespace menurender
