#pragma once
#include <string>
#include "BundleWriter.h"

// The code that makes one bundle's entries, registered under the bundle's identifier while the
// generator starts. A bundle without a producer is generated empty.
//
// An effect contributes its built-in presets with one file in generator/presets/ that defines
//     static const BundleProducer presets("Watercolor", [](BundleWriter& out) {
//         out.addPreset("Style 01", thumbnailJpeg, presetFile);
//         …
//     });
// adding the presets in the table order of its bundle. New files are picked up without
// editing the build.
class BundleProducer
{
public:
    using Function = void (*)(BundleWriter& out);

    BundleProducer(const char* bundleId, Function produceEntries);

    // The producer registered for the bundle, or null.
    static const BundleProducer* find(const std::string& bundleId);

    const char* const id;
    const Function produce;
};
