#pragma once
// Whether the mapping that holds an address asks the kernel for 2 MB pages ("hg" among the
// flags /proc/self/smaps lists for it).
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace largepages
{
    // False where the kernel has no large pages to give, so the advice cannot be seen.
    inline bool kernelHasLargePages() { return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good(); }

    // The first whole 2 MB page at or after address.
    inline const void* firstWholePage(const void* address)
    {
        constexpr uintptr_t page = (uintptr_t) 2 << 20;
        return reinterpret_cast<const void*>(((uintptr_t) address + page - 1) & ~(page - 1));
    }

    inline bool asksForLargePages(const void* address)
    {
        std::ifstream maps("/proc/self/smaps");
        const auto wanted = (uintptr_t) address;
        bool inside = false;
        for (std::string line; std::getline(maps, line);)
        {
            std::istringstream head(line);
            uintptr_t low = 0, high = 0;
            char dash = 0;
            if (head >> std::hex >> low >> dash >> high && dash == '-')
            {
                inside = wanted >= low && wanted < high;
                continue;
            }
            if (inside && line.rfind("VmFlags:", 0) == 0)
                return (line + " ").find(" hg ") != std::string::npos;
        }
        return false;
    }
}
