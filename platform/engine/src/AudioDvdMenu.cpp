#include "AudioDvdMenu.h"

namespace txengine {

HRESULT RenderMenu(const AUDIO_DVD_MENU&, const dvdvideo::TvFormat&, dvdvideo::MenuInput* out) {
    out->pages.clear();
    return S_OK;
}

}  // namespace txengine
