// The runtime player a DVD carries: started from the disc (its own folder)
// or with a DVD folder on its command line.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "PlayerWindow.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        folder = self;
        folder = folder.substr(0, folder.find_last_of(L"\\/"));
    }
    LocalFree(argv);
    rtplayer::PlayerWindow player;
    if (!player.create(folder, show)) return 1;
    return player.run();
}
