// Starts a program and exits as soon as its first top-level window is drawn on the X server named
// by DISPLAY (with --mapped: as soon as it is mapped), and ends the program. A whole-process timer
// around it times a program's start-up as the learner sees it; it links nothing but xcb, so it adds
// little of its own to the figure.
//   until_shown [--mapped] [--print] PROGRAM [ARG...]
// --print writes the milliseconds from the start to the map and to the first frame on stdout.
// Exit status: 0 shown, 1 not shown within 20 s, 2 no X server or the program cannot be started.
#include "WindowWatcher.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    bool mappedOnly = false, print = false;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--mapped") == 0)
            mappedOnly = true;
        else if (std::strcmp(argv[first], "--print") == 0)
            print = true;
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: until_shown [--mapped] [--print] PROGRAM [ARG...]\n");
        return 2;
    }
    WindowWatcher watcher;
    if (!watcher.ok()) {
        std::fprintf(stderr, "until_shown: no X server with the DAMAGE extension (DISPLAY)\n");
        return 2;
    }
    const WindowWatcher::Clock::time_point started = WindowWatcher::Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "until_shown: cannot start %s\n", argv[first]);
        return 2;
    }
    const std::optional<WindowWatcher::Shown> shown
        = mappedOnly ? watcher.waitForMapped(20000) : watcher.waitForShown(20000);
    // Ended as a desktop ends it (killed only when it does not end within 5 s), so that the next
    // start finds no stale lock of a killed copy to clear away.
    kill(child, SIGTERM);
    const WindowWatcher::Clock::time_point giveUp = WindowWatcher::Clock::now() + std::chrono::seconds(5);
    while (waitpid(child, nullptr, WNOHANG) == 0) {
        if (WindowWatcher::Clock::now() > giveUp) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            break;
        }
        usleep(2000);
    }
    if (shown && print) {
        std::printf("mapped %.1f ms, drawn %.1f ms\n", WindowWatcher::msBetween(started, shown->mapped),
            WindowWatcher::msBetween(started, shown->painted));
    }
    return shown ? 0 : 1;
}
