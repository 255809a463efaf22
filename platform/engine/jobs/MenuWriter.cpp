// The menu writer.

#include "MenuWriter.h"

#include "DiscBuild.h"
#include "SlideShowProject.h"

#include <SnvSlide.h>

#include <cstdio>

namespace jobs {

namespace {

// Draws the shows' first slides into an off-screen bitmap and writes it as the menu page in the
// build folder. SetMode has to come before Run, because Run draws nothing while the mode is 0. Run
// works on a snapshot of the project, so the list of shows stays the same while it draws. Failure
// and cancellation share one way out, which frees the bitmap and sets the error.
const GUID* const kWriter = &AFDETAIL_CONTENT_WRITER;

}  // namespace

BYTE MenuWriter::afQuery(REFIID iid, void** out, CafErrorInfo* error) {
    if (!out) return 0;
    *out = nullptr;
    // Each interface is a separate base with its own address, so the cast has to come before the
    // pointer is stored as void*.
    if (Answer(iid, IID_IContentWriter, static_cast<IContentWriter*>(this), out) ||
        Answer(iid, IID_IContentWriterMode, static_cast<IContentWriterMode*>(this), out))
        return 1;
    SetError(error, JOBERR_UNKNOWN_INTERFACE, kWriter);
    return 0;
}

// The mode is atomic, so it may be set on a thread other than the one in Run.
BYTE MenuWriter::SetMode(int contentMode, int) {
    m_mode = contentMode;
    return 1;
}

BYTE MenuWriter::Estimate(IafServiceObject* projectObject, int* parts, CafErrorInfo* error) {
    if (!parts || !ProjectOf(projectObject)) {
        // A null parts is reported ahead of a missing project when both are wrong.
        SetError(error, !parts ? JOBERR_BAD_ARGUMENT : JOBERR_NO_PROJECT, kWriter, 0, 3);
        return 0;
    }
    *parts = 1;  // asked before the mode of the job is set: the part is reported either way
    return 1;
}

namespace {

// The menu page's size for a level and TV system.
void menuSize(int level, bool ntsc, int* width, int* height) {
    if (level == JOB_LEVEL_DVD) {
        *width = 720;
        *height = ntsc ? 480 : 576;
    } else if (level == JOB_LEVEL_SVCD) {
        *width = 480;
        *height = ntsc ? 480 : 576;
    } else {
        *width = 352;
        *height = ntsc ? 240 : 288;
    }
}

}  // namespace

BYTE MenuWriter::Run(IafServiceObject* projectObject, HWND, CafErrorInfo* error) {
    SlideShowProject* project = nullptr;
    if (!begin(projectObject, error, &project)) return 0;
    const std::string page = buildFolder() + JOB_MENU_PAGE_NAME;
    // The old page goes first, so a run without a menu, or one that fails while drawing, leaves no
    // earlier page behind.
    DeleteFileA(page.c_str());
    if (m_mode == 0) {
        report(JOB_PROGRESS_PART_BEGIN, (int)(INT_PTR) "No menu");
        report(JOB_PROGRESS_PART_END, (int)(INT_PTR) "No menu");
        return 1;
    }
    const SlideShowProject::Snapshot s = project->snapshot();
    report(JOB_PROGRESS_PART_BEGIN, (int)(INT_PTR) "Drawing the menu");
    int width, height;
    menuSize(s.level(), s.ntsc, &width, &height);
    // The page: a dark ground, every show's first slide in its cell with
    // its number under it.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A positive height makes the rows bottom-up, the order a bitmap file uses, so the bits can be
    // written out unchanged.
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) {
        DeleteDC(dc);
        SetError(error, JOBERR_OUT_OF_MEMORY, kWriter, 0, 1);
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all = {0, 0, width, height};
    HBRUSH ground = CreateSolidBrush(RGB(24, 32, 64));
    FillRect(dc, &all, ground);
    DeleteObject(ground);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    SetStretchBltMode(dc, HALFTONE);
    // At most 12 shows get a cell. With none the loop is skipped and the page is just the ground.
    const int n = (int)s.shows.size() < 12 ? (int)s.shows.size() : 12;
    bool ok = true;
    for (int i = 0; i < n && ok && !cancelled(); ++i) {
        RECT cell;
        MenuCell(i, n, width, height, &cell);
        // The strip under the picture holds the number: height / 16 is 30 lines on a 480-line page
        // and 36 on one of 576.
        RECT picture = {cell.left + 6, cell.top + 6, cell.right - 6, cell.bottom - 6 - height / 16};
        HSNVSLIDE doc = snvOpenDocument(s.shows[i].path.c_str(), 800, 600, 0);
        BITMAPINFOHEADER* slide = doc ? snvGetFrameAt(doc, 0.5, picture.right - picture.left,
                                                      picture.bottom - picture.top)
                                      : nullptr;
        if (slide) {
            // The pixels are taken to follow the header directly, with no colour table between.
            // The slide is stretched to fill the picture area.
            StretchDIBits(dc, picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top, 0,
                          0, slide->biWidth, slide->biHeight, (BYTE*)slide + slide->biSize, (BITMAPINFO*)slide,
                          DIB_RGB_COLORS, SRCCOPY);
        } else {
            // One slide that cannot be drawn fails the whole menu; the loop ends after this cell.
            ok = false;
        }
        if (doc) snvEndRenderer(doc);
        char label[16];
        std::snprintf(label, sizeof label, "%d", i + 1);
        RECT text = {cell.left, picture.bottom, cell.right, cell.bottom - 6};
        DrawTextA(dc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // With 12 shows the first reports 8 percent and the last 100; n cannot be 0 inside the
        // loop.
        report(JOB_PROGRESS_PERCENT, (i + 1) * 100 / n);
    }
    // GDI may batch its drawing, so it has to be flushed before the bits are read directly.
    GdiFlush();
    // The bitmap has to leave the DC before it can be deleted. It lives on until the file is
    // written, because bits belongs to it.
    SelectObject(dc, old);
    DeleteDC(dc);
    if (ok && !cancelled()) {
        // A bottom-up 24-bit bitmap file.
        const DWORD row = ((DWORD)width * 3 + 3) & ~3u, size = row * (DWORD)height;
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
        // Rows are padded to 4 bytes. For 720 by 480 a row is 2160 bytes and the pixels 1036800;
        // with 54 bytes of headers the file has 1036854.
        fh.bfSize = fh.bfOffBits + size;
        bi.bmiHeader.biSizeImage = size;
        HANDLE f = CreateFileA(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD w1 = 0, w2 = 0, w3 = 0;
        ok = f != INVALID_HANDLE_VALUE && WriteFile(f, &fh, sizeof fh, &w1, nullptr) &&
             WriteFile(f, &bi.bmiHeader, sizeof bi.bmiHeader, &w2, nullptr) &&
             WriteFile(f, bits, size, &w3, nullptr) && w3 == size;
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
        // A partly written page must not stay, as it could be taken for a finished one.
        if (!ok) DeleteFileA(page.c_str());
    }
    DeleteObject(bmp);
    if (!ok || cancelled()) {
        // Cancellation takes precedence over a drawing or writing failure in the code reported.
        SetError(error, cancelled() ? JOBERR_CANCELLED : JOBERR_MENU_FAILED, kWriter, 0, 1);
        return 0;
    }
    report(JOB_PROGRESS_PART_END, (int)(INT_PTR) "The menu is drawn");
    return 1;
}

}  // namespace jobs
