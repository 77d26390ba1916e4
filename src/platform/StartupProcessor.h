#pragma once

// While the program starts, its main thread waits on the display server again and again, and each
// wake-up may move it to another processor whose caches hold nothing of it. Held, the main thread
// stays on the processor it was started on until the first window is drawn; released, every
// thread of the program may run anywhere again.
namespace StartupProcessor {
// Keeps the calling thread on the processor it runs on; threads it starts share that processor
// until release(). Does nothing where the processor cannot be told. Once per program.
void hold();
// Gives every thread of the program the processors it was allowed before hold().
void release();

// While one lives, the threads the held thread starts may run on every processor, as the workers
// of start-up must: started on the held processor, they would first wait for it.
class WorkersAnywhere {
public:
    WorkersAnywhere();
    ~WorkersAnywhere();
    WorkersAnywhere(const WorkersAnywhere &) = delete;
    WorkersAnywhere &operator=(const WorkersAnywhere &) = delete;

private:
    bool m_lifted = false;
};
}
