#include "plugin/lv2/Lv2MessageLoop.h"

namespace juce
{
// JUCE's Linux event loop: runs the next message or file-descriptor callback; false when nothing was pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

Lv2MessageThread::Lv2MessageThread()
    : juce::Thread ("Brixolan LV2 messages")
{
    start();
}

Lv2MessageThread::~Lv2MessageThread() { stop(); }

void Lv2MessageThread::start()
{
    if (isThreadRunning())
        return;

    started.reset();
    startThread();
    started.wait (10000);
}

void Lv2MessageThread::stop()
{
    signalThreadShouldExit();
    stopThread (-1);
}

void Lv2MessageThread::run()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    started.signal();

    while (!threadShouldExit())
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

//==============================================================================
Lv2HostDrivenMessageLoop::Lv2HostDrivenMessageLoop()
{
    messageThread->stop();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

Lv2HostDrivenMessageLoop::~Lv2HostDrivenMessageLoop() { messageThread->start(); }

void Lv2HostDrivenMessageLoop::dispatchPendingMessages()
{
    // Hosts may call idle from another thread than the one that opened the editor.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
