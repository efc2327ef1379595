#pragma once

/** Runs of windowed-sinc reads that share one kernel phase: read j is the dot product of the phase's taps with
    samples[j ... j + taps - 1]. Each read is summed as the feedback line sums a single read (four partial sums,
    lane k adding taps k, k + 4, k + 8 ... in order, then the partial sums pairwise), so a run gives the same
    values as reading one position at a time. Where the processor has wider vectors (InstructionSet) the reads
    of eight or sixteen neighbouring positions are computed side by side, one position per lane.
*/
namespace SincRuns
{
/** taps is 8, 16 or 32; samples must hold count + taps - 1 values. */
void read (int taps, const float* kernelPhase, const float* samples, float* out, int count) noexcept;

/** count reads of their own phases and positions, as a gliding delay gives them: out[j] is the dot product of the
    taps of kernelPhases[j] with samples[j][0 ... taps - 1], summed as above. With 512-bit vectors four reads
    are computed side by side, one in each quarter of a vector.
*/
void readEach (int taps, const float* const* kernelPhases, const float* const* samples, float* out, int count) noexcept;
} // namespace SincRuns
