#pragma once
// The tests that hold for every style walk the registry's table.
#include "app/EffectRegistration.h"

#include <vector>

// The registered style classes, in table order.
inline std::vector<const char*> everyStyleClass()
{
    std::vector<const char*> classes;
    for (const auto& row : EffectRegistration::getCategoryTable())
        for (const char* className : row.classNames)
            classes.push_back(className);
    return classes;
}
