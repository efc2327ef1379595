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

/** The kernel phases and first samples of count reads of a ring whose delay glides, as readEach takes them. Read j
    is at (double) w - delays[j * delayStride] - offset, plus ringLength when that is negative, where w is the
    write position: at for the first read, one more for each next one, going on at ringStart after the ring's
    last position (ringStart + ringLength - 1). Its phase is the fraction's first phases-th, and a read whose taps
    would run past the ring's last position starts ringLength earlier, in the copy before ringStart. Each is
    found with the double-precision operations of finding it alone; where the processor has wider vectors (and
    in the baseline, two at a time) several are found side by side. count may not exceed ringLength.
*/
void locateEach (int taps,
                 int phases,
                 const float* buffer,
                 const float* coefficients,
                 const double* delays,
                 int delayStride,
                 double offset,
                 int at,
                 int ringStart,
                 int ringLength,
                 const float** kernelPhases,
                 const float** samples,
                 int count) noexcept;
} // namespace SincRuns
