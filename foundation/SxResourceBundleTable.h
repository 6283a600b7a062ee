#pragma once
#include <cstdint>

// A compiled-in bundle of resources: three parallel tables in table order, row i describing
// entry i (its file name, its length in bytes, its content). The tables are generated at
// build time (resources/) and constant for the life of the process. This header stays free of
// the toolkit so that the generated tables compile quickly.
struct ResourceBundle
{
    const char* name;           // the bundle's identifier: "UiIcons", "Watercolor", …
    int32_t count;
    const char* const* names;
    const int32_t* sizes;
    const uint8_t* const* data;
};
