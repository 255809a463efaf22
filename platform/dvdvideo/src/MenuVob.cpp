#include "MenuVob.h"

namespace dvdvideo {

HRESULT WriteMenuVob(const std::wstring&, const MenuInput&, const TvFormat&, MenuLayout*) {
    return E_NOTIMPL;
}

}  // namespace dvdvideo
