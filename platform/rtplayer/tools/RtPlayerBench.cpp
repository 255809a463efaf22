// Plays a DVD folder with RTPlayer.exe to its end and prints the frames it
// showed and passed over and the time it took (bench.sh reads its processor
// time from the system, which Wine does not hand to another process).
//   RtPlayerBench <folder>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <rtplayer/PlayerState.h>

namespace {

struct Find {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK isPlayer(HWND h, LPARAM p) {
    Find* f = (Find*)p;
    DWORD owner = 0;
    char cls[64];
    GetWindowThreadProcessId(h, &owner);
    if (owner == f->pid && GetClassNameA(h, cls, sizeof cls) && !strcmp(cls, RTPLAYER_WINDOW_CLASS)) {
        f->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND findPlayer(DWORD pid) {
    Find f = {pid, nullptr};
    EnumWindows(isPlayer, (LPARAM)&f);
    return f.found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: RtPlayerBench <DVD folder>\n");
        return 2;
    }
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string exe = self;
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "RTPlayer.exe";
    std::string line = "\"" + exe + "\" \"" + argv[1] + "\"";
    STARTUPINFOA si = {sizeof si};
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        fprintf(stderr, "cannot start %s\n", exe.c_str());
        return 1;
    }
    UINT message = RegisterWindowMessageA(RTPLAYER_STATE_MESSAGE);
    HWND player = nullptr;
    DWORD start = GetTickCount();
    auto field = [&](int f) {
        DWORD_PTR v = 0;
        SendMessageTimeoutA(player, message, f, 0, SMTO_ABORTIFHUNG, 5000, &v);
        return (long)v;
    };
    while (!player && GetTickCount() - start < 30000) {
        Sleep(50);
        player = findPlayer(pi.dwProcessId);
    }
    while (player && !field(RTPLAYER_FINISHED) && GetTickCount() - start < 600000) Sleep(100);
    DWORD wall = GetTickCount() - start;
    long shown = player ? field(RTPLAYER_SHOWN) : 0, dropped = player ? field(RTPLAYER_DROPPED) : 0;
    if (player) PostMessageA(player, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    printf("player: %ld frames shown, %ld dropped, %.2f s wall\n", shown, dropped, wall / 1000.0);
    return player ? 0 : 1;
}
