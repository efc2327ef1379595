/*
 * Builds a windowed-sinc kernel over phases × taps points and rearranges it into one reversed run
 * of taps per phase. The sinc is scaled by phases and sampled every 1/phases of a sample around a
 * centre, then multiplied by a four-term window over size - 1 intervals.
 */
#include "engine/InterpolationTable.h"

#include <cmath>

InterpolationTable::InterpolationTable (int numTaps, double cutoff)
    : taps (numTaps)
{
    jassert (numTaps > 0);

    const int size = phases * taps;
    prototype.assign ((size_t)size, 0.0f);
    coefficients.assign ((size_t)size, 0.0f);

    const double pi = juce::MathConstants<double>::pi;
    // Example: 8 taps give size 4096 and centre 2047.
    const int centre = (size - 2) / 2;

    // Sinc at 1/phases of a sample, unity at the centre; the last entry stays 0 so the kernel is symmetric
    // around the centre over size - 1 points.
    for (int i = 0; i < size - 1; ++i)
    {
        if (i == centre)
        {
            // The limit of the sinc expression as x goes to 0.
            prototype[(size_t)i] = (float)(2.0 * cutoff);
        }
        else
        {
            const double x = (double)(i - centre);
            prototype[(size_t)i] = (float)(phases * std::sin (2.0 * pi * (cutoff / phases) * x) / (pi * x));
        }
    }

    const double last = (double)(size - 1);

    for (int i = 0; i < size; ++i)
    {
        const double w = 0.35875 - 0.48829 * std::cos (2.0 * pi * i / last) + 0.14128 * std::cos (4.0 * pi * i / last)
                         - 0.01168 * std::cos (6.0 * pi * i / last);
        prototype[(size_t)i] = prototype[(size_t)i] * (float)w;
    }

    for (int p = 0; p < phases; ++p)
        for (int j = 0; j < taps; ++j)
            coefficients[(size_t)(p * taps + (taps - 1 - j))] = prototype[(size_t)(p + j * phases)];
}
