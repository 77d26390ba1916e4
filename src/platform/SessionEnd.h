#pragma once
#include <functional>

// The end of the desktop session, or a termination signal (SIGTERM, SIGHUP, SIGINT), asks the
// program to end. The request is delivered once, on the main thread's event loop, to the given
// function, which ends the program the way the learner would without asking any question.
namespace SessionEnd {
// Installs the signal handlers and the session manager's request; call once, after the
// application object exists. A second call replaces the function.
void install(std::function<void()> onEnd);
}
