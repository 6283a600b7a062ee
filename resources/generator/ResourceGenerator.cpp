// corvella_resgen BUNDLE FOLDER: writes the entries of one resource bundle into FOLDER (see
// BundleWriter). corvella_resgen --pack FILE: writes the resource pack file (see PackWriter).
// Deterministic: the same sources give the same bytes on every run.
#include <malloc.h>
#include <cstdio>
#include <exception>
#include <string>
#include "BundleProducer.h"
#include "PackWriter.h"

int main(int argc, char** argv)
{
    // The toolkit's rescale of an opaque image (the thumbnails) blends its edge pixels with the
    // new image's unset bytes, which would hold whatever earlier pictures left there: every
    // allocation starts at zero (glibc sets it to the complement of this value), so each run
    // writes the same bytes.
    mallopt(M_PERTURB, 0xff);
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
