#pragma once

#include "parameters/ParameterManager.h"

#include <memory>

class SignedPackage;

/** A named snapshot of preset parameter values with its descriptive metadata.

    Values are kept by parameter index with the parameter's plain value text; in XML they are stored by
    parameter name, so a file stays valid when indices move. The same "Preset" element is a preset file of its
    own, an entry of a content package and a part of the plug-in state.
*/
class Preset
{
public:
    /** One stored value: the parameter index and its plain value text. */
    using ValueEntry = ParameterManager::StoredValue;
    using ValueEntries = ParameterManager::StoredValues;
    using IndexRange = ParameterManager::IndexRange; // [first, end)
    using IndexRanges = ParameterManager::IndexRanges;

    /** Orders value entries by ascending parameter index. */
    struct Comparator
    {
        static int compareElements (const ValueEntry& a, const ValueEntry& b) noexcept { return a.first - b.first; }
        bool operator() (const ValueEntry& a, const ValueEntry& b) const noexcept { return compareElements (a, b) < 0; }
    };

    static constexpr const char* fileExtension = ".bxprs";

    Preset();
    /** Reads the file; the preset is named after the file whatever the element says. */
    Preset (const juce::File& file, ParameterManager& manager, bool headerOnly);
    /** Reads an XML text and gives the preset the name. */
    Preset (const juce::String& xmlText, ParameterManager& manager, bool headerOnly, const juce::String& name);
    /** Reads an entry of a signed content package (a missing entry gives an empty preset) and gives the preset
        the name. */
    Preset (const SignedPackage& package,
            const juce::String& entryName,
            ParameterManager& manager,
            bool headerOnly,
            const juce::String& name);
    virtual ~Preset();

    virtual void loadFromFile (const juce::File& file, ParameterManager& manager, bool headerOnly);
    /** Writes the preset without its name (the file name is the name); false when the file cannot be written or
        the tags cannot be stored as they are (TagList::canStore). */
    virtual bool saveToFile (const juce::File& file, ParameterManager& manager);

    /** Hooks for products that keep their own data in a preset; the defaults read and write nothing. */
    virtual void readExtraData (const juce::XmlElement& extraData);
    virtual void writeExtraData (juce::XmlElement& extraData);
    virtual void afterLoad (ParameterManager& manager);

    /** Replaces the content with the element's when it is a "Preset". With headerOnly only the metadata is read. */
    void readFromXml (const juce::XmlElement* element, ParameterManager& manager, bool headerOnly);
    void readFromText (const juce::String& xmlText, ParameterManager& manager, bool headerOnly);

    std::unique_ptr<juce::XmlElement> createXml (ParameterManager& manager, bool includeName);
    /** The element as XML text, without the name. */
    juce::String toXmlText (ParameterManager& manager);

    void addValueOf (const Parameter* parameter);
    void sortValues();
    void clear();

    /** Replaces the values with the current ones of every parameter in the ranges, sorted by index, and takes
        the name from the name parameter's text. The metadata is left as it is.
    */
    void capture (ParameterManager& manager, const IndexRanges& ranges, int nameParameterIndex);

    /** The stored text for the index, or nullptr when the preset has no value for it. */
    const juce::String* findValue (int index) const;

    const ValueEntries& getValueEntries() const noexcept { return values; }
    const IndexRanges& getIndexRanges() const noexcept { return indexRanges; }

    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }
    const juce::StringArray& getTags() const noexcept { return tags; }
    void setTags (const juce::StringArray& newTags) { tags = newTags; }
    const juce::String& getAuthor() const noexcept { return author; }
    void setAuthor (const juce::String& text) { author = text; }
    const juce::String& getDescription() const noexcept { return desc; }
    void setDescription (const juce::String& text) { desc = text; }
    const juce::String& getApplication() const noexcept { return application; }
    void setApplication (const juce::String& text) { application = text; }
    const juce::String& getCategory() const noexcept { return category; }
    void setCategory (const juce::String& text) { category = text; }
    const juce::String& getVersion() const noexcept { return version; }
    void setVersion (const juce::String& text) { version = text; }
    int getRating() const noexcept { return rating; }
    bool isRatingSet() const noexcept { return ratingSet; }
    /** Takes ratings 1 to 5 only; returns whether the rating was taken. */
    bool setRating (int newRating);

    /** Copies tags, author and description (the metadata the user edits) from another preset. */
    void copyMetadataFrom (const Preset& other);

    /** Sets one metadata attribute of a stored "Preset" element, or removes it when the value is empty (as the
        writer leaves it out). A new attribute takes its place in the writer's order, so an edited file differs
        from the original in that attribute only; everything else in the element is left as it is. */
    static void
        setMetadataAttribute (juce::XmlElement& element, const juce::String& attribute, const juce::String& value);

    /** The format of every stored document: standard declaration, UTF-8, CR LF line ends. */
    static juce::XmlElement::TextFormat documentFormat();

private:
    /** The root element of a preset file with its attributes only, however long its start tag; null when the
        file does not begin with a well-formed start tag. */
    static std::unique_ptr<juce::XmlElement> readStartTag (const juce::File& file);

    void addIndex (int index);
    void readValues (const juce::XmlElement& element, ParameterManager& manager);

    ValueEntries values;
    IndexRanges indexRanges;
    juce::String name;
    juce::StringArray tags;
    juce::String author;
    juce::String desc;
    juce::String application;
    juce::String category;
    int rating = 3;
    bool ratingSet = false;
    juce::String version;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
