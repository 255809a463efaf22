#pragma once
// Writer 1, the show writer: renders every show of the project as a stream
// of the disc's format with SnvSlide's renderer, a part a show.

#include "ContentWriter.h"

namespace jobs {

class ShowWriter : public ContentWriter {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Run(IafServiceObject* project, HWND notify, CafErrorInfo* error) override;
    BYTE STDMETHODCALLTYPE Estimate(IafServiceObject* project, int* parts, CafErrorInfo* error) override;
};

}  // namespace jobs
