#include "engine/LineMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    #include <sys/mman.h>
    #include <unistd.h>
    #define BRIXOLAN_LINE_MEMORY_MAPPED 1
#else
    #define BRIXOLAN_LINE_MEMORY_MAPPED 0
#endif

#if JUCE_LINUX && !defined(MADV_POPULATE_WRITE)
    #define MADV_POPULATE_WRITE 23 // Linux 5.14; older kernels refuse it, which canCommitWhileInUse finds out
#endif

namespace
{
size_t getPageSize() noexcept
{
#if BRIXOLAN_LINE_MEMORY_MAPPED
    static const size_t pageSize = (size_t)sysconf (_SC_PAGESIZE);
    return pageSize;
#else
    return 4096;
#endif
}

#if JUCE_LINUX
/** Faults in the pages of [start, start + length) for writing without changing what they hold. */
bool populateForWriting (char* start, size_t length) noexcept
{
    for (;;)
    {
        if (madvise (start, length, MADV_POPULATE_WRITE) == 0)
            return true;

        if (errno != EINTR && errno != EAGAIN)
            return false;
    }
}
#endif
} // namespace

LineMemory::~LineMemory() { release(); }

void LineMemory::release() noexcept
{
    if (values == nullptr)
        return;

#if BRIXOLAN_LINE_MEMORY_MAPPED
    munmap (values, bytes);
#else
    std::free (values);
#endif

    values = nullptr;
    count = bytes = 0;
}

void LineMemory::allocate (size_t newCount)
{
    release();

    if (newCount == 0)
        return;

    const size_t pageSize = getPageSize();
    const size_t newBytes = (newCount * sizeof (float) + pageSize - 1) / pageSize * pageSize;

#if BRIXOLAN_LINE_MEMORY_MAPPED
    // Long lines start on a large-page boundary, so that the system can back them with large pages: far fewer
    // pages to commit and to look up while the lines run. The spare room around the aligned start goes back.
    const size_t alignment = newBytes >= largePageSize ? largePageSize : pageSize;
    const size_t reserved = newBytes + alignment - pageSize;
    void* memory = mmap (nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (memory == MAP_FAILED)
        throw std::bad_alloc();

    char* const first = static_cast<char*> (memory);
    char* const aligned =
        first + (alignment - (size_t)reinterpret_cast<std::uintptr_t> (first) % alignment) % alignment;

    if (aligned > first)
        munmap (first, (size_t)(aligned - first));

    if (first + reserved > aligned + newBytes)
        munmap (aligned + newBytes, (size_t)(first + reserved - (aligned + newBytes)));

#if JUCE_LINUX
    if (newBytes > 2 * largePageSize)
        madvise (aligned + largePageSize, newBytes - largePageSize, MADV_HUGEPAGE);

    // A fork of the process (a host or the window system starting a helper program) would otherwise mark every
    // committed page copy-on-write, and the audio thread would fault on each page once more as it writes on. A
    // child gets no lines: it runs another program or none of ours.
    madvise (aligned, newBytes, MADV_DONTFORK);
#endif

    memory = aligned;
#else
    void* memory = std::calloc (newBytes, 1);

    if (memory == nullptr)
        throw std::bad_alloc();
#endif

    values = static_cast<float*> (memory);
    count = newCount;
    bytes = newBytes;
}

void LineMemory::clear() noexcept { std::fill (values, values + count, 0.0f); }

bool LineMemory::canCommitWhileInUse() noexcept
{
#if JUCE_LINUX
    // Asks the running kernel once, on a page of its own.
    static const bool supported = []
    {
        const size_t pageSize = getPageSize();
        void* probe = mmap (nullptr, pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

        if (probe == MAP_FAILED)
            return false;

        const bool populated = populateForWriting (static_cast<char*> (probe), pageSize);
        munmap (probe, pageSize);
        return populated;
    }();

    return supported;
#else
    return false;
#endif
}

#if JUCE_LINUX
namespace
{
/** Reads one float of every page. The audio thread may be writing those pages at the same time: the value read
    is thrown away, so the race is harmless and the thread sanitizer is told not to watch these reads. */
__attribute__ ((noinline, no_sanitize ("thread"))) void touchPages (const char* start, size_t length, size_t pageSize)
{
    for (size_t page = 0; page < length; page += pageSize)
    {
        const float value = *reinterpret_cast<const volatile float*> (start + page);
        juce::ignoreUnused (value);
    }
}
} // namespace
#endif

bool LineMemory::commit (size_t offset, size_t length) noexcept
{
    if (offset >= bytes)
        return true;

    char* const start = reinterpret_cast<char*> (values) + offset;
    length = std::min (length, bytes - offset);
    const size_t pageSize = getPageSize();

#if JUCE_LINUX
    if (canCommitWhileInUse())
    {
        if (!populateForWriting (start, length))
            return false;

        // Some virtual machines map a page for user code only when user code first touches it, which the
        // system's commit does not do; a read does it without disturbing what another thread writes.
        touchPages (start, length, pageSize);
        return true;
    }
#endif

    // The memory holds zeros, so writing one to every page leaves it as it was.
    for (size_t page = 0; page < length; page += pageSize)
        *reinterpret_cast<volatile float*> (start + page) = 0.0f;

    return true;
}

LineCommitter::~LineCommitter()
{
    {
        std::lock_guard lock (mutex);
        quitting = true;
        stopRequested = true;
    }

    changed.notify_all();

    if (thread.joinable())
        thread.join();
}

void LineCommitter::setMemories (std::vector<LineMemory*> memoriesToCommit)
{
    stop();
    memories = std::move (memoriesToCommit);
}

bool LineCommitter::commitAll() noexcept
{
    const auto commitRound = [this] (size_t offset, size_t length)
    {
        for (auto* memory : memories)
            if (stopRequested.load (std::memory_order_relaxed) || !memory->commit (offset, length))
                return false;

        return true;
    };

    // The write positions start at the beginning of every line after a reset and take seconds to leave its
    // first large page, so that part goes first, a small step of every line at a time; the rest follows a
    // large page of every line at a time.
    constexpr size_t smallStep = LineMemory::largePageSize / 8;

    for (size_t offset = 0; offset < LineMemory::largePageSize; offset += smallStep)
        if (!commitRound (offset, smallStep))
            return false;

    size_t longest = 0;

    for (auto* memory : memories)
        longest = std::max (longest, memory->size() * sizeof (float));

    for (size_t offset = LineMemory::largePageSize; offset < longest; offset += LineMemory::largePageSize)
        if (!commitRound (offset, LineMemory::largePageSize))
            return false;

    return true;
}

void LineCommitter::run()
{
    std::unique_lock lock (mutex);

    for (;;)
    {
        changed.wait (lock, [this] { return pending || quitting; });

        if (quitting)
            return;

        pending = false;
        running = true;
        lock.unlock();
        const bool reached = commitAll();
        lock.lock();
        running = false;
        complete = reached;
        changed.notify_all();
    }
}

void LineCommitter::start()
{
    stop();
    std::unique_lock lock (mutex);
    stopRequested = false;
    complete = false;

    if (LineMemory::canCommitWhileInUse())
    {
        if (!thread.joinable())
        {
            try
            {
                thread = std::thread ([this] { run(); });
            }
            catch (const std::system_error&)
            {
                // No thread to spare: committed below, which the caller allows.
            }
        }

        if (thread.joinable())
        {
            pending = true;
            lock.unlock();
            changed.notify_all();
            return;
        }
    }

    complete = commitAll();
}

void LineCommitter::stop()
{
    std::unique_lock lock (mutex);
    stopRequested = true;
    pending = false;
    changed.wait (lock, [this] { return !running; });
}

bool LineCommitter::isComplete()
{
    std::lock_guard lock (mutex);
    return complete;
}

bool LineCommitter::waitUntilDone()
{
    std::unique_lock lock (mutex);
    changed.wait (lock, [this] { return !pending && !running; });
    return complete;
}
