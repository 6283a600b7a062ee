// corvella_resgen BUNDLE FOLDER: writes the entries of one resource bundle into FOLDER (see
// BundleWriter). Deterministic: the same sources give the same bytes on every run.
#include <cstdio>
#include <exception>
#include "BundleProducer.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s BUNDLE FOLDER\n", argv[0]);
        return 2;
    }

    try
    {
        BundleWriter writer;
        if (const BundleProducer* producer = BundleProducer::find(argv[1]))
            producer->produce(writer);
        writer.writeTo(argv[2]);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "corvella_resgen %s: %s\n", argv[1], e.what());
        return 1;
    }
}
