/*
 * Draws a capacity meter: a track, a fill split into up to three coloured spans at the safe and
 * danger limits, markers, and a labelled scale below. SetScale picks range, limits, unit and skin
 * from flag bits, and SetUsed moves the fill, stretching the range when it runs over. Neither
 * draws; they change members and invalidate the window, and Paint later turns values into pixels
 * through PosOf. Layout must have set the track rectangle by then, or nothing is painted. Track,
 * fills and markers use skin images only when the whole set loaded, and plain GDI drawing
 * otherwise.
 */
#include "MeterBarCtrl.h"
#include "KVSApp.h"
#include "frame_ids.h"
#include "skinctl/SkinBitmap.h"
#include "q32Cfg.h"

#include <cmath>
#include <cstdio>

namespace {

// The skin images in the order of the meter's image slots; the marker of
// the safe limit and the middle fill have a double-layer variant.
const char* const kImageFiles[] = {
    "IGNITA\\Bar-2.png",
    "IGNITA\\Meter_Bkgnd_Left.png",
    "IGNITA\\Meter_Bkgnd_Right.png",
    "IGNITA\\Meter_Bkgnd_Tick.png",
    "IGNITA\\Meter_Safe_Limit.png",
    "IGNITA\\Meter_Danger_Limit.png",
    "IGNITA\\Meter_Safe_Tick.png",
    "IGNITA\\Meter_Safe_End.png",
    "IGNITA\\Meter_Danger_Tick.png",
    "IGNITA\\Meter_Danger_End.png",
    "IGNITA\\Meter_Exceed_Tick.png",
    "IGNITA\\Meter_Exceed_End.png",
};
const char kDLSafeMarker[] = "IGNITA\\Meter_DLSafe_Limit.png";
const char kDLMiddleFill[] = "IGNITA\\Meter_DLSafe_Tick.png";
const char kDLMiddleEnd[] = "IGNITA\\Meter_DLSafe_End.png";

// These tables run in parallel: the divisor at an index tells how many minor parts its step has,
// so 500 is cut into 10 parts of 50 up to 2000 and into 2 parts of 250 above. Steps must ascend,
// because GetScaleSteps takes the first that fits, and each must divide evenly, because
// PaintScaleTicks finds major ticks by testing multiples of the minor step.
const unsigned kLargeSteps[] = {75, 100, 200, 250, 500, 750, 1000, 1024, 2000, 5000};
const unsigned kLargeDivUpTo2000[] = {1, 2, 4, 5, 10, 15, 5, 1, 10, 25};
const unsigned kLargeDivAbove2000[] = {1, 2, 4, 5, 2, 3, 5, 1, 10, 25};
const unsigned kSmallSteps[] = {5, 10, 20, 25, 50, 100};
const unsigned kSmallDiv[] = {1, 2, 4, 5, 2, 1};

// Text on the skinned meter is light on its dark ground; the plain meter
// keeps the system's text colour.
const COLORREF kSkinText = RGB(0xE8, 0xEE, 0xF5);
const COLORREF kSkinTicks = RGB(0x8F, 0xA3, 0xB8);

// Registers the class once per module; later meters return at the lookup. The class procedure is
// only the default one, so painting depends on CWnd routing messages to WindowProc. The redraw
// styles matter because a new size invalidates the whole picture.
void registerClass() {
    HINSTANCE inst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(inst, METER_WND_CLASS, &wc)) return;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = inst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = METER_WND_CLASS;
    if (!::RegisterClassA(&wc)) AfxThrowResourceException();
}

int bitmapWidth(HBITMAP bitmap) {
    SIZE size = {};
    return gfnGetBitmapSize(bitmap, size) ? size.cx : 0;
}

int bitmapHeight(HBITMAP bitmap) {
    SIZE size = {};
    return gfnGetBitmapSize(bitmap, size) ? size.cy : 0;
}

// LineTo leaves out its end point, so a line from y0 to y0 + 8 is 8 pixels long.
void drawLine(HDC dc, int x, int y0, int y1) {
    ::MoveToEx(dc, x, y0, nullptr);
    ::LineTo(dc, x, y1);
}

}  // namespace

// Colour values are in 0x00BBGGRR order: the safe brush is light blue, 0x00FFFF is yellow and
// 0x0000FF is red. The range starts as 0 to 1 so that Scale has a divisor other than zero before
// SetScale runs.
CMeterBarCtrl::CMeterBarCtrl()
    : m_bShowSafe(FALSE), m_bShowDanger(FALSE), m_bShowScale(FALSE), m_bShowCaptions(FALSE), m_bSkinLoaded(FALSE),
      m_hSafeBrush(::CreateSolidBrush(0xFFA050)), m_hMiddleBrush(::CreateSolidBrush(0x00FFFF)),
      m_hExceedBrush(::CreateSolidBrush(0x0000FF)), m_hSafePen(::CreatePen(PS_DASH, 1, 0xFF0000)),
      m_hDangerPen(::CreatePen(PS_DASH, 1, 0x0000FF)), m_hScaleFont(nullptr), m_hCaptionFont(nullptr),
      m_dwFlags(METER_SIZE_SCALE | METER_CD), m_images{}, m_nTrackHeight(10), m_nMax(1), m_fUsed(0.0f), m_nMin(0),
      m_nSafe(0), m_nDanger(0), m_rcWindow{}, m_nTrackLeft(0), m_nTrackTop(0), m_nTrackRight(0), m_nTrackBottom(0),
      m_lfScale{}, m_lfCaption{}, m_nDiscMax(1) {
    registerClass();
    MakeFonts();
}

CMeterBarCtrl::~CMeterBarCtrl() {
    FreeSkin();
    // The window goes before the brushes, pens and fonts, since its painting selects them.
    // FreeSkin has already cleared the image slots, so a late paint would use plain drawing.
    if (m_hWnd) DestroyWindow();
    ::DeleteObject(m_hSafeBrush);
    ::DeleteObject(m_hMiddleBrush);
    ::DeleteObject(m_hExceedBrush);
    ::DeleteObject(m_hSafePen);
    ::DeleteObject(m_hDangerPen);
    if (m_hScaleFont) ::DeleteObject(m_hScaleFont);
    if (m_hCaptionFont) ::DeleteObject(m_hCaptionFont);
}

void CMeterBarCtrl::MakeFonts() {
    // The product's UI font from the application information block; a
    // meter made before start-up filled it takes the GUI font.
    LOGFONTA lf = {};
    CKVSApp* app = KVSGetApp();
    if (app) memcpy(&lf, app->m_appInfo + QLC_APPINFO_FONT_OFFSET, sizeof(lf));
    if (!lf.lfFaceName[0]) ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    m_lfScale = lf;
    m_lfCaption = lf;
    m_hScaleFont = ::CreateFontIndirectA(&m_lfScale);
    m_hCaptionFont = ::CreateFontIndirectA(&m_lfCaption);
}

// SetScale and SetUsed run only once the window exists, and they reset range, limits and fill. The
// track rectangle is not set here, so the meter paints nothing until Layout is called.
BOOL CMeterBarCtrl::Create(DWORD dwFlags, int x, int y, int nWidth, CWnd* pParent) {
    ::SetRect(&m_rcWindow, x, y, x + nWidth, y + GetHeight());
    BOOL ok = CreateEx(0, METER_WND_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER, m_rcWindow, pParent, 0);
    if (ok) {
        SetScale(dwFlags);
        SetUsed(0.0f);
    }
    return ok;
}

// Both sums leave 32 pixels under the track for ticks and labels. A plain meter with track height
// 10 is 48 high and its track ends at 16; a skinned track ends 2 pixels earlier, hence 36 in place
// of 38.
int CMeterBarCtrl::GetHeight() const {
    return ((m_dwFlags & METER_SKINNED) && m_bSkinLoaded) ? m_nTrackHeight + 36 : m_nTrackHeight + 38;
}

// Paint uses the track numbers as client coordinates, so x and y act as offsets inside the meter.
// The window itself is always moved to the bottom edge of its parent, across the full width.
// Layout(0, 0, 300) gives a track from 4 to 296.
void CMeterBarCtrl::Layout(int x, int y, int nWidth) {
    ::SetRect(&m_rcWindow, x, y, x + nWidth, y + GetHeight());
    m_nTrackLeft = m_rcWindow.left + 4;
    m_nTrackTop = m_rcWindow.top + 4;
    m_nTrackRight = m_rcWindow.right - 4;
    m_nTrackBottom = ((m_dwFlags & METER_SKINNED) && m_bSkinLoaded) ? m_nTrackTop + m_nTrackHeight
                                                                     : m_rcWindow.top + m_nTrackHeight + 6;
    if (!m_hWnd) return;
    RECT parent = {};
    ::GetClientRect(::GetParent(m_hWnd), &parent);
    ::MoveWindow(m_hWnd, 0, parent.bottom - GetHeight(), parent.right, GetHeight(), TRUE);
}

RECT CMeterBarCtrl::GetTrackRect() const {
    RECT rc = {m_nTrackLeft, m_nTrackTop, m_nTrackRight, m_nTrackBottom};
    return rc;
}

// Without a window this does nothing, so the setters may also be called before Create.
void CMeterBarCtrl::Repaint() {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The ends may come in either order. Equal ends are widened by one, 5 and 5 becoming 5 to 6,
// because Scale divides by the difference. Limits set earlier are not clamped again, so SetLimits
// belongs after this call.
void CMeterBarCtrl::SetRange(unsigned a, unsigned b) {
    m_nMin = a < b ? a : b;
    m_nDiscMax = a < b ? b : a;
    if (m_nDiscMax == m_nMin) m_nDiscMax = m_nMin + 1;
    FitRange();
    Repaint();
}

void CMeterBarCtrl::SetUsed(unsigned nUsed) { SetUsed((float)nUsed); }

void CMeterBarCtrl::SetUsed(float fUsed) {
    // Only the lower end is clamped; a value above the disc's maximum is kept and FitRange makes
    // room for it.
    if (fUsed < (float)m_nMin) fUsed = (float)m_nMin;
    m_fUsed = fUsed;
    FitRange();
    Repaint();
}

void CMeterBarCtrl::FitRange() {
    // A project larger than the disc stretches the scale to the next round
    // value past its size, so the user reads how far over it is; the scale
    // goes back to the disc's range once the project fits.
    m_nMax = m_nDiscMax;
    if (m_fUsed <= (float)m_nDiscMax) return;
    // On a range of 0 to 1050 the step is 100, so 1230 used gives (12 + 1) * 100 = 1300. Exactly
    // 1300 gives 1400: the end lies past the fill even when the fill is a round value.
    const unsigned span = m_nDiscMax - m_nMin;
    const unsigned step = span <= 100 ? 10 : span <= 2000 ? 100 : 500;
    const double end = (double)m_nMin + (std::floor(((double)m_fUsed - m_nMin) / step) + 1) * step;
    // An end too large for an unsigned is dropped and the scale keeps the disc's maximum.
    if (end < 4e9) m_nMax = (unsigned)end;
}

// Sorts the two values so the lower becomes the safe limit, then clamps them to the disc's own
// range, not to the stretched maximum, which changes with the fill.
void CMeterBarCtrl::SetLimits(unsigned a, unsigned b) {
    if (a > b) {
        unsigned t = a;
        a = b;
        b = t;
    }
    if (a < m_nMin) a = m_nMin;
    if (b < m_nMin) b = m_nMin;
    if (a > m_nDiscMax) a = m_nDiscMax;
    if (b > m_nDiscMax) b = m_nDiscMax;
    m_nSafe = a;
    m_nDanger = b;
    Repaint();
}

void CMeterBarCtrl::ShowSafeLimit(BOOL bShow) { m_bShowSafe = bShow; Repaint(); }
void CMeterBarCtrl::ShowDangerLimit(BOOL bShow) { m_bShowDanger = bShow; Repaint(); }
void CMeterBarCtrl::ShowScale(BOOL bShow) { m_bShowScale = bShow; Repaint(); }
void CMeterBarCtrl::ShowLayerCaptions(BOOL bShow) { m_bShowCaptions = bShow; Repaint(); }

void CMeterBarCtrl::SetScale(DWORD dwFlags) {
    struct Size {
        DWORD bit;
        unsigned max, safe, danger;
    };
    // The first matching row wins, so if several size bits are set the CD comes before the DVDs.
    static const Size kSizes[] = {{METER_CD, 1050, 640, 704},
                                  {METER_DVD_8CM, 2000, 1460, 1460},
                                  {METER_DVD, 5000, 4700, 4700},
                                  {METER_DVD_DL, 9000, 4700, 8540}};
    // The old flags must be read before they are overwritten below. Once the skin bit has been set
    // it carries over to calls that omit it.
    const BOOL skinned = ((dwFlags | m_dwFlags) & METER_SKINNED) != 0;
    m_bShowCaptions = FALSE;
    const Size* size = nullptr;
    for (const Size& s : kSizes)
        if (dwFlags & s.bit) {
            size = &s;
            break;
        }
    // The size scale wins when both unit bits are given, and the result is 0 when neither is.
    const DWORD kind = (dwFlags & METER_SIZE_SCALE) ? METER_SIZE_SCALE : (dwFlags & METER_TIME_SCALE);
    m_strUnit.LoadString(IDS_UNIT_MB);
    if (!size) {
        // No disc size: only the unit changes.
        m_dwFlags = kind ? kind : (dwFlags & ~METER_SKINNED);
    } else if (kind == METER_TIME_SCALE && size->bit == METER_CD) {
        // Minutes apply to a CD only; a time flag with any other disc size takes the last branch
        // and gets the MB range and unit.
        m_dwFlags = METER_TIME_SCALE | METER_CD;
        m_strUnit.LoadString(IDS_UNIT_MINUTES);
        SetRange(0, 100);
        SetLimits(74, 80);
    } else {
        m_dwFlags = (kind ? kind : METER_SIZE_SCALE) | size->bit;
        // The range goes first because SetLimits clamps to it.
        SetRange(0, size->max);
        SetLimits(size->safe, size->danger);
        m_bShowCaptions = (kind != METER_TIME_SCALE && size->bit == METER_DVD_DL);
    }
    if (skinned) m_dwFlags |= METER_SKINNED;
    // LoadSkin reads the skin and double-layer bits, so the flags must be final here.
    LoadSkin();
    Repaint();
}

// Replaces the images with those for the current flags, and rebuilds the layer captions even when
// no skin is wanted. One missing image is enough to leave m_bSkinLoaded false; the images that did
// load stay in their slots until the next FreeSkin, and the background among them is still used
// for erasing.
BOOL CMeterBarCtrl::LoadSkin() {
    FreeSkin();
    CString format;
    format.LoadString(IDS_LAYER_CAPTION);
    m_strCaption1.Format(format, 1);
    m_strCaption2.Format(format, 2);
    if (!(m_dwFlags & METER_SKINNED)) return m_bSkinLoaded;
    const BOOL dl = (m_dwFlags & METER_DVD_DL) != 0;
    BOOL all = TRUE;
    for (int i = 0; i < kImageCount; ++i) {
        const char* file = kImageFiles[i];
        if (dl && i == kSafeMarker) file = kDLSafeMarker;
        if (dl && i == kMiddleFill) file = kDLMiddleFill;
        if (dl && i == kMiddleEnd) file = kDLMiddleEnd;
        m_images[i] = gfnLoadBitmap((LPCTSTR) nullptr, file);
        if (!m_images[i]) all = FALSE;
    }
    SIZE middle = {};
    // The track takes the height of its middle image. This changes GetHeight, so Layout has to run
    // afterwards for the track's bottom edge to match.
    if (m_images[kTrackMiddle] && gfnGetBitmapSize(m_images[kTrackMiddle], middle)) m_nTrackHeight = middle.cy;
    m_bSkinLoaded = all;
    return m_bSkinLoaded;
}

void CMeterBarCtrl::FreeSkin() {
    for (HBITMAP& image : m_images)
        if (image) {
            ::DeleteObject(image);
            image = nullptr;
        }
    m_bSkinLoaded = FALSE;
}

// Pixels per unit. SetRange and FitRange keep m_nMax above m_nMin, so the divisor is never zero. A
// track from 4 to 296 showing 0 to 1050 gives about 0.278, which puts 525 at 150 in PosOf.
float CMeterBarCtrl::Scale() const {
    return (float)(m_nTrackRight - m_nTrackLeft) / (float)(m_nMax - m_nMin);
}

float CMeterBarCtrl::PosOf(float value) const {
    return (float)m_nTrackLeft + (value - (float)m_nMin) * Scale();
}

// Takes the smallest step that is at least three and a half label widths wide, so labels don't
// crowd. With 0.278 pixels per unit and a 30 pixel label, 105 pixels are needed: 250 gives 69, 500
// gives 139, so the major step is 500 and the minor 50. If no step is wide enough, the largest is
// used.
void CMeterBarCtrl::GetScaleSteps(int cxLabel, unsigned* pMajor, unsigned* pMinor) const {
    const float s = Scale();
    const int need = cxLabel * 7 / 2;
    const bool large = m_nMax > 100;
    const unsigned* steps = large ? kLargeSteps : kSmallSteps;
    const unsigned* divs = large ? (m_nMax <= 2000 ? kLargeDivUpTo2000 : kLargeDivAbove2000) : kSmallDiv;
    const int count = large ? 10 : 6;
    int index = count - 1;
    for (int i = 0; i < count; ++i)
        if ((int)((float)steps[i] * s) >= need) {
            index = i;
            break;
        }
    *pMajor = steps[index];
    *pMinor = steps[index] / divs[index];
}

// Cuts the fill into pixel spans at the limits that are shown and passed. On a track from 4 to 296
// for 0 to 1050, with limits 640 and 704 and 800 used, the spans are 5 to 181, 181 to 199 and 199
// to 227. The danger limit counts only after the safe one, so with the safe limit hidden the fill
// is a single span. Equal limits make the middle span empty.
METER_SPANS CMeterBarCtrl::GetSpans() const {
    METER_SPANS spans = {};
    if (m_fUsed <= (float)m_nMin) return spans;
    int e = (int)PosOf(m_fUsed) + 1;
    // Keeps the fill inside the track's right border.
    if (e > m_nTrackRight - 1) e = m_nTrackRight - 1;
    const int xSafe = (int)PosOf((float)m_nSafe);
    const int xDanger = (int)PosOf((float)m_nDanger);
    const BOOL passedSafe = m_bShowSafe && (float)m_nSafe < m_fUsed;
    const BOOL passedDanger = m_bShowDanger && (float)m_nDanger < m_fUsed;
    spans.left[0] = m_nTrackLeft + 1;
    spans.right[0] = (passedSafe && e >= xSafe) ? xSafe : e;
    spans.nCount = 1;
    if (passedSafe) {
        spans.left[1] = xSafe;
        spans.right[1] = passedDanger ? xDanger : e;
        spans.nCount = 2;
        if (passedDanger) {
            spans.left[2] = xDanger;
            spans.right[2] = e;
            spans.nCount = 3;
        }
    }
    return spans;
}

LRESULT CMeterBarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        if (m_images[kBackground]) {
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            gfnFillRectWithBitmap((HDC)wParam, &rc, m_images[kBackground]);
            // TRUE reports the background as erased; without an image the message goes on to the
            // default handling and the class brush.
            return TRUE;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CMeterBarCtrl::Paint(HDC dc) {
    // The track has no width until Layout has run.
    if (m_nTrackRight <= m_nTrackLeft) return;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const int oldMap = ::SetMapMode(dc, MM_TEXT);
    HGDIOBJ oldFont = ::SelectObject(dc, m_hScaleFont);
    const COLORREF oldColour =
        ::SetTextColor(dc, ((m_dwFlags & METER_SKINNED) && m_bSkinLoaded) ? kSkinText : ::GetSysColor(COLOR_BTNTEXT));
    PaintTrack(dc);
    if (m_bShowScale) PaintScale(dc);
    PaintBar(dc);
    // Markers come after the bar so that they stay visible on top of the fill.
    if (m_bShowSafe) PaintMarker(dc, m_nSafe, m_images[kSafeMarker], m_hSafePen);
    if (m_bShowDanger) PaintMarker(dc, m_nDanger, m_images[kDangerMarker], m_hDangerPen);
    if (m_bShowCaptions) {
        ::SelectObject(dc, m_hCaptionFont);
        ::TextOutA(dc, m_nTrackLeft + 4, m_nTrackTop + 2, m_strCaption1, m_strCaption1.GetLength());
        // The second layer's caption starts at the safe limit, which SetScale puts at 4700 of 9000
        // for a double-layer disc.
        if (m_bShowSafe)
            ::TextOutA(dc, (int)PosOf((float)m_nSafe) + 4, m_nTrackTop + 2, m_strCaption2, m_strCaption2.GetLength());
    }
    ::SetTextColor(dc, oldColour);
    ::SelectObject(dc, oldFont);
    ::SetMapMode(dc, oldMap);
    ::SetBkMode(dc, oldMode);
}

void CMeterBarCtrl::PaintTrack(HDC dc) {
    HBITMAP left = m_images[kTrackLeft], right = m_images[kTrackRight], middle = m_images[kTrackMiddle];
    if ((m_dwFlags & METER_SKINNED) && m_bSkinLoaded && left && right && middle) {
        // The end pieces keep their own width and the middle image fills what is left between
        // them.
        const int h = bitmapHeight(left);
        const int wl = bitmapWidth(left), wr = bitmapWidth(right);
        gfnBitblt(dc, m_nTrackLeft, m_nTrackTop, wl, h, left, 0, 0);
        gfnBitblt(dc, m_nTrackRight - wr, m_nTrackTop, wr, h, right, 0, 0);
        RECT mid = {m_nTrackLeft + wl, m_nTrackTop, m_nTrackRight - wr, m_nTrackTop + h};
        gfnFillRectWithBitmap(dc, &mid, middle);
        return;
    }
    ::Rectangle(dc, m_nTrackLeft, m_nTrackTop, m_nTrackRight, m_nTrackBottom);
}

void CMeterBarCtrl::PaintScale(HDC dc) {
    const BOOL skinned = (m_dwFlags & METER_SKINNED) && m_bSkinLoaded;
    HPEN tickPen = ::CreatePen(PS_SOLID, 1, skinned ? kSkinTicks : ::GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = ::SelectObject(dc, tickPen);
    // The ticks are drawn in a separate method so that its early return can't skip restoring and
    // deleting the pen.
    PaintScaleTicks(dc);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(tickPen);
}

void CMeterBarCtrl::PaintScaleTicks(HDC dc) {
    const int y0 = m_nTrackBottom;
    const int yText = m_nTrackBottom + 8;
    char text[64];
    snprintf(text, sizeof text, "%d %s", (int)m_nMin, (LPCTSTR)m_strUnit);
    SIZE first = {};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &first);
    drawLine(dc, m_nTrackLeft, y0, y0 + 8);
    ::TextOutA(dc, m_nTrackLeft, yText, text, lstrlenA(text));

    unsigned major = 0, minor = 0;
    // The first label carries the unit, and its width stands for all labels when the steps are
    // chosen.
    GetScaleSteps(first.cx, &major, &minor);
    if (minor == 0) return;
    const float s = Scale();
    int lastLabel = m_nTrackLeft;
    const unsigned steps = (m_nMax - m_nMin) / minor;
    for (unsigned k = 1; k <= steps; ++k) {
        const unsigned value = m_nMin + k * minor;
        if (value > m_nMax) break;
        const int pos = (int)PosOf((float)value);
        snprintf(text, sizeof text, "%d", (int)value);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
        if (value < m_nMax) {
            if (value % major == 0) {
                drawLine(dc, pos, y0, y0 + 8);
                ::TextOutA(dc, pos - size.cx / 2, yText, text, lstrlenA(text));
                lastLabel = pos;
            } else {
                drawLine(dc, pos, y0, y0 + 4);
            }
        } else {
            // The end of the scale gets a long tick and a label only if it is at least one major
            // step from the last label. For 1050 with a major step of 500, the label at 1000 is
            // too near, so a short tick is drawn. The label is right-aligned to stay within the
            // track.
            const int x = m_nTrackRight - 1;
            if ((int)((float)major * s) <= pos - lastLabel) {
                drawLine(dc, x, y0, y0 + 8);
                ::TextOutA(dc, m_nTrackRight - size.cx, yText, text, lstrlenA(text));
            } else {
                drawLine(dc, x, y0, y0 + 4);
            }
        }
    }
}

// Fills one span. Without a skin it is a plain rectangle and the limit and end arguments are
// ignored. With a skin, a span that ends at a limit runs flat up to the marker, while the last
// span closes with an end image if useEnd is set.
void CMeterBarCtrl::FillSpan(HDC dc, RECT rc, HBITMAP fill, HBITMAP end, HBRUSH brush, BOOL endsAtLimit,
                             int limitEnd, BOOL useEnd) {
    if (!((m_dwFlags & METER_SKINNED) && m_bSkinLoaded)) {
        if (rc.right > rc.left) ::FillRect(dc, &rc, brush);
        return;
    }
    rc.left += 1;
    rc.top -= 1;
    if (endsAtLimit) {
        rc.right = limitEnd;
        if (rc.right > rc.left) gfnFillRectWithBitmap(dc, &rc, fill);
        return;
    }
    if (rc.right <= rc.left) return;
    const int endWidth = bitmapWidth(end);
    if (!useEnd) {
        gfnFillRectWithBitmap(dc, &rc, fill);
    } else if (rc.right - rc.left > endWidth) {
        // The end image takes the last endWidth pixels and the fill the rest: with an end 6 wide,
        // 5 to 45 splits at 39. A span no wider than the end image shows that image alone.
        RECT body = rc, tail = rc;
        body.right = rc.right - endWidth;
        tail.left = body.right;
        gfnFillRectWithBitmap(dc, &body, fill);
        gfnFillRectWithBitmap(dc, &tail, end);
    } else {
        gfnFillRectWithBitmap(dc, &rc, end);
    }
}

void CMeterBarCtrl::PaintBar(HDC dc) {
    const METER_SPANS spans = GetSpans();
    if (spans.nCount == 0) return;
    const int top = m_nTrackTop + 1, bottom = m_nTrackBottom - 1;
    // This is the left edge PaintMarker computes for its image, so the fill stops where the marker
    // begins; the two formulas must change together. A limit at 181.98 with a marker 9 wide gives
    // 178.
    auto limitEnd = [&](unsigned value, HBITMAP marker) {
        return (int)(PosOf((float)value) - (float)bitmapWidth(marker) / 2) + 1;
    };
    // The middle span ends at the danger marker only if a third span follows; otherwise it is the
    // last one and gets its end image. The third span drops its end image when it reaches the
    // track's right edge.
    const BOOL passedDanger = spans.nCount == 3;
    for (int i = 0; i < spans.nCount; ++i) {
        RECT rc = {spans.left[i], top, spans.right[i], bottom};
        if (i == 0)
            FillSpan(dc, rc, m_images[kSafeFill], m_images[kSafeEnd], m_hSafeBrush, spans.nCount > 1,
                     limitEnd(m_nSafe, m_images[kSafeMarker]), TRUE);
        else if (i == 1)
            FillSpan(dc, rc, m_images[kMiddleFill], m_images[kMiddleEnd], m_hMiddleBrush, passedDanger,
                     limitEnd(m_nDanger, m_images[kDangerMarker]), TRUE);
        else
            FillSpan(dc, rc, m_images[kExceedFill], m_images[kExceedEnd], m_hExceedBrush, FALSE, 0,
                     spans.right[2] < m_nTrackRight - 2);
    }
}

void CMeterBarCtrl::PaintMarker(HDC dc, unsigned value, HBITMAP image, HPEN pen) {
    const float x = PosOf((float)value);
    if ((m_dwFlags & METER_SKINNED) && m_bSkinLoaded && image) {
        const int w = bitmapWidth(image);
        const int left = (int)(x - (float)w / 2) + 1;
        RECT rc = {left, m_nTrackTop, left + w, m_nTrackBottom};
        gfnFillRectWithBitmap(dc, &rc, image);
        return;
    }
    // The pen belongs to the meter, so it is only deselected here, not deleted.
    HGDIOBJ old = ::SelectObject(dc, pen);
    drawLine(dc, (int)x, m_nTrackTop, m_nTrackBottom);
    ::SelectObject(dc, old);
}
