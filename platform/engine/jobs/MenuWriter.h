#pragma once
// Writer 2, the menu writer: draws the disc's menu page (every show's first
// slide in a cell with its number) when the content mode asks for a menu;
// one part either way.

#include "ContentWriter.h"

#include <atomic>

namespace jobs {

class MenuWriter : public ContentWriter, public IContentWriterMode {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Run(IafServiceObject* project, HWND notify, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Estimate(IafServiceObject* project, int* parts, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE SetMode(int contentMode, int reserved) override;

private:
    std::atomic<int> m_mode{0};
};

}  // namespace jobs
