#pragma once
// The menu of an audio DVD drawn from the menu records.

#include <engine/EngineInterfaces.h>

#include <dvdvideo/DvdFolder.h>

namespace txengine {

// A record colour (red + green x 256 + blue x 65536) as 0x00RRGGBB.
inline uint32_t RgbOf(DWORD c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

HRESULT RenderMenu(const AUDIO_DVD_MENU& menu, const dvdvideo::TvFormat& format, dvdvideo::MenuInput* out);

}  // namespace txengine
