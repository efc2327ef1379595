#include <gtest/gtest.h>

#include "core/AtomicFile.h"
#include "tests/state/ScratchFolder.h"

TEST (StateAtomicFile, WritesAndReplacesWithoutLeavingTemporaries)
{
    ScratchFolder scratch;
    auto target = scratch / "My Sound.bxprs";

    ASSERT_TRUE (AtomicFile::writeText (target, "first"));
    EXPECT_EQ (target.loadFileAsString(), "first");

    ASSERT_TRUE (AtomicFile::writeText (target, juce::String (juce::CharPointer_UTF8 ("zw\xc3\xb6lf\r\n"))));
    juce::MemoryBlock bytes;
    target.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), "zw\xc3\xb6lf\r\n"); // UTF-8, no byte-order mark

    ASSERT_TRUE (AtomicFile::writeBytes (target, nullptr, 0));
    EXPECT_EQ (target.getSize(), 0);

    EXPECT_EQ (ScratchFolder::entriesOf (scratch.get()), juce::StringArray ("My Sound.bxprs"));
}

// Running as root, permissions do not stop a write; these targets fail for every user.
TEST (StateAtomicFile, FailedWriteReportsFalseAndKeepsTheOldFile)
{
    ScratchFolder scratch;

    // A parent that is a regular file: nothing can be created below it.
    auto notAFolder = scratch / "plain";
    ASSERT_TRUE (notAFolder.replaceWithText ("keep me"));
    EXPECT_FALSE (AtomicFile::writeText (notAFolder.getChildFile ("x.bxprs"), "data"));
    EXPECT_EQ (notAFolder.loadFileAsString(), "keep me");

    // A target that is a non-empty directory: the final rename fails after the data was written.
    auto occupied = scratch / "occupied.bxccmap";
    ASSERT_TRUE (occupied.createDirectory());
    ASSERT_TRUE (occupied.getChildFile ("inside.txt").replaceWithText ("old"));
    EXPECT_FALSE (AtomicFile::writeText (occupied, "data"));
    EXPECT_EQ (occupied.getChildFile ("inside.txt").loadFileAsString(), "old");

    // A folder that does not exist.
    EXPECT_FALSE (AtomicFile::writeText ((scratch / "missing").getChildFile ("a.ini"), "data"));
    EXPECT_FALSE (AtomicFile::writeText (juce::File(), "data"));

    EXPECT_EQ (ScratchFolder::entriesOf (scratch.get()), juce::StringArray ("occupied.bxccmap", "plain"));
}
