/*
 * Indexes axis values by tag; the first of several with one tag wins.
 */
#include <QmkFnt/FontStyle.h>

VariableAxisMap NVKAxesVector2Map(const std::vector<VariableAxisValue>& axes)
{
    VariableAxisMap map;
    for (const VariableAxisValue& axis : axes)
        map.try_emplace(axis.tag, axis);
    return map;
}
