#pragma once

#include "parameters/BrixolanParameterIndex.h"
#include "plugin/MarbleWaveEffect.h"
#include "plugin/TempoTap.h"

class BrixolanCore;

/** The product: the sixteen-tap sequenced delay with its parameter set, identity and tempo grid. */
class Brixolan : public MarbleWaveEffect
{
public:
    /** Grid note value. Note index 0..12 names "64/1" .. "1/64"; scale 0 Full, 1 Dotted, 2 Triplet. */
    struct NoteLength
    {
        int noteIndex = 10;
        int scaleIndex = 0;
        double noteFactor = 4.0;
        double scaleFactor = 1.0;
        std::atomic<double> product{4.0};

        void setNoteIndex (int index);
        void setScaleIndex (int index);
    };

    Brixolan();
    ~Brixolan() override;

protected:
    /** Runs the product on another parameter manager (already loaded); used to test damaged definitions. */
    explicit Brixolan (ParameterManager* managerToOwn);

public:
    void parameterChanged (Parameter& parameter) override;
    void initialiseCore() override;
    BasePluginCore* createCore() override;
    bool wantsHostTempo() const override { return true; }
    /** All but the tap meters and "Tempo Tap", which only the editor and the plug-in's rules read. */
    bool isEngineParameter (int index) const override;
    void hostTempoChanged (double newTempo, double oldTempo) override;
    int getPresetParameterCount() const override { return 172; }
    std::unique_ptr<BasePluginEditor> createEditorComponent() override;

    /** The base document plus, while the "FX" padlock is locked, an "FXPadlock" element (attribute "locked"). */
    std::unique_ptr<juce::XmlElement> createState (bool forDefaultFile) override;
    /** Loads every value, "FX" included, then locks the padlock as the document says; a document without
        the element (saved before the padlock was kept) leaves it unlocked. */
    void loadState (const juce::XmlElement* state) override;

    /** Recomputes the grid step from "Delay Time", sync, note value, scale and the host tempo, and hands it to
        the core. */
    void updateGridTime();

    /** The grid step in seconds for the current settings, or 0 when none applies (sync with no tempo). */
    double computeGridTime() const;

    const NoteLength& getNoteLength() const noexcept { return noteLength; }

    /** Seconds after the input ends until the last echo of the current settings, at the given grid step, has
        fallen by 60 dB, plus half a second for its own decay and the filters' ringing; infinity when a
        sounding tap's loop gain reaches 1, so that its echoes never die away.
    */
    double computeTailSeconds (double gridSeconds) const;

    /** The tail at the current grid step. */
    double getTailSeconds() const override { return computeTailSeconds (computeGridTime()); }

    /** A tap of "Tempo Tap" at the given time (milliseconds): sets "Delay Time" to the tapped interval, or, in
        sync, "Delay Time Duration" and "Delay Time Note Scale" to the note nearest to it at the host's tempo. */
    void tempoTap (juce::uint32 nowMs);

    // SoftwareDesignation
    juce::String getProductName() const override { return "Brixolan"; }
    juce::String getManufacturerName() const override { return "Q7R Group Audio Software"; }
    juce::String getProductDescription() const override { return "Multitap Sequenced Delay"; }
    juce::String getVersionString() const override { return "1.2.2"; }
    juce::String getCopyrightYear() const override { return "2017"; }
    juce::String getBuildDate() const override { return "2023-02-06"; }
    juce::String getSourceRevision() const override { return "F6582E3"; }
    juce::String getBranchName() const override { return "master"; }
    juce::String getShortProductCode() const override { return "BX"; }
    juce::String getPresetFileExtension() const override { return ".bxprs"; }
    juce::String getLicenceName() const override { return "GNU General Public License, version 3 or later"; }
    juce::String getLicenceNotices() const override;

    static constexpr int delayTimeIndex = BrixolanParameterIndex::delayTime;
    static constexpr int delayTimeSyncIndex = BrixolanParameterIndex::delayTimeSync;
    static constexpr int noteScaleIndex = BrixolanParameterIndex::delayTimeNoteScale;
    static constexpr int noteDurationIndex = BrixolanParameterIndex::delayTimeDuration;

protected:
    void applyParameterRules (Parameter& parameter) override;

private:
    /** Whether a parameter takes part in the tail (levels, switches, delays, feedback and the grid). */
    static bool affectsTail (int index) noexcept;

    /** Tells the host, on the message thread, when the tail has changed. Any thread may note a change: the audio
        thread only sets a flag, which a message-thread timer collects (posting a message would take the message
        queue's lock and make a system call on the audio thread). */
    class TailWatch : private juce::Timer
    {
    public:
        explicit TailWatch (Brixolan& plugin)
            : owner (plugin)
        {
            startTimer (pollMilliseconds);
        }

        ~TailWatch() override { stopTimer(); }

        void noteChange() noexcept { changed.store (true, std::memory_order_release); }

        static constexpr int pollMilliseconds = 25;

    private:
        void timerCallback() override;

        Brixolan& owner;
        std::atomic<bool> changed{false};
        double reportedTail = 0.0;
    };

    NoteLength noteLength;
    TempoTapDetector tempoTapDetector;
    const std::vector<TempoTapNotes::NoteEntry> noteTable = TempoTapNotes::createNoteTable();
    /** The core as the product's engine; null when a test host substitutes another core. */
    BrixolanCore* tapEngine = nullptr;
    TailWatch tailWatch{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Brixolan)
};
