// The lists are made as the first list reaches them: the first play, each
// menu page's selection list, a play list per title, chapter and page it
// returns to (so that return and after-play lead back to the page that
// chose it), and one end list.
#include "Playback.h"

#include <map>
#include <tuple>

namespace vcdvideo {

namespace {

const uint8_t kPlayList = 0x10, kSelectionList = 0x18, kExtendedSelectionList = 0x1A, kEndList = 0x1F;
// Stands for "no list" in references and in unused LOT entries, so no list may lie at this offset.
const uint16_t kNone = 0xFFFF;
const size_t kLotBytes = 32 * 2048;
// The LOT holds 65536 / 2 = 32768 entries of 16 bits; entry 0 belongs to no list, which leaves
// 32767.
const int kMaxLists = 32767;

enum class Key { FirstPlay, Page, Title, End };

// Builds the graph of lists with a work queue. lid() appends an unfilled list and its identity,
// and fill() completes it, which may append more. m_out->lists[i] and m_order[i] describe the same
// list, whose number is i + 1. Errors are kept in m_hr, since lid() and fill() do not return them.
class Planner {
public:
    Planner(const PlaybackInput& in, Playback* out, std::string* problem) : m_in(in), m_out(out), m_problem(problem) {}

    HRESULT run() {
        const int titles = (int)m_in.titles.size();
        if (!titles) return fail(VCD_E_BAD_PROJECT, "a disc needs a title");
        if (m_in.pages.size() != m_in.pageSegments.size()) return fail(E_INVALIDARG, "pages without their stills");
        // The list made first gets number 1, the one that end() goes back to when the disc
        // repeats.
        if (m_in.firstPlay) lid(Key::FirstPlay, 0, 0, 0);
        else if (!m_in.pages.empty()) lid(Key::Page, 1, 0, 0);
        else lid(Key::Title, 0, 1, 0);
        // m_order grows during this loop, so its size is read anew each time. The loop ends
        // because an identity is queued only once and the pages, titles and chapters are finite.
        for (size_t i = 0; i < m_order.size() && SUCCEEDED(m_hr); ++i) fill(i);
        if (FAILED(m_hr)) return m_hr;
        if ((int)m_out->lists.size() > kMaxLists) return fail(VCD_E_TOO_MANY, "too many playback lists");
        return S_OK;
    }

private:
    using Id = std::tuple<Key, int, int, int>;

    // Keeps the first reason given, but the latest code. It does not interrupt fill(); run() stops
    // after the list in hand.
    HRESULT fail(HRESULT hr, const std::string& why) {
        if (m_problem && m_problem->empty()) *m_problem = why;
        m_hr = hr;
        return hr;
    }

    // The list number of a list, made (and queued to be filled) on first use.
    int lid(Key key, int a, int b, int c) {
        // The identity is recorded before the list is filled, so circles such as page to title and
        // back to the page find the number and end. Numbers start at 1, which leaves 0 for "no
        // list".
        const Id id(key, a, b, c);
        auto found = m_lids.find(id);
        if (found != m_lids.end()) return found->second;
        PlaybackList list;
        list.lid = (int)m_out->lists.size() + 1;
        list.type = key == Key::Page ? PlaybackList::Type::Selection
                    : key == Key::End ? PlaybackList::Type::End
                                      : PlaybackList::Type::Play;
        m_out->lists.push_back(list);
        m_order.push_back(id);
        m_lids[id] = list.lid;
        return list.lid;
    }

    // A repeating disc needs no end list, as its last title leads to list 1 again.
    int end() { return m_in.repeat ? 1 : lid(Key::End, 0, 0, 0); }
    int page(int p) { return lid(Key::Page, p, 0, 0); }
    // t counts from 0, chapter from 1; back is the page to return to, or 0 when no page chose the
    // title.
    int title(int t, int chapter, int back) { return lid(Key::Title, t, chapter, back); }
    // MPEG tracks start at 2, and a first play takes that one: title 0 is track 2 without it and
    // track 3 with it.
    uint16_t track(int t) const { return uint16_t(t + 2 + (m_in.firstPlay ? 1 : 0)); }

    void fill(size_t i) {
        const Key key = std::get<0>(m_order[i]);
        const int a = std::get<1>(m_order[i]), b = std::get<2>(m_order[i]), c = std::get<3>(m_order[i]);
        const bool pages = !m_in.pages.empty();
        const int titles = (int)m_in.titles.size();
        PlaybackList list = m_out->lists[i];
        switch (key) {
        case Key::FirstPlay:
            list.item = 2;
            list.next = pages ? page(1) : title(0, 1, 0);
            break;
        case Key::Page: {
            const MenuPage& p = m_in.pages[(size_t)a - 1];
            // Item numbers tell their kind by range: tracks from 2, entry points from 100,
            // segments from 1000. A segment value of 3 becomes item 1003.
            list.item = uint16_t(1000 + m_in.pageSegments[(size_t)a - 1]);
            // Page 0 gives 0, no list. A page out of range records the error and leaves the target
            // as it was; run() then gives up after this fill.
            auto pageRef = [&](int n, int* out) {
                if (n < 0 || n > (int)m_in.pages.size()) {
                    fail(VCD_E_BAD_PROJECT, "page " + std::to_string(a) + " names page " + std::to_string(n) +
                                                ", which the disc does not have");
                    return;
                }
                *out = n ? page(n) : 0;
            };
            pageRef(p.previous, &list.previous);
            pageRef(p.next, &list.next);
            pageRef(p.back ? p.back : 1, &list.back);
            if (p.selections.size() > 99)
                fail(VCD_E_TOO_MANY, "page " + std::to_string(a) + " has more than 99 selections");
            for (const Selection& s : p.selections) {
                int target = 0;
                if (s.title) {
                    if (s.title < 1 || s.title > titles || s.chapter < 1 ||
                        s.chapter > (int)m_in.chapterEntries[(size_t)s.title - 1].size()) {
                        fail(VCD_E_BAD_PROJECT, "page " + std::to_string(a) + " selects title " +
                                                    std::to_string(s.title) + " chapter " + std::to_string(s.chapter) +
                                                    ", which the disc does not have");
                        break;
                    }
                    // Passing this page as the way back gives the title its own list for each page
                    // that chooses it. On page 4, a selection of title 2, chapter 3 asks for
                    // title(1, 3, 4).
                    target = title(s.title - 1, s.chapter, a);
                } else {
                    pageRef(s.page, &target);
                    if (!s.page) fail(VCD_E_BAD_PROJECT, "a selection of page " + std::to_string(a) + " leads nowhere");
                }
                // The order matters: the viewer's number n is choices[n - 1].
                list.choices.push_back(target);
            }
            break;
        }
        case Key::Title: {
            const int t = a, chapter = b, back = c;
            // Chapter 1 plays the track itself; later chapters start at their entry point, so
            // entry 12 becomes item 112.
            list.item = chapter == 1 ? track(t) : uint16_t(100 + m_in.chapterEntries[(size_t)t][(size_t)chapter - 1]);
            // Previous goes to the start of the title before, whichever chapter is playing, and
            // keeps the same page to return to.
            list.previous = t > 0 ? title(t - 1, 1, back) : 0;
            list.back = pages ? page(back ? back : 1) : 0;
            AfterPlay after = m_in.titles[(size_t)t];
            // Without pages there is no menu to return to, so the titles run on: of three, 0 leads
            // to 1, 1 to 2, and 2 to end().
            if (after == AfterPlay::Menu && !pages) after = AfterPlay::NextTitle;
            if (after == AfterPlay::Menu) list.next = page(back ? back : 1);
            else if (after == AfterPlay::NextTitle && t + 1 < titles) list.next = title(t + 1, 1, back);
            else list.next = end();
            break;
        }
        case Key::End:
            break;
        }
        // Lists made above may have moved the vector.
        m_out->lists[i] = list;
    }

    const PlaybackInput& m_in;
    Playback* m_out;
    std::string* m_problem;
    HRESULT m_hr = S_OK;
    std::map<Id, int> m_lids;
    // Identities in list order, the queue that run() works through; entries are never removed, so
    // the indexes keep matching the lists.
    std::vector<Id> m_order;
};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The PSD file and its LOT; `extended` selection lists carry their (empty)
// selection areas: type 0x1A in a Video CD's extended PSD, type 0x18 with
// the area flag in a Super Video CD's.
HRESULT WriteLists(const std::vector<PlaybackList>& lists, DiscKind kind, bool extended, std::vector<uint8_t>* psd,
                   std::vector<uint8_t>* lot) {
    // Two passes are needed, because a list may refer to one that comes later and has no offset
    // yet. The first writes the lists and notes where each starts, the second fills in the
    // references.
    std::vector<uint32_t> offsets;
    for (const PlaybackList& l : lists) {
        offsets.push_back((uint32_t)psd->size());
        auto ref = [&](int lid) {
            Put16(*psd, lid ? uint16_t(lid) : kNone);  // replaced by offsets below
        };
        switch (l.type) {
        case PlaybackList::Type::Play:
            psd->push_back(kPlayList);
            psd->push_back(1);
            Put16(*psd, uint16_t(l.lid));
            ref(l.previous), ref(l.next), ref(l.back);
            Put16(*psd, 0);   // play the whole item
            psd->push_back(0);  // no wait after it
            psd->push_back(0);  // nor at auto-pause points
            Put16(*psd, l.item);
            break;
        case PlaybackList::Type::Selection:
            psd->push_back(extended && kind == DiscKind::Vcd ? kExtendedSelectionList : kSelectionList);
            psd->push_back(kind == DiscKind::Svcd ? 0x01 : 0x00);
            psd->push_back(uint8_t(l.choices.size()));
            psd->push_back(1);  // selections numbered from 1
            Put16(*psd, uint16_t(l.lid));
            ref(l.previous), ref(l.next), ref(l.back);
            Put16(*psd, kNone);   // default selection
            Put16(*psd, kNone);   // after a timeout
            psd->push_back(0xFF);  // wait for the viewer, however long
            psd->push_back(0x01);  // the still and its music once
            Put16(*psd, l.item);
            for (int choice : l.choices) ref(choice);
            // The areas follow the choices directly: three choices make 20 + 6 bytes, the areas
            // add 16 + 12, and the 54 bytes are padded to 56.
            if (extended) psd->insert(psd->end(), 16 + 4 * l.choices.size(), 0);
            break;
        case PlaybackList::Type::End:
            psd->push_back(kEndList);
            psd->insert(psd->end(), 7, 0);
            break;
        }
        // Each list must start on a multiple of 8 bytes, or its offset in units of 8 would lose
        // the remainder.
        psd->resize((psd->size() + 7) / 8 * 8, 0);
    }
    // Keeps real offsets below 0xFFFF, which would read as "no list".
    if (psd->size() / 8 >= kNone) return VCD_E_TOO_MANY;
    // The references as offsets in units of 8 bytes.
    for (size_t i = 0; i < lists.size(); ++i) {
        const PlaybackList& l = lists[i];
        uint8_t* p = psd->data() + offsets[i];
        // Takes a position within the list and a list number. If list 2 starts at byte 32, a
        // reference to it becomes 32 / 8 = 4.
        auto patch = [&](size_t at, int lid) {
            const uint16_t v = lid ? uint16_t(offsets[(size_t)lid - 1] / 8) : kNone;
            p[at] = uint8_t(v >> 8), p[at + 1] = uint8_t(v);
        };
        if (l.type == PlaybackList::Type::Play) {
            // The positions mirror the layout written above: a play list has 4 bytes before its
            // references, a selection list 6, and its choices begin at byte 20. A field added
            // there must move these too.
            patch(4, l.previous), patch(6, l.next), patch(8, l.back);
        } else if (l.type == PlaybackList::Type::Selection) {
            patch(6, l.previous), patch(8, l.next), patch(10, l.back);
            for (size_t k = 0; k < l.choices.size(); ++k) patch(20 + 2 * k, l.choices[k]);
        }
    }
    lot->assign(kLotBytes, 0xFF);
    (*lot)[0] = (*lot)[1] = 0;
    // List number n has its entry at byte 2n, so list 1 is at bytes 2 and 3. The limit checked in
    // run() keeps the last entry inside the table.
    for (size_t i = 0; i < lists.size(); ++i) {
        const uint16_t v = uint16_t(offsets[i] / 8);
        (*lot)[2 + 2 * i] = uint8_t(v >> 8), (*lot)[3 + 2 * i] = uint8_t(v);
    }
    return S_OK;
}

}  // namespace

// Plans the lists once, then encodes them. A Super Video CD gets a single PSD with the selection
// areas; a Video CD gets a plain PSD and an extended one from the same lists, each with its own
// LOT because the areas shift the offsets.
HRESULT PlanPlayback(const PlaybackInput& input, Playback* out, std::string* problem) {
    *out = Playback();
    HRESULT hr = Planner(input, out, problem).run();
    if (SUCCEEDED(hr)) hr = WriteLists(out->lists, input.kind, input.kind == DiscKind::Svcd, &out->psd, &out->lot);
    if (SUCCEEDED(hr) && input.kind == DiscKind::Vcd) hr = WriteLists(out->lists, input.kind, true, &out->psdX, &out->lotX);
    // WriteLists reports only a code, so its text is supplied here; a reason the planner already
    // gave is kept.
    if (hr == VCD_E_TOO_MANY && problem && problem->empty()) *problem = "the playback control does not fit its file";
    return hr;
}

}  // namespace vcdvideo
