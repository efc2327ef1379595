/*
 * Serves a skin's resources from a signed package that getPackage opens on first use, so every
 * accessor goes through that one object. Decoded images are kept by name in imageCache: getImage
 * fills it one name at a time, and preloadImages fills it in bulk by reading the entries here and
 * decoding them in parallel. loadDocument picks a GUI document by extension and accepts it only
 * with a PluginEditor root.
 */
#include "skin/PackageSkin.h"
#include "core/XmlInput.h"

#include <algorithm>
#include <atomic>
#include <thread>

const char* const PackageSkin::guiDocumentExtension = ".q7rgui";

PackageSkin::PackageSkin (const juce::File& file, ParameterManager& manager)
    : Skin (manager)
    , packagePath (file.getFullPathName())
    , packageFile (file)
{
}

PackageSkin::~PackageSkin() = default;

SignedPackage& PackageSkin::getPackage()
{
    // Created once; later calls return the same object even when the package turned out invalid.
    if (package == nullptr)
        package = std::make_unique<SignedPackage> (packageFile);

    return *package;
}

juce::Image PackageSkin::getImage (const juce::String& name)
{
    // A cached invalid image also returns here, so a resource that is not a picture is decoded
    // only once.
    if (imageCache.contains (name))
        return imageCache[name];

    auto stream = getPackage().createStream (name);

    // Not cached, so a later request asks the package again.
    if (stream == nullptr)
        return {};

    auto image = juce::ImageFileFormat::loadFrom (*stream);
    imageCache.set (name, image);
    return image;
}

void PackageSkin::preloadImages()
{
    auto& p = getPackage();

    if (!p.isValid())
        return;

    struct Job
    {
        juce::String name;
        juce::MemoryBlock data;
        juce::Image image;
    };

    // The archive is read on this thread; only the decoding, which touches nothing shared, runs in parallel.
    std::vector<Job> jobs;

    for (const auto& name : p.getEntryNames())
    {
        // Only the text after the last dot counts, in lower case, so "Knob.PNG" qualifies.
        const auto extension = name.fromLastOccurrenceOf (".", false, false).toLowerCase();

        // Names that getImage already cached are not decoded again.
        if ((extension != "png" && extension != "jpg" && extension != "jpeg" && extension != "gif")
            || imageCache.contains (name))
            continue;

        if (auto stream = p.createStream (name))
        {
            Job job{name, {}, {}};
            stream->readIntoMemoryBlock (job.data);
            jobs.push_back (std::move (job));
        }
    }

    // Largest first, so that no thread is left decoding a big strip alone at the end.
    std::sort (jobs.begin(), jobs.end(), [] (const Job& a, const Job& b) { return a.data.getSize() > b.data.getSize(); });

    // Each thread claims the next index with next++, so every job is decoded by exactly one thread
    // and writes only its own image, with no lock.
    std::atomic<size_t> next{0};
    const auto decode = [&jobs, &next]
    {
        for (auto i = next++; i < jobs.size(); i = next++)
        {
            juce::MemoryInputStream in (jobs[i].data, false);
            jobs[i].image = juce::ImageFileFormat::loadFrom (in);
        }
    };

    const auto cores = (int) std::thread::hardware_concurrency();
    // min(cores, jobs) - 1 helpers, kept within 0..7, since this thread decodes too: 4 cores and
    // 10 jobs give 3 helpers, and 1 job or 0 jobs gives none.
    const auto helpers = juce::jlimit (0, 7, juce::jmin (cores, (int) jobs.size()) - 1);
    std::vector<std::thread> threads;

    for (int i = 0; i < helpers; ++i)
        threads.emplace_back (decode);

    decode();

    // All threads must finish before their images are read.
    for (auto& thread : threads)
        thread.join();

    // Failed decodes are cached as invalid images, as in getImage.
    for (auto& job : jobs)
        imageCache.set (job.name, job.image);
}

bool PackageSkin::hasResource (const juce::String& name)
{
    auto& p = getPackage();
    return p.isValid() && p.contains (name);
}

juce::String PackageSkin::readText (const juce::String& name)
{
    if (auto stream = getPackage().createStream (name))
        return stream->readEntireStreamAsString();

    return {};
}

void PackageSkin::readData (const juce::String& name, juce::MemoryBlock& block)
{
    if (auto stream = getPackage().createStream (name))
    {
        // True appends to what the block already holds; -1 copies to the end of the stream.
        juce::MemoryOutputStream out (block, true);
        out.writeFromInputStream (*stream, -1);
    }
}

juce::ValueTree PackageSkin::loadDocument (const juce::String& name)
{
    const auto documents = getPackage().listEntries (juce::String ("*") + guiDocumentExtension, 0);

    if (documents.isEmpty())
        return {};

    // The name must match a listed entry exactly, extension included; otherwise no document.
    if (name.isNotEmpty() && !documents.contains (name))
        return {};

    const auto text = readText (name.isEmpty() ? documents[0] : name);
    auto xml = XmlInput::parseText (text);

    if (xml == nullptr || xml->getTagName() != "PluginEditor")
        return {};

    return juce::ValueTree::fromXml (*xml);
}
