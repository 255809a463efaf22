// Puts a blank disc of a chosen kind into a virtual recorder, as a user
// would while programs run: under the world's mutex (every engine call of
// every process sees the world before or after, never half of it), never
// under a write, erase or format that is running, and with the tray closed
// behind it (the disc spins up as after any load).
//
//   TxInsertDisc <letter> <kind> [world folder]
//
// kind: CD-R, CD-RW, DVD-R, DVD-RW, DVD+R, DVD+RW, "DVD+R DL", "DVD-R DL",
// DVD-RAM, or none to take the disc out.  The world folder defaults to what
// TXENGINE_WORLD names.  Exit codes: 0 done, 1 usage, 2 no such world or
// recorder, 3 the recorder is running a job.
#include "Media.h"
#include "ProcessStamp.h"
#include "World.h"

#include <windows.h>

#include <cstdio>
#include <string>

using namespace txengine;

namespace {

// A loaded disc spins up for this long (scaled by the world's time scale)
// before the drive is ready, as the engine's own load does.
const ULONGLONG kSpinUpMs = 2000;

int Usage() {
    std::fprintf(stderr,
                 "usage: TxInsertDisc <letter> <kind> [world folder]\n"
                 "kinds: CD-R CD-RW DVD-R DVD-RW DVD+R DVD+RW \"DVD+R DL\" \"DVD-R DL\" DVD-RAM, or none\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || !argv[1][0] || argv[1][1]) return Usage();
    const char letter = (char)toupper((unsigned char)argv[1][0]);
    const std::string kind = argv[2];
    const MediumInfo* medium = findMedium(kind);
    if (!medium && !equalsNoCase(kind, "none")) {
        std::fprintf(stderr, "unknown kind of disc: %s\n", kind.c_str());
        return Usage();
    }
    if (medium && medium->rom) {
        std::fprintf(stderr, "%s is a pressed disc: there is no blank one\n", kind.c_str());
        return 1;
    }
    const std::string folder = argc == 4 ? std::string(argv[3]) : World::folderFromEnvironment();
    World world(folder);
    if (FAILED(world.status())) {
        std::fprintf(stderr, "the world %s cannot be used (0x%08lX)\n", folder.c_str(), (unsigned long)world.status());
        return 2;
    }
    std::string content;
    {
        WorldSession session(world);
        RecorderState r;
        if (!session.findRecorder(letter, &r) || !r.present) {
            std::fprintf(stderr, "the world %s has no recorder %c\n", folder.c_str(), letter);
            return 2;
        }
        if (processRunning(r.opPid, r.opStart)) {
            std::fprintf(stderr, "recorder %c is running %s; try again when it has ended\n", letter, r.opName.c_str());
            return 3;
        }
        content = world.file(r.contentFile);
        r.medium = medium;
        r.condition = DiscCondition::Blank;
        r.capacity = medium ? medium->capacity : 0;
        r.used = 0;
        r.sessions = 0;
        r.tracks = 0;
        r.trackTable.clear();
        r.fileSystem = "none";
        r.content = "data";
        r.vrTitles = 0;
        r.formatted = false;
        r.dataState = 0;
        r.trayOpen = false;
        r.readyAt = medium ? worldTimeMs() + (ULONGLONG)(kSpinUpMs * world.timeScale()) : 0;
        // The disc's content goes with the disc, while the world is held.
        for (const char* extension : {"", ".ixb", ".ixa"}) DeleteFileA((content + extension).c_str());
        session.save(r);
    }
    std::printf("recorder %c: %s, tray closed\n", letter, medium ? (std::string("a blank ") + medium->name).c_str()
                                                                 : "no disc");
    return 0;
}
