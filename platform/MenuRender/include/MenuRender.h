#pragma once
// MenuRender.dll: the menu manager and renderer of the disc models.  A disc
// model creates one CMenuMgr for its menus (menu 0 the main menu, menu n the
// chapter menu of title n), gives each menu a template (".qfo", see
// templates/QFO-FORMAT.md), and asks each menu's CMenuRender for its pages:
// the page picture, the highlight picture and the buttons.  While a page is
// drawn the renderer asks the caller's callback for each button's thumbnail
// and text attributes.
//
// Pictures exchanged, and who frees them:
// - Page picture (fnGetMenuImage, CMenuMgr::GetMenuImage): a packed DIB, a
//   BITMAPINFOHEADER followed by 24-bit BI_RGB rows, bottom-up, each padded
//   to 4 bytes, of the menu's page size.  It belongs to the renderer and
//   stays valid until the next drawing call on the same CMenuRender (or its
//   manager's destruction); the caller copies what it keeps.
// - Highlight picture (fnGetHighlightImage): a packed DIB of 8 bits with four
//   palette entries (biClrUsed 4), same size and ownership.  Its pixel
//   values are the DVD sub-picture's: 0 the page shows through (nothing
//   highlighted), 1 to 3 the highlight types 1 to 3 whose selected and
//   activated colours fnGetHLColor gives.  Non-zero values lie only inside
//   button rectangles, and each button's marks reach its rectangle's edges.
//   The palette holds black and the three selected colours, for viewing.
// - Pictures handed in (fnSetBackgroundImageBuffer, the thumbnail a
//   callback answers): packed DIBs of 8, 24 or 32 bits, BI_RGB, rows either
//   way; the renderer copies them during the call, the caller frees them
//   (a DvdBuf image, a Q32VIDEO frame or the caller's own block).
//
// Page sizes by menu kind (the Parts' table of TV system and disc format):
// 1 DVD NTSC 720x480, 2 DVD PAL 720x576, 3 VCD NTSC 352x240, 4 VCD PAL
// 352x288, 5 SVCD NTSC 480x480, 6 SVCD PAL 480x576; every page is shown at
// 4:3.  Button rectangles are in the page's pixels, right and bottom
// excluded.

#include <windows.h>

#include <afx/CString.h>

class CMenuMgr;
class CMenuRender;
struct MenuState;

// ---------------------------------------------------------------- callback

// The caller's answer to a request while a page is drawn:
//   int callback(int type, unsigned long index, unsigned long out, void* context)
// index: the button's item (main menu: the title index; chapter menu: the
// chapter index, from 0); out: where the answer goes (below); context: the
// one given to SetCallback.  An answer of 0 leaves the template's default.
typedef int (*PFN_MENUMGR_CALLBACK)(int type, unsigned long index, unsigned long out, void* context);

// The request numbering is the menu manager's, fixed by the disc model that
// creates it:
//   MENUMGR_CALLBACKS_SIX (the video editor's disc model): 1 thumbnail,
//     2 text, 3 text colour, 4 font name, 5 text style, 6 text size;
//   MENUMGR_CALLBACKS_EIGHT (the authoring program's disc model):
//     1 thumbnail, 2 not asked, 3 text, 4 text colour, 5 font name,
//     6 text style, 7 text size, 8 text alignment.
#define MENUMGR_CALLBACKS_SIX 6
#define MENUMGR_CALLBACKS_EIGHT 8

// What out points to, by request:
// - thumbnail: a BITMAPINFOHEADER* the callback sets to a packed DIB it owns
//   (valid until the callback is called again).  The answer's low word is 1
//   for a video frame, 2 for a picture; its high word the angle in degrees
//   (0, 90, 180, 270) by which the renderer turns it counter-clockwise.
// - text, font name: a CString the callback fills.
// - colour (0x00BBGGRR, a COLORREF), style (MENU_TEXT_BOLD...), size (the
//   em height in pixels of a 480-line page), alignment (0 left, 1 centre,
//   2 right): a DWORD the callback fills.
#define MENU_TEXT_BOLD 1
#define MENU_TEXT_ITALIC 2
#define MENU_TEXT_UNDERLINE 4

// --------------------------------------------------------------- constants

// Menu kinds (page sizes above); 0 is no menu.
#define MENU_KIND_DVD_NTSC 1
#define MENU_KIND_DVD_PAL 2
#define MENU_KIND_VCD_NTSC 3
#define MENU_KIND_VCD_PAL 4
#define MENU_KIND_SVCD_NTSC 5
#define MENU_KIND_SVCD_PAL 6

// Button types (fnQueryBtnType).
#define MENU_BTN_SCENE 1     // plays its item (a title, or a chapter of the menu's title)
#define MENU_BTN_PREVPAGE 2  // shows the page before
#define MENU_BTN_NEXTPAGE 3  // shows the page after
#define MENU_BTN_PARENT 4    // back to the main menu (chapter menus)

// One of the two colour and contrast pairs of a highlight type; contrast 0
// (transparent) to 15 (opaque).
struct MENU_HLCOLOR {
    COLORREF color;
    DWORD contrast;
};

// A text style: font face, colour, MENU_TEXT_* style, em height on a
// 480-line page, alignment.
struct MENU_TEXTSTYLE {
    char szFace[LF_FACESIZE];
    COLORREF color;
    DWORD dwStyle;
    DWORD dwSize;
    DWORD dwAlign;
};

// ------------------------------------------------------------ the renderer

// The pages of one menu.  Owned by its manager (GetMenuRenderPtr).
class CMenuRender {
public:
    // Selects page (from 0) for the calls below.  layout: lay the page's
    // buttons out now (1; 0 keeps the last layout).  back: the page offers
    // a way back (the previous page, on a chapter menu's first page the main
    // menu); 0 only for the first page of the main menu.
    BOOL fnSetMenuPage(int page, int layout, int back);
    // Scene numbers on the buttons.
    void fnSetShowSceneNum(int show, void* reserved);
    // The selected (first) and activated (second) colour and contrast of
    // highlight type 1, 2 or 3; FALSE for another type.
    BOOL fnGetHLColor(int type, MENU_HLCOLOR* selected, MENU_HLCOLOR* activated);
    // The background of the menu's pages from now on: a copy of the picture
    // (scaled to the page); NULL goes back to the template's or the page's
    // own background.  With image, the selected page is drawn again over it
    // into *image (the thumbnails and texts of the last drawing kept).
    BOOL fnSetBackgroundImageBuffer(int track, const BITMAPINFOHEADER* buffer, BITMAPINFOHEADER** image);
    // Draws the selected page and hands out its picture.  ask: 1 asks the
    // callback for the thumbnails and texts, 0 keeps the last answers.
    // FALSE, with fnGetLastError's text, when the page cannot be drawn (a
    // background that cannot be read, named in the text).
    BOOL fnGetMenuImage(BITMAPINFOHEADER** image, int ask);
    // The highlight picture of the page drawn last.
    BOOL fnGetHighlightImage(BITMAPINFOHEADER** image);
    // The selected page's background music and background file (full paths;
    // FALSE and "" when it has none).  video: 1 when the background is a
    // video file, else 0.
    BOOL fnGetBGMusic(int page, CString& path, int reserved);
    BOOL fnGetBGImage(int page, CString& path, int reserved);
    BOOL fnGetBGImage(int page, CString& path, int* video, int reserved);
    // The template file.
    CString fnGetTemplateFileName();
    // The buttons of the selected page, numbered from 0: count, type, place
    // and the neighbours the arrow keys move to (-1: none).
    int fnGetBtnNumber();
    int fnQueryBtnType(int button, void* reserved);
    BOOL fnGetBtnRange(int button, RECT* rect);
    int fnGetUpperBtn(int button);
    int fnGetLowerBtn(int button);
    int fnGetLeftBtn(int button);
    int fnGetRightBtn(int button);
    // The item a scene button plays (title or chapter index), -1 for others.
    int fnGetBtnItem(int button);
    // The page size in pixels.
    SIZE fnGetPageSize();
    // Why the last call failed ("" when none did).
    CString fnGetLastError();

private:
    friend class CMenuMgr;
    friend struct MenuState;
    explicit CMenuRender(MenuState* state) : m_pState(state) {}
    MenuState* m_pState;
};

// ---------------------------------------------------------- the manager

class CMenuMgr {
public:
    // callbacks: MENUMGR_CALLBACKS_SIX or MENUMGR_CALLBACKS_EIGHT.
    explicit CMenuMgr(int callbacks = MENUMGR_CALLBACKS_EIGHT);
    ~CMenuMgr();
    CMenuMgr(const CMenuMgr&) = delete;
    CMenuMgr& operator=(const CMenuMgr&) = delete;

    int GetCallbackNumbering() const;
    void SetCallback(PFN_MENUMGR_CALLBACK callback, void* context);

    // Menus (template slots): 0 the main menu, n the chapter menu of title n.
    // The disc model sets how many there are (its title count + 1).
    void SetTemplateNumber(int menus);
    int GetTemplateNumber();
    BOOL IsTemplateInitialized(int menu);
    // The template shipped for that kind of menu (main or chapter), from
    // the "Templates" folder beside MenuRender.dll; "" when there is none.
    CString GetDefaultTemplate(int menu);
    // Gives a menu its template: path a ".qfo" file (or a folder: its first
    // ".qfo"), kind MENU_KIND_*, count the items of the menu (titles, or
    // the title's chapters), the title text.  load: read the template now
    // (1; 0 only records it).  FALSE, with GetLastError's text, when the
    // file cannot be read or is not a template.
    BOOL SetTemplate(int menu, LPCSTR path, int kind, int count, LPCSTR titleText, int load);
    CString GetTemplate(int menu);
    int GetMenuKind(int menu);
    // What a disc model does whenever its menus may have changed: the menu
    // gets the template unless it holds that template of that kind already,
    // in which case only its item count follows.  FALSE as SetTemplate.
    BOOL KeepTemplate(int menu, LPCSTR path, int kind, int count, LPCSTR titleText);
    // The template of the chapter menus that go with a main menu's: its
    // "<name> Chapters.qfo" when that exists, else the main one itself.
    static CString GetChapterTemplateOf(LPCSTR mainTemplate);
    // The items of a menu (titles, or chapters).
    BOOL SetSceneCount(int menu, int count);
    int GetSceneCount(int menu);

    // The menu's title text, its longest length (characters) and its style.
    BOOL GetTitleText(int menu, CString& text, int* maxLength, MENU_TEXTSTYLE* style);
    BOOL SetTitleText(int menu, LPCSTR text, int maxLength, const MENU_TEXTSTYLE* style);
    // The template's text style of a menu's button labels (item as
    // the callback's index; the template has one style for all of them).
    COLORREF GetSceneTextColor(int menu, int item);
    BOOL GetSceneTextFontInfo(int menu, int item, CString& face, DWORD& style, DWORD& size);
    DWORD GetSceneTextAlign(int menu, int item);

    // Pages of a menu (0 without a template).
    int GetMenuNumber(int menu);
    // Scene buttons per page, which is also how the items go over the pages:
    // page p shows items p x count to p x count + count - 1.
    int GetSceneBtnNumber(int menu);
    int GetBtnNumberPerPage(int menu);
    // Whether the template is made for motion menus, and its loop length in
    // seconds.
    BOOL IsMotionTemplate(int menu);
    DWORD GetMotionLength(int menu);

    CMenuRender* GetMenuRenderPtr(int menu);
    BOOL GetMenuRenderPtr(int menu, CMenuRender** render);

    // A page's background music and background file (full paths): the
    // page's own, else the template's.  FALSE and "" when it has none.
    BOOL GetBGMusic(int menu, int page, CString& path, int reserved);
    BOOL GetBGImage(int menu, int page, CString& path, int reserved);
    BOOL GetBGImage(int menu, int page, CString& path, int* video, int reserved);
    // A page's own background music or file ("" or NULL removes it).
    BOOL SetBGMusic(int menu, int page, LPCSTR path);
    BOOL SetBGImage(int menu, int page, LPCSTR path);
    // Back to the template's background for the page (its own file and a
    // background picture handed in are dropped); with image, the page drawn
    // again into *image.
    BOOL ResetBGImage(int menu, int page, BITMAPINFOHEADER** image);

    // The renderer's calls by menu: select a page (back as fnSetMenuPage's),
    // draw it.
    BOOL SetMenuPage(int menu, int page, int reserved, int back);
    BOOL GetMenuImage(int menu, BITMAPINFOHEADER** image, int ask);
    // Both as a preview does: the page selected (a way back on every page
    // but the main menu's first) and drawn, asking the callback.
    BOOL DrawPage(int menu, int page, BITMAPINFOHEADER** image);

    // Why the last call failed.
    CString GetLastError();

    struct Impl;

private:
    friend struct MenuState;
    Impl* m_pImpl;
};

