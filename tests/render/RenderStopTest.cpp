// brixolan-render against hostile documents and stop requests: whatever it is given and whenever it is asked
// to stop, it ends promptly, with an error, and leaves an existing output as it was.

#include <gtest/gtest.h>

#include "RenderTestHelpers.h"
#include "Renderer.h"
#include "tests/state/PathologicalDocuments.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace RenderTestHelpers;

namespace
{
const juce::String keptContent ("an earlier render the user wants to keep");

/** Temporary files of an unfinished render (JUCE names them "<name>_temp<number>"). */
juce::StringArray leftovers (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*_temp*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());

    return names;
}

/** Starts the built program with its output and errors discarded; the process id, or -1. */
pid_t startRenderer (const juce::StringArray& arguments)
{
    std::vector<std::string> words{BRIXOLAN_RENDER_PROGRAM};

    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& word : words)
        argv.push_back (word.data());

    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto error = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    return error == 0 ? pid : -1;
}

/** The wait status once the process has ended, or nothing after the limit (the process is then killed). */
std::optional<int> waitForExit (pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    for (;;)
    {
        int status = 0;

        if (waitpid (pid, &status, WNOHANG) == pid)
            return status;

        if (std::chrono::steady_clock::now() > deadline)
        {
            kill (pid, SIGKILL);
            waitpid (pid, &status, 0);
            return std::nullopt;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace

TEST (HostileInput, RendererRefusesPathologicalDocuments)
{
    ScratchFolder scratch;
    ASSERT_TRUE (writeFloatWav (scratch["in.wav"], neverSilent (2, 4410, 44100.0), 44100.0));
    const auto fixtures = juce::File (BRIXOLAN_TEST_SOURCE_DIR).getChildFile ("tests/fixtures/hostile");
    struct Document
    {
        juce::String what;
        juce::File file;
        bool wellFormed;
    };

    std::vector<Document> documents;

    for (const auto& document : PathologicalDocuments::all ("Preset"))
    {
        const auto file = scratch[juce::String ((int)documents.size()) + ".bxprs"];
        ASSERT_TRUE (file.replaceWithText (document.text));
        documents.push_back ({document.what, file, document.wellFormed});
    }

    for (auto name : {"preset-hang.bxprs", "midimap-hang.bxccmap", "userdata-hang.bin"})
        documents.push_back ({name, fixtures.getChildFile (name), false});

    for (const auto& [what, file, wellFormed] : documents)
    {
        for (const juce::String option : {"--preset", "--state"})
        {
            // A well-formed "Preset" document is a preset the renderer may use, but never a state.
            const bool usable = wellFormed && option == "--preset";
            ASSERT_TRUE (scratch["out.wav"].replaceWithText (keptContent));
            RenderOptions options;
            ASSERT_TRUE (RenderOptions::parse ({option, file.getFullPathName(), "--tail", "0", "in.wav", "out.wav"},
                                               scratch.folder,
                                               options)
                             .wasOk());
            Renderer::Summary summary;
            juce::StringArray warnings;
            EXPECT_EQ (Renderer::render (options, summary, warnings).wasOk(), usable) << what << " " << option;

            if (!usable)
                EXPECT_EQ (scratch["out.wav"].loadFileAsString(), keptContent) << what;
        }
    }
}

TEST (RenderStop, SignalEndsEveryStageAndKeepsTheOutput)
{
    ScratchFolder scratch;
    ASSERT_TRUE (writeFloatWav (scratch["in.wav"], neverSilent (2, 44100, 44100.0), 44100.0));

    // A named pipe that nobody writes to: opening it for reading waits for ever, like a stalled network file.
    for (auto name : {"pipe.wav", "pipe.bxprs"})
        ASSERT_EQ (mkfifo (scratch[name].getFullPathName().toRawUTF8(), 0600), 0);

    auto path = [&] (const char* name) { return scratch[name].getFullPathName(); };

    struct Stage
    {
        const char* what;
        juce::StringArray arguments;
        bool rendering;
    };

    const Stage stages[] = {
        {"reading the input", {path ("pipe.wav"), path ("out.wav")}, false},
        {"reading the preset", {"--preset", path ("pipe.bxprs"), path ("in.wav"), path ("out.wav")}, false},
        // Sample by sample, with the longest tail: far longer than the test waits.
        {"rendering", {"--block-size", "1", "--tail", "120", path ("in.wav"), path ("out.wav")}, true},
    };

    for (const auto& stage : stages)
    {
        for (int signal : {SIGINT, SIGTERM})
        {
            SCOPED_TRACE (juce::String (stage.what) + ", signal " + juce::String (signal));
            ASSERT_TRUE (scratch["out.wav"].replaceWithText (keptContent));
            const auto pid = startRenderer (stage.arguments);
            ASSERT_GT (pid, 0);

            // Into the stage: until the output's temporary file shows that samples are being rendered, or a
            // moment for the program to reach the pipe.
            if (stage.rendering)
            {
                for (int i = 0; i < 6000 && leftovers (scratch.folder).isEmpty(); ++i)
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));

                ASSERT_FALSE (leftovers (scratch.folder).isEmpty()) << "the render did not start";
            }
            else
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (300));
            }

            const auto signalled = std::chrono::steady_clock::now();
            ASSERT_EQ (kill (pid, signal), 0);
            // The program allows itself one second; the limit here is wider for a busy machine.
            const auto status = waitForExit (pid, std::chrono::seconds (10));
            const auto took = std::chrono::duration<double> (std::chrono::steady_clock::now() - signalled).count();
            ASSERT_TRUE (status.has_value()) << "still running 10 s after the signal";
            RecordProperty (juce::String (juce::String (stage.what) + " " + juce::String (signal)).toStdString(),
                            juce::String (took, 3).toStdString());

            EXPECT_TRUE (WIFEXITED (*status));
            EXPECT_EQ (WEXITSTATUS (*status), 128 + signal);
            EXPECT_EQ (scratch["out.wav"].loadFileAsString(), keptContent);
            EXPECT_TRUE (leftovers (scratch.folder).isEmpty()) << leftovers (scratch.folder).joinIntoString (" ");
        }
    }
}
