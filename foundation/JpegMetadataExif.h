#pragma once
#include <cstddef>
#include <cstdint>
#include "JpegMetadata.h"

// The parts of the JPEG metadata reader shared by its section walk and its EXIF walk.
namespace JpegMetadataDetail
{
    // Writes "\nNonfatal Error : " + the formatted message + "\n" to the sink (if any).
    void reportNonfatal(const JpegMetadataReader::MessageSink& sink, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // Interprets an APP1 section whose payload starts with "Exif": `section` holds the two
    // length bytes and the payload, `sectionSize` bytes in all. The walk may blank trailing
    // spaces of the user comment inside the section, as the record keeps that text.
    void readExifBlock(JpegMetadata& record, uint8_t* section, size_t sectionSize,
                       const JpegMetadataReader::MessageSink& sink);
}
