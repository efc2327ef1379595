#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>

class ParameterManager;

/** Base of every value the plug-in exposes to the host, the editor, presets and MIDI controllers.

    A parameter has a fixed index and name, a unit, a display format, a typed value with a normalised 0..1
    view, and two listener lists: synchronous listeners run inside the setter on the calling thread,
    asynchronous ones run later on the message thread (coalesced through the AsyncUpdater base).

    Values live in 32-bit atomic cells, so the numeric getters and setters take no lock and allocate nothing.
    The listener lists have no lock: they are filled during initialisation and emptied at teardown.
*/
class Parameter : public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged (Parameter& parameter) = 0;
        virtual void parameterGestureBegan (Parameter&) {}
        virtual void parameterGestureEnded (Parameter&) {}
    };

    Parameter (int index, const juce::String& name);
    ~Parameter() override;

    /** Delivers the owed asynchronous notifications (value change, gesture begin, gesture end, in that order). */
    void handleAsyncUpdate() override;

    /** A new parameter of the same concrete type with the same attributes, range, items and current value under
        another index and name. The caller owns it.
    */
    virtual Parameter* clone (int newIndex, const juce::String& newName) const = 0;

    virtual float getValue() const = 0;
    virtual float getNormalisedValue() const = 0;
    virtual int getIntValue() const = 0;
    virtual bool getBoolValue() const = 0;
    /** The plain value text, without unit: what presets and the state store. */
    virtual juce::String getText() const = 0;
    virtual juce::var getVar() const = 0;

    // Setters compute the new stored value by the type's rules and notify only when it changed and notify is true.
    virtual void setValue (float value, bool notify) = 0;
    virtual void setNormalisedValue (float normalised, bool notify) = 0;
    virtual void setIntValue (int value, bool notify) = 0;
    virtual void setBoolValue (bool value, bool notify) = 0;
    virtual void setText (const juce::String& text, bool notify) = 0;
    virtual void copyValueFrom (const Parameter& other, bool notify) = 0;

    int getIndex() const noexcept { return index; }
    const juce::String& getName() const noexcept { return name; }
    const juce::String& getUnit() const noexcept { return unit; }
    bool isAutomatable() const noexcept { return automatable; }
    bool isMeta() const noexcept { return meta; }
    bool affectsLatency() const noexcept { return latencyAffected; }
    int getValueFormat() const noexcept { return valueFormat; }
    ParameterManager* getTextFormatter() const noexcept { return textFormatter; }

    // Attributes are set once by the manager while it creates the parameter, before anyone else sees it.
    void setUnit (const juce::String& newUnit) { unit = newUnit; }
    void setAutomatable (bool shouldBeAutomatable) noexcept { automatable = shouldBeAutomatable; }
    void setMeta (bool shouldBeMeta) noexcept { meta = shouldBeMeta; }
    void setAffectsLatency (bool shouldAffectLatency) noexcept { latencyAffected = shouldAffectLatency; }
    void setValueFormat (int newValueFormat) noexcept { valueFormat = newValueFormat; }
    void setTextFormatter (ParameterManager* formatter) noexcept { textFormatter = formatter; }

    /** Listener registration happens on the message thread; adding a listener twice has no effect. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    void addAsyncListener (Listener* listener);
    void removeAsyncListener (Listener* listener);

    void beginGesture();
    void endGesture();
    bool isGestureActive() const noexcept { return gestureActive.load() != 0; }

    /** The value in the parameter's display format followed by its unit. Callable from any thread. */
    juce::String getDisplayText() const;

    /** Tells the synchronous listeners now (last registered first) and schedules the asynchronous ones. */
    void notifyValueChanged();

    //==============================================================================
    // Text rules shared by the parameter types and the stored documents.

    /** The leading decimal number of a text (white space, sign, fraction, exponent); 0 when there is none. */
    static double parseNumberText (const juce::String& text);
    /** The leading decimal integer of a text (white space, sign); 0 when there are no digits. Saturates at the
        32-bit limits.
    */
    static int parseIntegerText (const juce::String& text);
    /** Six significant digits, no trailing zeros, exponent form below 1e-4 and from 1e6 on. */
    static juce::String formatGeneral (double value);
    /** 0 below 0 (and for NaN), else the smaller of x and 1. */
    static float clamp01 (float x) noexcept;

protected:
    /** Copies unit, text formatter, flags and display format; used by clone(). */
    void copyAttributesTo (Parameter& target) const;

private:
    template <typename Callback>
    static void callListeners (juce::Array<Listener*>& list, Callback&& callback);

    juce::String name;
    juce::String unit;
    ParameterManager* textFormatter = nullptr;
    int index = -1;
    bool automatable = false;
    bool meta = false;
    bool latencyAffected = false;
    int valueFormat = 0;
    juce::Array<Listener*> listeners;
    juce::Array<Listener*> asyncListeners;
    std::atomic<int> gestureActive{0};
    std::atomic<int> pendingValueChange{0};
    std::atomic<int> pendingGestureBegin{0};
    std::atomic<int> pendingGestureEnd{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parameter)
};

//==============================================================================
/** A switchable lock that keeps a set of parameters out of preset loads while it is locked. */
class ParameterPadlock
{
public:
    ParameterPadlock() = default;
    virtual ~ParameterPadlock() = default;

    virtual bool coversParameter (const Parameter* parameter) const = 0;
    virtual bool coversIndex (int index) const = 0;

    void setLocked (bool shouldBeLocked) noexcept { locked.store (shouldBeLocked ? 1 : 0); }
    bool isLocked() const noexcept { return locked.load() != 0; }
    /** True only while locked and covering the index; safe on any thread. */
    bool isIndexLocked (int index) const { return isLocked() && coversIndex (index); }

private:
    std::atomic<int> locked{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPadlock)
};

/** A padlock over the inclusive index range [first, last]; built from one index, a negative one meaning 0. */
class ParameterPadlockRange : public ParameterPadlock
{
public:
    explicit ParameterPadlockRange (int index);

    bool coversParameter (const Parameter* parameter) const override;
    bool coversIndex (int index) const override;

    int getFirst() const noexcept { return first; }
    int getLast() const noexcept { return last; }

private:
    int first = 0;
    int last = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPadlockRange)
};
