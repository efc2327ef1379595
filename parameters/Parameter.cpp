#include "parameters/Parameter.h"

#include <charconv>
#include <cmath>
#include <limits>

Parameter::Parameter (int parameterIndex, const juce::String& parameterName)
    : name (parameterName)
    , index (parameterIndex)
{
}

Parameter::~Parameter() { cancelPendingUpdate(); }

template <typename Callback>
void Parameter::callListeners (juce::Array<Listener*>& list, Callback&& callback)
{
    // Last registered first; after each call the position is lowered to the list size, so a listener may
    // remove itself (or others) while it is being called.
    for (int i = list.size(); --i >= 0;)
    {
        callback (*list.getUnchecked (i));
        i = juce::jmin (i, list.size());
    }
}

void Parameter::notifyValueChanged()
{
    callListeners (listeners, [this] (Listener& l) { l.parameterChanged (*this); });
    pendingValueChange.store (1);
    triggerAsyncUpdate();
}

void Parameter::beginGesture()
{
    if (gestureActive.exchange (1) == 1)
        return;

    callListeners (listeners, [this] (Listener& l) { l.parameterGestureBegan (*this); });
    pendingGestureBegin.store (1);
    triggerAsyncUpdate();
}

void Parameter::endGesture()
{
    if (gestureActive.exchange (0) == 0)
        return;

    callListeners (listeners, [this] (Listener& l) { l.parameterGestureEnded (*this); });
    pendingGestureEnd.store (1);
    triggerAsyncUpdate();
}

void Parameter::handleAsyncUpdate()
{
    if (pendingValueChange.exchange (0) != 0)
        callListeners (asyncListeners, [this] (Listener& l) { l.parameterChanged (*this); });

    if (pendingGestureBegin.exchange (0) != 0)
        callListeners (asyncListeners, [this] (Listener& l) { l.parameterGestureBegan (*this); });

    if (pendingGestureEnd.exchange (0) != 0)
        callListeners (asyncListeners, [this] (Listener& l) { l.parameterGestureEnded (*this); });
}

void Parameter::addListener (Listener* listener)
{
    jassert (listener != nullptr);
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Parameter::removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

void Parameter::addAsyncListener (Listener* listener)
{
    jassert (listener != nullptr);
    if (listener != nullptr)
        asyncListeners.addIfNotAlreadyThere (listener);
}

void Parameter::removeAsyncListener (Listener* listener) { asyncListeners.removeFirstMatchingValue (listener); }

void Parameter::copyAttributesTo (Parameter& target) const
{
    target.unit = unit;
    target.textFormatter = textFormatter;
    target.automatable = automatable;
    target.meta = meta;
    target.latencyAffected = latencyAffected;
    target.valueFormat = valueFormat;
}

//==============================================================================
namespace
{
bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

double Parameter::parseNumberText (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    // Collect the longest prefix of the form [sign] digits [. digits] [e [sign] digits] as plain ASCII, then
    // convert it: "inf", "nan" and hexadecimal forms are not numbers here.
    juce::String number;
    auto c = *p;

    if (c == '+' || c == '-')
    {
        number << (char)c;
        c = *++p;
    }

    bool hasDigits = false;

    while (isDigit (c))
    {
        number << (char)c;
        hasDigits = true;
        c = *++p;
    }

    if (c == '.')
    {
        number << '.';
        c = *++p;

        while (isDigit (c))
        {
            number << (char)c;
            hasDigits = true;
            c = *++p;
        }
    }

    if (!hasDigits)
        return 0.0;

    if (c == 'e' || c == 'E')
    {
        auto q = p + 1;
        juce::String exponent ("e");

        if (*q == '+' || *q == '-')
        {
            exponent << (char)*q;
            ++q;
        }

        if (isDigit (*q))
        {
            // JUCE's conversion overflows an int on a long exponent; beyond four digits every double is
            // infinite or zero anyway, so a longer one is read as 9999.
            juce::String digits;

            for (; isDigit (*q); ++q)
                if (!(digits.isEmpty() && *q == '0') && digits.length() <= 4)
                    digits << (char)*q;

            number << exponent << (digits.isEmpty() ? "0" : digits.length() > 4 ? "9999" : digits);
        }
    }

    return number.getDoubleValue();
}

int Parameter::parseIntegerText (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;

    if (*p == '+' || *p == '-')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr juce::int64 limit = (juce::int64)std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    for (; isDigit (*p); ++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (juce::int64) (*p - '0'));

    const auto result = negative ? -magnitude : magnitude;
    return (int)juce::jlimit ((juce::int64)std::numeric_limits<int>::min(),
                              (juce::int64)std::numeric_limits<int>::max(),
                              result);
}

juce::String Parameter::formatGeneral (double value)
{
    // std::to_chars is printf's %g without the locale: a host that switches the process to a locale with a
    // decimal comma must not change the value texts that presets and states store.
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6);
    return result.ec == std::errc() ? juce::String (buffer, (size_t)(result.ptr - buffer)) : juce::String();
}

float Parameter::clamp01 (float x) noexcept
{
    if (!(x >= 0.0f))
        return 0.0f;

    return x < 1.0f ? x : 1.0f;
}

//==============================================================================
ParameterPadlockRange::ParameterPadlockRange (int lockedIndex)
    : first (juce::jmax (0, lockedIndex))
    , last (juce::jmax (0, lockedIndex))
{
}

bool ParameterPadlockRange::coversParameter (const Parameter* parameter) const
{
    return parameter != nullptr && coversIndex (parameter->getIndex());
}

bool ParameterPadlockRange::coversIndex (int i) const { return first <= i && i <= last; }
