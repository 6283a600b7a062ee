#pragma once
// The numbers a damaged or hostile project, preset, undo snapshot or hand-over may hold, as the
// text a property set stores them in: the readers' table tests put each under each key they
// read and then use what was read.
#include <iterator>

namespace hostile
{
    struct StoredValue
    {
        const char* name;
        const char* text;
    };

    inline const StoredValue storedValues[] = {
        { "1e30", "1e30" },
        { "-1e30", "-1e30" },
        { "NaN", "nan" },
        { "infinity", "inf" },
        { "-infinity", "-inf" },
        { "2^31", "2147483648" },
        { "-2^31-1", "-2147483649" },
        { "-1", "-1" },
    };
}
