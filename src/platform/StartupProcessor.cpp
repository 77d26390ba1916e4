#include "platform/StartupProcessor.h"

#include <dirent.h>
#include <sched.h>

#include <atomic>
#include <cstdlib>

namespace {
// Written once by hold(), before any thread it concerns has started; read-only after that.
cpu_set_t g_allowed;
std::atomic<bool> g_held { false };
std::atomic<bool> g_tried { false };

void allowEverywhere(pid_t thread)
{
    sched_setaffinity(thread, sizeof g_allowed, &g_allowed);
}
}

namespace StartupProcessor {

void hold()
{
    if (g_tried.exchange(true))
        return;
    CPU_ZERO(&g_allowed);
    const int processor = sched_getcpu();
    if (processor < 0 || sched_getaffinity(0, sizeof g_allowed, &g_allowed) != 0 || CPU_COUNT(&g_allowed) < 2)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0)
        g_held = true;
}

void runAnywhere()
{
    if (g_held)
        allowEverywhere(0);
}

void release()
{
    if (!g_held.exchange(false))
        return;
    // Threads started while held took the one processor from the thread that started them.
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(tasks)) {
            const pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
            if (thread > 0)
                allowEverywhere(thread);
        }
        closedir(tasks);
    }
    allowEverywhere(0);
}

}
