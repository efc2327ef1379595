#include "DemoPhrase.h"

namespace
{
struct Hit
{
    int step;
    float pitch; // Hz at the end of the pitch drop
    float level; // peak gain
    float slap;  // share of noise in the attack, 0..1
    float pan;   // -1 left .. +1 right
};

// Low, open and slapped drum strokes; the first stands alone until step 6.
const Hit hits[] = {
    {0, 196.0f, 0.80f, 0.15f, 0.0f},
    {6, 294.0f, 0.55f, 0.10f, 0.3f},
    {8, 196.0f, 0.70f, 0.15f, 0.0f},
    {11, 330.0f, 0.45f, 0.60f, -0.3f},
    {14, 294.0f, 0.50f, 0.10f, 0.3f},
    {16, 196.0f, 0.80f, 0.15f, 0.0f},
    {19, 330.0f, 0.40f, 0.60f, -0.3f},
    {22, 294.0f, 0.55f, 0.10f, 0.3f},
    {24, 220.0f, 0.70f, 0.15f, 0.0f},
    {26, 330.0f, 0.45f, 0.60f, -0.3f},
    {27, 330.0f, 0.35f, 0.60f, -0.3f},
    {30, 294.0f, 0.60f, 0.10f, 0.3f},
};

void addHit (juce::AudioBuffer<float>& buffer, const Hit& hit, int start, juce::Random& noise)
{
    const double rate = DemoPhrase::sampleRate;
    const int length = juce::jmin ((int)(0.25 * rate), buffer.getNumSamples() - start);
    const float leftGain = std::sqrt (0.5f * (1.0f - hit.pan));
    const float rightGain = std::sqrt (0.5f * (1.0f + hit.pan));
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        // The skin's pitch falls by a fifth within the first 20 ms, then the tone decays.
        const double frequency = hit.pitch * (1.0 + 0.5 * std::exp (-t / 0.02));
        phase += juce::MathConstants<double>::twoPi * frequency / rate;
        const double attack = juce::jmin (1.0, t / 0.0015);
        const double tone = std::sin (phase) * std::exp (-t / 0.03);
        const double slap = (noise.nextDouble() * 2.0 - 1.0) * std::exp (-t / 0.008);
        const auto sample = (float)(hit.level * attack * ((1.0 - hit.slap) * tone + hit.slap * slap));

        buffer.addSample (0, start + i, sample * leftGain);
        buffer.addSample (1, start + i, sample * rightGain);
    }
}
} // namespace

const juce::Array<int>& DemoPhrase::hitSteps()
{
    static const juce::Array<int> steps = []
    {
        juce::Array<int> result;

        for (const auto& hit : hits)
            result.add (hit.step);

        return result;
    }();

    return steps;
}

juce::AudioBuffer<float> DemoPhrase::create (double tempo)
{
    const double step = sixteenthSeconds (tempo);
    const int length = (int)std::ceil (numSixteenths * step * sampleRate);
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    juce::Random noise (0x5eed); // fixed seed: the demo is the same on every run

    for (const auto& hit : hits)
        addHit (buffer, hit, (int)std::lround (hit.step * step * sampleRate), noise);

    return buffer;
}
