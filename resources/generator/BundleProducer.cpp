/*
 * Keeps the registry of bundle producers: constructing a BundleProducer stores its address, and
 * find compares identifiers one by one. An identifier that is already taken aborts the program.
 */
#include "BundleProducer.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    std::vector<const BundleProducer*>& producers()
    {
        // A function-local static exists before the first registration, whichever source file's
        // globals are constructed first.
        static std::vector<const BundleProducer*> registered;
        return registered;
    }
}

BundleProducer::BundleProducer(const char* bundleId, Function produceEntries) : id(bundleId), produce(produceEntries)
{
    if (find(bundleId) != nullptr)
    {
        // Two sources for one bundle is a build error, found before anything is written.
        std::fprintf(stderr, "two producers for the resource bundle %s\n", bundleId);
        std::abort();
    }
    producers().push_back(this);
}

const BundleProducer* BundleProducer::find(const std::string& bundleId)
{
    for (const BundleProducer* producer : producers())
        if (bundleId == producer->id)
            return producer;
    return nullptr;
}
