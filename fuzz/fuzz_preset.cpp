// Preset documents: complete and header-only reading, applying the values to the product's parameters, and
// writing them again. What is written must read back to the same values and metadata.
#include "FuzzSupport.h"

#include "parameters/BrixolanParameterManager.h"
#include "presets/Preset.h"

// One-time set-up before the first input, so that it does not count against an input's time limit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::productParameters();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& manager = FuzzSupport::productParameters();
    const auto text = FuzzSupport::textFrom (data, size);

    Preset header (text, manager, true, "Header");
    Preset preset (text, manager, false, "Fuzz");

    if (!header.getValueEntries().empty())
        FuzzSupport::fail ("a header-only read produced values");

    manager.applyValues (preset.getValueEntries(), {{0, 172}});

    Preset again (preset.toXmlText (manager), manager, false, "Fuzz");

    // A tag holding ":" cannot be stored in the "|"-joined form; that limit of the format is not a fault.
    const bool tagsComparable = !preset.getTags().joinIntoString ("").containsChar (':');

    if (again.getValueEntries() != preset.getValueEntries() || (tagsComparable && again.getTags() != preset.getTags())
        || again.getAuthor() != preset.getAuthor() || again.getDescription() != preset.getDescription()
        || again.getRating() != preset.getRating())
        FuzzSupport::fail ("a written preset reads back differently");

    return 0;
}
