// corvella_resgen BUNDLE FOLDER: writes the entries of one resource bundle into FOLDER (see
// BundleWriter). corvella_resgen --pack FILE: writes the resource pack file (see PackWriter).
// Deterministic: the same sources give the same bytes on every run.
#include <cstdio>
#include <exception>
#include <string>
#include "BundleProducer.h"
#include "PackWriter.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s BUNDLE FOLDER | --pack FILE\n", argv[0]);
        return 2;
    }

    try
    {
        if (std::string(argv[1]) == "--pack")
        {
            PackWriter pack;
            PackProducer::produceAll(pack);
            pack.writeTo(argv[2]);
            return 0;
        }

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
