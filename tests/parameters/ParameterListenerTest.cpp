/*
 * Tests when and how Parameter reports changes and gestures to its listeners. Synchronous
 * listeners are called inside the setter. Asynchronous listeners wait until pumpMessages delivers
 * the queued message, and changes made before then are merged into one delivery. LoggingListener
 * writes its tag and the event to one shared string, so a test can read the order of calls from
 * it. Its optional action runs inside the callback and lets a test remove listeners during
 * delivery. Further tests cover concurrent setters and ParameterPadlockRange.
 */
#include <gtest/gtest.h>

#include "parameters/ParameterTypes.h"
#include "MessagePump.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>
#include <string>

namespace
{
/** Appends its tag and the event to a shared log; an optional action runs inside the callback. */
struct LoggingListener : Parameter::Listener
{
    // Keeps a reference to the test's log, which must outlive the listener; the fixture declares
    // log before the listeners.
    LoggingListener (std::string& logToUse, std::string tagToUse)
        : log (logToUse)
        , tag (std::move (tagToUse))
    {
    }

    void parameterChanged (Parameter&) override { record ("c"); }
    void parameterGestureBegan (Parameter&) override { record ("b"); }
    void parameterGestureEnded (Parameter&) override { record ("e"); }

    // Logs before running the action, so an action that removes its own listener is still recorded
    // for that call.
    void record (const char* event)
    {
        // Entries look like "Ac " for listener A seeing a change; the trailing space keeps tests
        // comparing whole strings.
        log += tag + event + " ";
        if (onCall)
            onCall();
    }

    std::string& log;
    std::string tag;
    std::function<void()> onCall;
};

// Each test gets one parameter and three listeners that all log into one string.
struct ParametersListeners : ::testing::Test
{
    void SetUp() override { pumpMessages (5); } // nothing left over from earlier tests

    // Index 1, range 0 to 100, starting at 0, so setting 0 later is no change.
    FloatParameter parameter{1, "P", 0.0f, 100.0f, 0.0f};
    std::string log;
    LoggingListener a{log, "A"}, b{log, "B"}, c{log, "C"};
};
} // namespace

// Listeners are registered A, B, C and called in reverse, C first. A second addListener with the
// same listener adds no entry.
TEST_F (ParametersListeners, SynchronousListenersRunLastRegisteredFirst)
{
    parameter.addListener (&a);
    parameter.addListener (&b);
    parameter.addListener (&c);
    parameter.addListener (&a); // already registered: no second entry

    parameter.setValue (10.0f, true);
    // Three entries, not four, confirm the duplicate registration of A added nothing.
    EXPECT_EQ (log, "Cc Bc Ac ");

    parameter.removeListener (&b);
    log.clear();
    // 0.5 maps to 50 in the 0 to 100 range, a real change from 10, so the remaining listeners are
    // called.
    parameter.setNormalisedValue (0.5f, true);
    EXPECT_EQ (log, "Cc Ac ");
}

// Checks that neither kind of listener hears of a value that did not change, or of a change made
// with notification turned off.
TEST_F (ParametersListeners, UnchangedValuesAndSilentSettersNotifyNobody)
{
    parameter.addListener (&a);
    parameter.addAsyncListener (&b);

    parameter.setValue (0.0f, true); // already 0
    parameter.setValue (42.0f, false);
    // The text parses to 42, the value already set silently, so nothing is reported.
    parameter.setText ("42", true); // same value again
    pumpMessages (30);

    EXPECT_EQ (log, "");
    EXPECT_EQ (parameter.getValue(), 42.0f);
}

// B removes itself inside its own callback. A, called after it, must still be reached, and the
// next change must skip B.
TEST_F (ParametersListeners, ListenerMayRemoveItselfDuringTheCall)
{
    parameter.addListener (&a);
    parameter.addListener (&b);
    parameter.addListener (&c);
    b.onCall = [this] { parameter.removeListener (&b); };

    parameter.setValue (1.0f, true);
    EXPECT_EQ (log, "Cc Bc Ac ");

    log.clear();
    parameter.setValue (2.0f, true);
    // The removal took effect, so only C and A remain.
    EXPECT_EQ (log, "Cc Ac ");
}

// C is called first and removes all three, so A and B are never called during that same
// notification.
TEST_F (ParametersListeners, ListenerMayRemoveEveryoneDuringTheCall)
{
    parameter.addListener (&a);
    parameter.addListener (&b);
    parameter.addListener (&c);
    c.onCall = [this]
    {
        parameter.removeListener (&a);
        parameter.removeListener (&b);
        parameter.removeListener (&c);
    };

    parameter.setValue (1.0f, true);
    EXPECT_EQ (log, "Cc ");
}

// Ten changes call the synchronous listener ten times, but the asynchronous ones receive a single
// change once messages are delivered.
TEST_F (ParametersListeners, AsynchronousChangesCoalesceIntoOneDelivery)
{
    parameter.addListener (&a);
    parameter.addAsyncListener (&b);
    parameter.addAsyncListener (&c);

    for (int i = 1; i <= 10; ++i)
        parameter.setValue ((float)i, true);

    EXPECT_EQ (std::count (log.begin(), log.end(), 'A'), 10);
    EXPECT_EQ (log.find ('B'), std::string::npos) << "asynchronous listeners wait for the message loop";

    log.clear();
    pumpMessages (50);
    // One delivery each, again last registered first.
    EXPECT_EQ (log, "Cc Bc ");

    log.clear();
    pumpMessages (20);
    // Once delivered, the merged change is not reported again.
    EXPECT_EQ (log, "") << "nothing is delivered twice";
}

// B removes itself during an asynchronous delivery. A is still reached, and the next delivery
// skips B.
TEST_F (ParametersListeners, AsynchronousListenerMayRemoveItselfDuringDelivery)
{
    parameter.addAsyncListener (&a);
    parameter.addAsyncListener (&b);
    b.onCall = [this] { parameter.removeAsyncListener (&b); };

    parameter.setValue (5.0f, true);
    pumpMessages (50);
    EXPECT_EQ (log, "Bc Ac ");

    log.clear();
    parameter.setValue (6.0f, true);
    pumpMessages (50);
    EXPECT_EQ (log, "Ac ");
}

// A gesture is reported once however many times it is begun or ended. The asynchronous listener
// hears each kind once, in the order value, begin, end, whatever order they happened in.
TEST_F (ParametersListeners, GesturesAreReportedOncePerBeginAndEnd)
{
    parameter.addListener (&a);
    parameter.addAsyncListener (&b);

    parameter.endGesture(); // none begun: nothing
    EXPECT_EQ (log, "");

    parameter.beginGesture();
    parameter.beginGesture();
    // Two begins still leave one active gesture, and the second one is not reported.
    EXPECT_TRUE (parameter.isGestureActive());
    parameter.setValue (3.0f, true);
    parameter.endGesture();
    parameter.endGesture();
    EXPECT_FALSE (parameter.isGestureActive());
    // The synchronous order follows the calls: begin, change, end. The second end reports nothing.
    EXPECT_EQ (log, "Ab Ac Ae ");

    log.clear();
    pumpMessages (50);
    // One delivery reports each owed kind once, value first.
    EXPECT_EQ (log, "Bc Bb Be ");
}

// The parameter is destroyed while its asynchronous change is still queued. Pumping the queue
// afterwards must deliver nothing and must not touch the parameter.
TEST_F (ParametersListeners, DestroyingAParameterWithAPendingDeliveryIsSafe)
{
    {
        FloatParameter shortLived (2, "Short", 0.0f, 1.0f, 0.0f);
        shortLived.addAsyncListener (&a);
        shortLived.setValue (1.0f, true);
    }

    pumpMessages (30);
    EXPECT_EQ (log, "");
}

// Eight threads set the same new value at once. Only the one that actually changes the value may
// notify, so each listener counts exactly 1.
TEST (ParametersConcurrency, SameChangeFromManyThreadsIsReportedOnce)
{
    struct Counter : Parameter::Listener
    {
        void parameterChanged (Parameter&) override { ++count; }
        std::atomic<int> count{0};
    };

    Counter floatCounter, intCounter;
    FloatParameter f (1, "F", 0.0f, 10.0f, 0.0f);
    IntParameter i (2, "I", 0, 10, 0);
    f.addListener (&floatCounter);
    i.addListener (&intCounter);

    std::atomic<bool> go{false};
    std::vector<std::thread> threads;

    // All threads wait on the flag, so their setters run as close together as the scheduler
    // allows.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back (
            [&]
            {
                while (!go.load())
                    std::this_thread::yield();
                f.setValue (5.0f, true);
                // 0.5 on the 0 to 10 range gives 5, so both parameters receive one new value from
                // every thread.
                i.setNormalisedValue (0.5f, true);
            });

    go.store (true);
    for (auto& thread : threads)
        thread.join();

    // The count is atomic, so increments from different threads cannot be lost, whichever thread
    // delivered them.
    EXPECT_EQ (floatCounter.count.load(), 1);
    EXPECT_EQ (intCounter.count.load(), 1);
    pumpMessages (20);
}

//==============================================================================

TEST (ParametersPadlock, RangeCoversItsIndexAndLocksOnlyWhenLocked)
{
    // A range built from 170 covers index 170 alone; the padlock starts unlocked.
    ParameterPadlockRange padlock (170);
    FloatParameter fx (170, "FX", 0.0f, 100.0f, 50.0f);
    FloatParameter other (171, "Other", 0.0f, 1.0f, 0.0f);

    EXPECT_TRUE (padlock.coversIndex (170));
    EXPECT_FALSE (padlock.coversIndex (169));
    EXPECT_FALSE (padlock.coversIndex (171));
    EXPECT_TRUE (padlock.coversParameter (&fx));
    EXPECT_FALSE (padlock.coversParameter (&other));
    EXPECT_FALSE (padlock.coversParameter (nullptr));

    EXPECT_FALSE (padlock.isLocked());
    // While unlocked, no index is reported locked, not even the covered one.
    for (int index : {-1, 0, 170, 171})
        EXPECT_FALSE (padlock.isIndexLocked (index)) << index;

    padlock.setLocked (true);
    EXPECT_TRUE (padlock.isIndexLocked (170));
    EXPECT_FALSE (padlock.isIndexLocked (171));

    // A negative index is clamped, so both ends of the range become 0.
    ParameterPadlockRange negative (-5);
    EXPECT_EQ (negative.getFirst(), 0);
    EXPECT_EQ (negative.getLast(), 0);
}
