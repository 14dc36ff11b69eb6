#pragma once

#include <QmkTxt/Export.h>

#include <cstdint>

/// The weights that stand for bold and for normal in a face: its heaviest upright one, and the upright one closest to
/// the normal weight, a lighter one by preference. Either output may be null.
///
/// False for an unknown type number, with both outputs set to the normal weight, and for a face that is italic only,
/// with neither written.
QMKTXT_API bool TXTUTL_GetBoldAndNormalWeights(int typeNum, uint32_t* bold, uint32_t* normal);
