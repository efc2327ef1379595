#include <gtest/gtest.h>

#include "core/XmlInput.h"
#include "presets/Preset.h"
#include "tests/state/StateTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

using namespace StateTest;

namespace
{
// Each of these makes JUCE's parser expand entities without end, or read a file the document names.
const char* const declaringDocuments[] = {
    R"(<!DOCTYPE Preset [<!ENTITY a "x"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">
           <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;">
           <!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;">]>
           <Preset author="&h;"><Parameters>&h;</Parameters></Preset>)",
    R"(<!DOCTYPE Preset [<!ENTITY loop "<param name='Shuffle' value='1'/>&loop;">]><Preset><Parameters>&loop;</Parameters></Preset>)",
    R"(<?xml version="1.0"?><!DOCTYPE Preset SYSTEM "/etc/passwd"><Preset author="&x;"/>)",
};
} // namespace

TEST (StateXmlInput, RefusesDocumentTypeDeclarations)
{
    ScratchFolder scratch;
    ProductParameters parameters;

    for (const auto* text : declaringDocuments)
    {
        EXPECT_EQ (XmlInput::parseText (text), nullptr) << text;
        EXPECT_EQ (XmlInput::parseText (text, true), nullptr) << text;

        auto file = scratch / "Entities.bxprs";
        ASSERT_TRUE (file.replaceWithText (text));
        Preset preset (file, parameters.manager, false);
        EXPECT_TRUE (preset.getValueEntries().empty());
        EXPECT_TRUE (preset.getAuthor().isEmpty());
        Preset header (file, parameters.manager, true);
        EXPECT_TRUE (header.getAuthor().isEmpty());

        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("PluginState"), chunk);
        juce::MemoryOutputStream wrapped;
        wrapped.writeInt (0x21324356);
        wrapped.writeInt ((int)strlen (text));
        wrapped.write (text, strlen (text));
        wrapped.writeByte (0);
        EXPECT_EQ (XmlInput::parseBinary (wrapped.getData(), (int)wrapped.getDataSize()), nullptr);
        EXPECT_NE (XmlInput::parseBinary (chunk.getData(), (int)chunk.getSize()), nullptr);
    }
}

TEST (StateXmlInput, RefusesShapesThatDefeatTheParser)
{
    auto nested = [] (int depth, const juce::String& inside)
    {
        return "<Preset>" + juce::String::repeatedString ("<a>", depth) + inside
               + juce::String::repeatedString ("</a>", depth) + "</Preset>";
    };

    // Deep enough to exhaust a plug-in thread's stack in the recursive parser.
    EXPECT_EQ (XmlInput::parseText (nested (200000, {})), nullptr);
    EXPECT_EQ (XmlInput::parseText (nested (300, {})), nullptr);
    // Quotes, comments and CDATA sections do not hide a level, nor add one.
    EXPECT_EQ (XmlInput::parseText ("<Preset>" + juce::String::repeatedString ("<a x=\"/>\">", 300) + "</Preset>"),
               nullptr);
    EXPECT_NE (
        XmlInput::parseText (nested (200, juce::String::repeatedString ("<!-- <a> --><![CDATA[<a>]]><b/>", 300))),
        nullptr);

    // Processing instructions belong before the root only; JUCE's parser looped for ever on one followed by text.
    EXPECT_EQ (XmlInput::parseText ("<Preset><?pi?>text</Preset>"), nullptr);
    EXPECT_EQ (XmlInput::parseText ("<Preset><a><?pi x?></a></Preset>"), nullptr);
    EXPECT_NE (XmlInput::parseText ("<?xml version=\"1.0\"?><?style x?><Preset><!-- <?pi?> --></Preset>"), nullptr);

    // The header of a deeply nested file can still be listed.
    EXPECT_NE (XmlInput::parseText (nested (300, {}), true), nullptr);
}

TEST (StateXmlInput, BrokenUtf8NeitherHangsNorReadsPastTheText)
{
    // Inputs found by fuzzing: a lead byte with too few continuation bytes, at the end or in the middle.
    const std::string inputs[] = {
        std::string ("<?xml version=\"1.0\"?>\n<Preset tags=\"M\x98od\">\n  <Parameters>\n    <param nng=\"U\"?><?x\n"
                     "<Preset au<Preset tags=\"A\" n?>\nr\xfc"),
        std::string (
            "<?xml\xabversion=\"1.0\"?>\n<MidiControlMap name=\"Brixolan\">\n  <ass<?\xc6?<?>`\x0f?<?>\xb2\xe3m"
            "\xb2\xc0\xa7\xe3mm\x9fm2\xe35mShe\"f>/luf\n</MidiControlMap>\n"),
        std::string ("<?xml\xe4\x89\x01<ersion=\"1.0\" encoding?xml ver=\"UTF-8\"s?"),
        std::string ("<Preset author=\"\xf0\x9f\x8e\xb5 ok\"/>"), // a well-formed four-byte character
    };

    for (const auto& bytes : inputs)
    {
        const auto text = juce::String::createStringFromData (bytes.data(), (int)bytes.size());
        auto element = XmlInput::parseText (text);
        auto header = XmlInput::parseText (text, true);
        (void)header;

        if (element != nullptr)
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (element->toString().toRawUTF8(), 1 << 20));
    }

    auto last = XmlInput::parseText (juce::String::createStringFromData (inputs[3].data(), (int)inputs[3].size()));
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->getStringAttribute ("author"), juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb5 ok")));
}

TEST (StateXmlInput, ReadsPlainDocumentsFilesAndChunks)
{
    ScratchFolder scratch;

    auto element = XmlInput::parseText ("<?xml version=\"1.0\"?>\n<!-- note --><Preset author=\"A &amp; B\"/>");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("author"), "A & B");

    // UTF-16 with a byte-order mark, as some editors save files.
    auto utf16 = scratch / "Wide.bxprs";
    {
        juce::FileOutputStream out (utf16);
        out.writeText ("<Preset author=\"W\"/>", true, true, nullptr);
    }
    element = XmlInput::parseFile (utf16);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("author"), "W");

    // The outer element alone is read from the head of a long file whose tail is broken.
    auto longFile = scratch / "Long.bxprs";
    ASSERT_TRUE (longFile.replaceWithText ("<Preset author=\"Head\">" + juce::String::repeatedString ("<x/>", 5000)
                                           + "<broken"));
    element = XmlInput::parseFile (longFile, true);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("author"), "Head");
    EXPECT_EQ (XmlInput::parseFile (longFile), nullptr);

    EXPECT_EQ (XmlInput::parseFile (scratch / "Missing.bxprs"), nullptr);
    EXPECT_EQ (XmlInput::parseFile (scratch.get()), nullptr);
    EXPECT_EQ (XmlInput::parseBinary (nullptr, 100), nullptr);
    EXPECT_EQ (XmlInput::parseBinary ("VC2!", 4), nullptr);
}
