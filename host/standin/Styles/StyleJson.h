#pragma once

#include <BvnUtils/Json.h>
#include <Styles/Style.h>

namespace Styles {

/// The JSON form of a style all of whose parents are in the sheet.
Json::Object ToJson(const StyleSheet& sheet, const Style& style);

} // namespace Styles
