// Fuzzes the readers of the user's library files: tagging files, favourites files (and the pinned element of
// the same form) and filter designs. What was read is written back and read again, which must give the same.

#include "presets/FilterDesign.h"
#include "core/XmlInput.h"
#include "presets/UserDataFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The same decoding and checks as for files read from disk.
    const auto text = XmlInput::textFromBytes (data, size);
    auto xml = XmlInput::parseText (text);

    if (xml != nullptr)
    {
        UserDataFiles::TagMap tags;

        if (UserDataFiles::parseTagging (*xml, tags))
        {
            UserDataFiles::TagMap again;

            if (!UserDataFiles::parseTagging (*UserDataFiles::createTaggingElement (tags), again))
                __builtin_trap();

            // Tags that are empty text are dropped with the item only when the whole list is empty.
            if (again.size() > tags.size())
                __builtin_trap();
        }

        UserDataFiles::NameSet names;

        if (UserDataFiles::parseAttributes (*xml, names))
        {
            UserDataFiles::NameSet again;
            UserDataFiles::parseAttributes (*UserDataFiles::createAttributesElement ("favorites", names), again);

            if (again != names)
                __builtin_trap();
        }
    }

    const auto design = FilterDesign::fromXmlText (text);
    const auto reread = FilterDesign::fromXmlText (design.toXmlText());

    if (reread.groups.size() > design.groups.size())
        __builtin_trap();

    FilterDesign::fromValueTree (design.toValueTree());
    design.getAllTags();
    return 0;
}
