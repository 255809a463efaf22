#pragma once
// What the menu renderer's tests share: the shipped templates, a recording
// callback that answers thumbnails and texts, pictures of known content and
// a place to leave the pages drawn for a person to look at.

#include <MenuRender.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <menudraw/Picture.h>

namespace menutest {

// The folder of the test program (the shipped templates are in Templates\).
std::string ProgramFolder();
std::string TemplatesFolder();
std::vector<std::string> ShippedTemplates();

// A test picture: a diagonal colour ramp with a white mark in its top-left
// quarter (so that its orientation shows), w x h.
menudraw::Picture RampPicture(int w, int h, uint32_t tint);

// Where pages are written for looking at: %MENURENDER_PAGES% or a folder
// under the temporary folder.
std::string PagesFolder();
// Writes a packed DIB as a .png file through GDI+.
bool WritePng(const std::string& path, const BITMAPINFOHEADER* dib);

// Records the requests and answers them: thumbnails (a ramp per item, or
// a picture with a rotation), texts ("Scene n"), and for chosen types a
// value; zero for the rest.
struct RecordingCallback {
    struct Request {
        int type;
        unsigned long index;
    };
    std::vector<Request> requests;
    bool thumbnails = true;
    int thumbnailAnswer = 1;  // low word 1 video frame, 2 picture; high word degrees
    menudraw::Picture thumbnail;  // empty: a ramp per item
    bool texts = true;
    int textType = 0;   // the numbering's text type (2 or 3)
    int colourType = 0; // the numbering's colour type (3 or 4)
    COLORREF colour = 0;
    std::vector<std::vector<uint8_t>> dibs;  // kept while the renderer reads them

    static int Callback(int type, unsigned long index, unsigned long out, void* context);
    std::vector<int> typesAsked() const;
};

}  // namespace menutest
