#pragma once

/** Counts heap allocations made by any thread while armed. The test program replaces the global operator new
    and delete with versions that count; unarmed they only forward to malloc and free.
*/
namespace AllocationCounter
{
void arm() noexcept;
/** Stops counting and returns the number of allocations since arm(). */
long disarm() noexcept;
} // namespace AllocationCounter
