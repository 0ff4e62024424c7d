#pragma once
// What an interrupted program undoes before it dies: SIGINT (Ctrl-C), SIGTERM and SIGHUP
// remove the temporary files registered here and run the registered restore action (the
// terminal's mode), then end the process by the same signal, so the shell still reports 130,
// 143 or 129. A signal the program was started with ignored (nohup) stays ignored.
//
// Only a program installs the handlers: a library leaves its host's signals alone, and its
// registrations then cost a copy of a path and nothing more.
//
//     r14::os::installInterruptCleanup();            // once, early in main()
//     r14::os::RemovedOnInterrupt guard(tempPath);    // while tempPath is ours to remove
//     ...rename tempPath into place...; guard.release();
//
// Room is kept for a fixed number of files (more than any command writes at once); a file
// past it is left for the next writer's clean-up of abandoned temporaries.

#include <QString>

namespace r14::os {

void installInterruptCleanup();

// The path may name a folder: it is removed after the files, when they have left it empty.
class RemovedOnInterrupt
{
public:
    explicit RemovedOnInterrupt(const QString& path);
    ~RemovedOnInterrupt() { release(); }
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

    // The file is no longer ours to remove (renamed into place, or removed already).
    void release();

private:
    int m_slot = -1;
};

// The one action run on an interrupt before the process dies, or nullptr for none. It runs
// inside a signal handler: it may only make async-signal-safe calls.
using InterruptAction = void (*)();
void setInterruptAction(InterruptAction action);

} // namespace r14::os
