#pragma once
// The files of the PC picture disc's slide-show viewer, as the picture-disc
// writer collects them from its own folder and puts them on the disc:
//
//   root            sliderunner.exe (started by the disc's autorun.inf)
//   Media\          the slide show "AutoSlideShow.sls" and its media files
//   Talix\          the run-time files below, the contents of
//                   CD_Data\Mpeg, the info file "q32comm.ini"
//   Talix\fio\      file-format plug-ins (from the writer's folder "fio")
//   Talix\vio\      video and audio plug-ins (from "vio")
//   Talix\Talix.dat\snv.ini   the viewer's settings ("VIODRIVER" keys)
//
// "AvMpeg2.dll", the viewer's MPEG module, is taken from the writer's
// "CD_Data" folder; "q32lzw.dll" and "q32Gif.fio" are never put on a disc.

#include <cstddef>

namespace pcviewer {

constexpr const char* kRuntimeFiles[] = {
    "SlideView.exe",       "SlideViewRes.dll",     "SlideViewRes_ENU.dll", "SlideViewRes_DEU.dll",
    "SlideViewRes_FRA.dll", "SlideViewRes_JPN.dll", "SnvSlide.dll",         "SnvPlay.dll",
    "SnvText.dll",         "SnvFx.dll",            "SnvFx_MMX.dll",        "SnvFx_SSE.dll",
    "SnvFx_SSE2.dll",      "BufLib.dll",           "BufLib_MMX.dll",       "BufLib_SSE2.dll",
    "q32File.dll",         "q32Comm.dll",          "q32Cfg.dll",           "q32Base.dll",
    "q32lzw.dll",          "q32Gif.fio",           "q32Jpeg.dll",          "q32Jpeg_MMX.dll",
    "q32Jpeg_SSE2.dll",    "q32Png.dll",           "q32Tif.dll",           "q32Bmp.dll",
    "q32Zip.dll",          "Q32VIDEO.dll",         "Q32VIDEORes.dll",      "AvBase.dll",
    "AvBase_MMX.dll",      "AvBase_SSE.dll",       "AvBase_SSE2.dll",      "AvMpeg2.dll",
    "AvMpeg1.dll",         "AvMpa.dll",            "AvAc3.dll",            "AvPcm.dll",
    "AvMp3.dll",           "AvWma.dll",            "AvResample.dll",       "AvRender.dll",
    "AvRender_D3D.dll",    "AvRender_GDI.dll",     "AvSound.dll",          "AvSound_DS.dll",
    "AvSound_WO.dll",      "AvColor.dll",          "AvColor_MMX.dll",      "AvColor_SSE2.dll",
    "GuiCore.dll",         "SkinCtl.dll",          "ShareComm.dll",        "ShareCommRes.dll",
    "afx.dll",             "libgcc_s_dw2-1.dll",   "libstdc++-6.dll",      "libwinpthread-1.dll",
    "gdiplus.dll",         "SlideView.chm",        "SlideView.ico",        "SlideViewSkin.dll",
    "SlideViewSkin_Classic.dll", "SlideViewFonts.dll", "SlideViewReadme.txt",
};
constexpr std::size_t kRuntimeFileCount = sizeof kRuntimeFiles / sizeof kRuntimeFiles[0];
static_assert(kRuntimeFileCount == 67, "the viewer's run-time table holds 67 names");

// The system libraries the viewer needs, taken from the system folder when
// it holds them.
constexpr const char* kSystemFiles[] = {"MFC42.DLL", "MFC60.dll", "MSVCRT.DLL", "MSVCP60.DLL"};

// Names in the writer's folder.
constexpr const char* kRunner = "sliderunner.exe";
constexpr const char* kDataFolder = "CD_Data";
constexpr const char* kMpegModule = "AvMpeg2.dll";
constexpr const char* kMpegFolder = "Mpeg";
constexpr const char* kFormatPlugins = "fio";
constexpr const char* kVideoPlugins = "vio";
// Never put on a disc.
constexpr const char* kSkippedFiles[] = {"q32lzw.dll", "q32Gif.fio"};

}  // namespace pcviewer
