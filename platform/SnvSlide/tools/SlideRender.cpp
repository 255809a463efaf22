// Renders a slide show from the command line with the slide-show library.
//   SlideRender video <mode> <show> <out.mpg> [margin showText transparency defaultFont minimumFont]
//   SlideRender sound <audio mode> <show> <out.mpa> [still]
//   SlideRender estimate <mode> <show> <precision>
//   SlideRender picture <show> <index> <width> <height> <margin> <out.bmp>
//   SlideRender frame <show> <seconds> <width> <height> <margin> <out.bmp>
//   SlideRender info <show>
// Prints the progress to stderr and what it measured to stdout.

#include <SnvSlide.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A line is printed only when the tens change. Since -1 / 10 is 0 in C++, values from 0 to 9 print
// nothing at the start; 9 followed by 12 prints "12%".
BOOL CALLBACK Progress(int percent, void*) {
    static int last = -1;
    if (percent / 10 != last / 10) fprintf(stderr, "%d%%\n", percent);
    last = percent;
    return TRUE;
}

// With a handle the text is the render's own error, read before the handle is ended here; without
// one it is the library's last error. Callers must not use the handle afterwards, and return the 1
// as the exit code.
int Fail(HSNVSLIDE h, const char* what) {
    char text[1024] = "";
    if (h) snvGetRenderError(h, text, sizeof text);
    else lstrcpynA(text, snvGetLastError(), sizeof text);
    fprintf(stderr, "%s: %s\n", what, text);
    if (h) snvEndRenderer(h);
    return 1;
}

// The exit code 2 tells wrong arguments apart from a failed job, which gives 1.
int Usage() {
    fprintf(stderr,
            "usage: SlideRender video <mode> <show> <out.mpg> [margin showText transparency defaultFont minimumFont]\n"
            "       SlideRender sound <audio mode> <show> <out.mpa> [still]\n"
            "       SlideRender estimate <mode> <show> <precision>\n"
            "       SlideRender picture <show> <index> <width> <height> <margin> <out.bmp>\n"
            "       SlideRender frame <show> <seconds> <width> <height> <margin> <out.bmp>\n"
            "       SlideRender info <show>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // From here on argv[2] exists, which is all that "info" needs; the other verbs check for their
    // own further arguments.
    if (argc < 3) return Usage();
    const char* verb = argv[1];
    if (!strcmp(verb, "video") && argc >= 5) {
        int o[5] = {0, 1, 0, 10, 6};
        // The options go by position, so one can be given only with all those before it. With a
        // lone 15 after the output, o becomes 15, 1, 0, 10, 6.
        for (int i = 0; i < 5 && 5 + i < argc; ++i) o[i] = atoi(argv[5 + i]);
        HSNVSLIDE h = snvCreateRenderer(atoi(argv[2]), o[0], o[1], o[2], o[3], o[4], nullptr);
        if (!h) return Fail(nullptr, "renderer");
        // The library takes the output before the show, the reverse of the command line.
        if (!snvRenderNow(h, argv[4], argv[3], Progress, nullptr)) return Fail(h, "render");
        snvEndRenderer(h);
        return 0;
    }
    if (!strcmp(verb, "sound") && argc >= 5) {
        HSNVSLIDE h = snvOpenDocument(argv[3], 800, 600, 0);
        if (!h) return Fail(nullptr, "open");
        // This must come before the render, so that the sound and the length printed afterwards
        // come from the same durations.
        if (argc > 5 && !strcmp(argv[5], "still")) snvSetStillDurations(h);
        if (!snvRenderSoundNow(h, argv[4], atoi(argv[2]), Progress, nullptr)) return Fail(h, "sound");
        printf("length %.6f\n", snvGetShowLength(h));
        snvEndRenderer(h);
        return 0;
    }
    if (!strcmp(verb, "estimate") && argc >= 5) {
        __int64 bytes = snvEstimateSize(atoi(argv[2]), argv[3], atoi(argv[4]));
        // A negative size means failure; no handle was opened, so the text comes from the
        // library's last error.
        if (bytes < 0) return Fail(nullptr, "estimate");
        printf("%lld\n", (long long)bytes);
        return 0;
    }
    if ((!strcmp(verb, "picture") || !strcmp(verb, "frame")) && argc >= 8) {
        const int w = atoi(argv[4]), hgt = atoi(argv[5]);
        // The size is given at opening because snvGetSlidePicture takes none, while snvGetFrameAt
        // is told it again.
        HSNVSLIDE h = snvOpenDocument(argv[2], w, hgt, atoi(argv[6]));
        if (!h) return Fail(nullptr, "open");
        BITMAPINFOHEADER* dib = !strcmp(verb, "picture") ? snvGetSlidePicture(h, atoi(argv[3]))
                                                        : snvGetFrameAt(h, atof(argv[3]), w, hgt);
        if (!dib) return Fail(h, "draw");
        // The bitmap is written before the handle it came from is ended.
        if (!snvWriteBitmap(dib, argv[7])) return Fail(h, "write");
        snvEndRenderer(h);
        return 0;
    }
    if (!strcmp(verb, "info")) {
        HSNVSLIDE h = snvOpenDocument(argv[2], 800, 600, 0);
        if (!h) return Fail(nullptr, "open");
        printf("length %.6f\n", snvGetShowLength(h));
        // Starts are the running sum of the durations: three slides of 1.5 seconds start at 0, 1.5
        // and 3.
        double start = 0;
        for (int i = 0; i < snvGetSlideCount(h); ++i) {
            printf("slide %d %.6f %.6f\n", i, start, snvGetSlideDuration(h, i));
            start += snvGetSlideDuration(h, i);
        }
        snvEndRenderer(h);
        return 0;
    }
    // Unknown verbs end up here, and so do known ones with too few arguments.
    return Usage();
}
