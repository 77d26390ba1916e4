#pragma once

// While the program starts, its main thread waits on the display server again and again, and each
// wake-up may move it to another processor whose caches hold nothing of it. Held, the main thread
// stays on the processor it was started on until the first window is drawn; released, every
// thread of the program may run anywhere again.
namespace StartupProcessor {
// Keeps the calling thread on the processor it runs on. Threads started before keep their freedom;
// threads it starts itself share its processor until release() or until they call runAnywhere().
// Does nothing where the processor cannot be told. Once per program.
void hold();
// For a worker started while the main thread is held: lets the calling thread run on every
// processor it could before.
void runAnywhere();
// Gives every thread of the program the processors it was allowed before hold().
void release();
}
