#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

/** Zeroed float storage for a delay line, taken straight from the operating system.

    The lines of an instance hold over a hundred megabytes at ordinary rates. The system hands out such memory
    already zeroed and maps each page on its first touch, so obtaining a line costs next to no time, and a
    line that is sized again before it was used costs nothing either. What a first touch would cost on the
    audio thread is paid ahead of it through commit(). Long lines are laid out for the system's large pages.
*/
class LineMemory
{
public:
    LineMemory() = default;
    ~LineMemory();

    /** Replaces the contents by count zeros in fresh memory; the old memory goes back to the system. Not for
        the audio thread.
    */
    void allocate (size_t count);

    /** Sets every value to zero. */
    void clear() noexcept;

    float* data() noexcept { return values; }
    const float* data() const noexcept { return values; }
    size_t size() const noexcept { return count; }
    float& operator[] (size_t index) noexcept { return values[index]; }
    float operator[] (size_t index) const noexcept { return values[index]; }

    /** True when commit() may run on any thread while others read and write the memory. */
    static bool canCommitWhileInUse() noexcept;

    /** The large pages of the system. Memory beyond the first large page of a long line uses them; the
        first stays in small pages, so that it can be committed in small steps where the lines start.
    */
    static constexpr size_t largePageSize = 2 * 1024 * 1024;

    /** Maps the pages of [offset, offset + length) (as far as the memory goes) for writing, so that touching
        them later takes no page fault. With canCommitWhileInUse() the contents are left alone and other
        threads may use the memory meanwhile; otherwise a zero is written to every page, which is only right
        while the memory holds nothing but zeros and no other thread touches it. False when the system refused.
    */
    bool commit (size_t offset, size_t length) noexcept;

private:
    void release() noexcept;

    float* values = nullptr;
    size_t count = 0;
    size_t bytes = 0; // what was obtained from the system, whole pages

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LineMemory)
};

/** Commits the memory of an engine's lines on a thread of its own once the engine is prepared, so that the
    thread that prepares does not wait for it and the audio thread later takes no page faults in the lines.

    The thread starts with the first commit and then waits for the next one; starting a commit allocates
    nothing after that.
*/
class LineCommitter
{
public:
    LineCommitter() = default;
    ~LineCommitter();

    /** The memories to commit; they must outlive the committer or be replaced before they go. */
    void setMemories (std::vector<LineMemory*> memoriesToCommit);

    /** Stops a commit that is still running, then commits every memory: first the start of each in small
        steps, where the lines are written right after a reset, then the rest. Where the system cannot commit memory
        in use (LineMemory::canCommitWhileInUse), or no thread can be started, the commit runs here before
        returning: the memories must then hold only zeros and no other thread may touch them yet.
    */
    void start();

    /** Interrupts a running commit and waits for it to end. Call it before any memory is allocated again. */
    void stop();

    /** True when the commit started last has reached every page. */
    bool isComplete();

    /** Waits for the commit started last to end; true when it reached every page. */
    bool waitUntilDone();

private:
    bool commitAll() noexcept;
    void run();

    std::vector<LineMemory*> memories;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool pending = false;  // a commit was started and the thread has not taken it yet
    bool running = false;  // the thread is committing
    bool complete = false; // the last commit reached every page
    bool quitting = false;
    std::atomic<bool> stopRequested{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LineCommitter)
};
