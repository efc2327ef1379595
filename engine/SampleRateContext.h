#pragma once

/** Sample-rate-derived constants shared by every engine object.

    A one-pole coefficient c that is right at 44.1 kHz is used as c * rateFactor, which keeps its time
    constant at other rates. Fields the product's engine does not read are kept because other effects of
    the framework use them.
*/
struct SampleRateContext
{
    SampleRateContext();

    /** Recomputes every field for a new rate. Returns false and changes nothing when the rate is unchanged. */
    bool setSampleRate (double newSampleRate);

    double sampleRate = -1.0;
    float sampleRateFloat = 0.0f;
    double samplePeriod = 0.0;
    float samplePeriodFloat = 0.0f;
    double halfSamplePeriod = 0.0;
    double rateRatio = 0.0;
    float rateRatioFloat = 0.0f;
    double rateFactor = 0.0;
    double rateFactorOverG = 0.0;
    float rateFactorFloat = 0.0f;
    float rateFactorOverGFloat = 0.0f;
    double inverseRateRatio = 0.0;
    double expRate = 0.0;
    double expRateRounded = 0.0;
    double g = 0.0;
    float gFloat = 0.0f;
    double inverseG = 0.0;
    float inverseGFloat = 0.0f;
    double rateFactorCubed = 0.0;
    float rateFactorCubedFloat = 0.0f;
    double nyquist = 0.0;
    float nyquistFloat = 0.0f;
    double k002 = 0.0;
    float k002Float = 0.0f;
    float k005Float = 0.0f;
    double meterDecay = 0.0;
    float meterDecayFloat = 0.0f;
    double slowDecay = 0.0;
    float slowDecayFloat = 0.0f;
    float k0005Float = 0.0f;
    float samplesPerMillisecondFloat = 0.0f;
    double samplesPerMillisecond = 0.0;
    double k002Copy = 0.0;
    float k002CopyFloat = 0.0f;
};
