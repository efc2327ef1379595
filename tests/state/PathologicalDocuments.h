#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Documents shaped to make an XML reader loop, recurse, expand or allocate without end, each about a megabyte.
    Every reader of outside documents is fed all of them: it must return, and read only what is well-formed.
*/
namespace PathologicalDocuments
{
struct Document
{
    const char* what;
    juce::String text;
    bool wellFormed;
};

/** The documents, with the given root tag where they have one. */
inline std::vector<Document> all (const juce::String& root)
{
    constexpr int n = 100000;
    const auto open = "<" + root;
    const auto close = "</" + root + ">";
    auto repeated = [] (const juce::String& piece, int times) { return juce::String::repeatedString (piece, times); };

    juce::String manyNames, fullElement ("<p");

    for (int i = 0; i < 5000; ++i)
        manyNames << " a" << i << "=\"\"";

    for (int i = 0; i < 256; ++i)
        fullElement << " a" << i << "=''";

    return {
        {"deep nesting", open + ">" + repeated ("<a>", n) + repeated ("</a>", n) + close, false},
        {"deep nesting, never closed", open + ">" + repeated ("<a b='c'>", n), false},
        {"processing instructions before the root", repeated ("<?pi data?>\n", n) + open + "/>", true},
        {"processing instructions among text", open + ">" + repeated ("<?pi?>text", n) + close, false},
        {"processing instruction never closed", "<?xml version=\"1.0\"" + repeated (" ?", n), false},
        {"comment never closed, before the root", "<!--" + repeated ("- ->", n), false},
        {"comment never closed, in the root", open + "><Parameters><!--" + repeated ("<param/>-", n), false},
        {"CDATA section never closed", open + "><![CDATA[" + repeated ("]]", n), false},
        {"huge attribute", open + " author=\"" + repeated ("x", 10 * n) + "\"/>", true},
        {"huge attribute never closed", open + " author='" + repeated ("&amp;", n), false},
        {"attribute repeated", open + repeated (" a=\"1\"", n) + "/>", false},
        {"thousands of names", open + manyNames + "/>", false},
        {"elements with all the attributes they may have",
         open + ">" + repeated (fullElement + "/>", 500) + close,
         true},
        {"many children",
         open + "><Parameters>" + repeated ("<param name=\"FX\" value=\"1\"/>", n) + "</Parameters>" + close,
         true},
        {"long character reference", open + " author=\"&#" + repeated ("0", n) + "65;\"/>", true},
        {"entity declarations",
         "<!DOCTYPE x [" + repeated ("<!ENTITY a \"&a;&a;\">", n / 10) + "]>" + open + ">&a;" + close,
         false},
    };
}
} // namespace PathologicalDocuments
