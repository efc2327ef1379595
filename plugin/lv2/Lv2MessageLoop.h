#pragma once

#include <juce_events/juce_events.h>

/** Who delivers JUCE's messages (timers, asynchronous updates, window events) inside an LV2 host.

    LV2 hosts have no JUCE message loop. While no editor is open a thread of our own dispatches the messages,
    shared by every instance in the process. An open editor must run on the host's UI thread, which the host
    lends through the UI's idle calls: while at least one editor is open that thread is the message thread and
    the idle calls dispatch what is pending.
*/
class Lv2MessageThread : private juce::Thread
{
public:
    Lv2MessageThread();
    ~Lv2MessageThread() override;

    /** Starts dispatching on our own thread (again); returns once the thread is the message thread. */
    void start();
    /** Stops dispatching on our own thread and waits for it to end. */
    void stop();

private:
    void run() override;

    juce::WaitableEvent started;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2MessageThread)
};

/** Held by every open editor: the calling (host UI) thread becomes the message thread while one exists. */
class Lv2HostDrivenMessageLoop
{
public:
    Lv2HostDrivenMessageLoop();
    ~Lv2HostDrivenMessageLoop();

    /** Dispatches every pending message on the calling thread, which must be the host's UI thread. */
    void dispatchPendingMessages();

private:
    juce::SharedResourcePointer<Lv2MessageThread> messageThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2HostDrivenMessageLoop)
};
