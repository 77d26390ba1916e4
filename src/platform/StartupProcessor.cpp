#include "platform/StartupProcessor.h"

#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {
// Written once by hold(), before any thread it concerns has started; read-only after that.
cpu_set_t g_allowed;
pid_t g_heldThread = 0;
std::atomic<bool> g_held { false };
std::atomic<bool> g_tried { false };

bool pinToCurrentProcessor()
{
    const int processor = sched_getcpu();
    if (processor < 0)
        return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}
}

namespace StartupProcessor {

void hold()
{
    if (g_tried.exchange(true))
        return;
    CPU_ZERO(&g_allowed);
    if (sched_getaffinity(0, sizeof g_allowed, &g_allowed) != 0 || CPU_COUNT(&g_allowed) < 2)
        return;
    g_heldThread = gettid();
    if (pinToCurrentProcessor())
        g_held = true;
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
                sched_setaffinity(thread, sizeof g_allowed, &g_allowed);
        }
        closedir(tasks);
    } else {
        sched_setaffinity(0, sizeof g_allowed, &g_allowed);
    }
}

WorkersAnywhere::WorkersAnywhere()
{
    if (g_held && gettid() == g_heldThread)
        m_lifted = sched_setaffinity(0, sizeof g_allowed, &g_allowed) == 0;
}

WorkersAnywhere::~WorkersAnywhere()
{
    if (m_lifted && g_held)
        pinToCurrentProcessor();
}

}
