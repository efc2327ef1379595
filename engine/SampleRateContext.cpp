/*
 * Derives every rate-dependent constant from one sample rate, taking 44.1 kHz as the reference at
 * which rateRatio and rateFactor are both 1.
 */
#include "engine/SampleRateContext.h"

#include <cmath>

// sampleRate starts at -1, so this first call always recomputes.
SampleRateContext::SampleRateContext() { setSampleRate (44100.0); }

bool SampleRateContext::setSampleRate (double newSampleRate)
{
    // An exact comparison: any other value, however close, recomputes every field.
    if (newSampleRate == sampleRate)
        return false;

    const double fs = newSampleRate;
    // k = 2(1 - 2^(-44100/fs)), which is 1 at 44.1 kHz and about 0.586 at 88.2 kHz.
    const double k = 2.0 * (1.0 - std::pow (2.0, -44100.0 / fs));

    sampleRate = fs;
    sampleRateFloat = (float)fs;
    samplePeriod = 1.0 / fs;
    samplePeriodFloat = (float)(1.0 / fs);
    halfSamplePeriod = 1.0 / (2.0 * fs);
    rateRatio = fs / 44100.0;
    rateRatioFloat = (float)rateRatio;
    rateFactor = k;
    g = 1.0257588085804681e-4 * k / (1.0 - std::exp (-1.0 / (9748.380445950273 * fs / 44100.0)));
    rateFactorOverG = k / g;
    rateFactorFloat = (float)k;
    rateFactorOverGFloat = (float)rateFactorOverG;
    inverseRateRatio = 44100.0 / fs;
    expRate = std::pow (2.0, 44100.0 / fs) - 1.0;
    // expRate rounded to the nearest float, kept as a double.
    expRateRounded = (double)(float)expRate;
    gFloat = (float)g;
    inverseG = 1.0 / g;
    inverseGFloat = (float)inverseG;
    rateFactorCubed = k * k * k;
    rateFactorCubedFloat = (float)rateFactorCubed;
    nyquist = fs * 0.5;
    nyquistFloat = (float)nyquist;
    k002 = 0.002 * k;
    k002Float = (float)k002;
    k005Float = (float)(0.005 * k);
    meterDecay = 1.0 - 0.0001 * k;
    meterDecayFloat = (float)meterDecay;
    slowDecay = 1.0 - 0.00003 * k;
    slowDecayFloat = (float)slowDecay;
    k0005Float = (float)(0.0005 * k);
    // Computed in float from the float rate, so its last bits may differ from
    // samplesPerMillisecond.
    samplesPerMillisecondFloat = sampleRateFloat * 0.001f;
    samplesPerMillisecond = fs * 0.001;
    k002Copy = k002;
    k002CopyFloat = k002Float;
    return true;
}
