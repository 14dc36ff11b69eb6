/*
 * Limits the import format to three known values: the getter answers KeepSource for others, and
 * the setter ignores them, keeping the old value.
 */
#include <QmkTxt/ImportFormat.h>

namespace {

bool IsKnownAmount(int value)
{
    return value == WTXTImpFormatData::KeepSource || value == WTXTImpFormatData::UseDestination ||
           value == WTXTImpFormatData::KeepSourceWithDestinationFonts;
}

} // namespace

int WTXTImpFormatData::GetIniFormattingValue() const
{
    return IsKnownAmount(formatType) ? formatType : KeepSource;
}

void WTXTImpFormatData::SetIniFormattingValue(int value)
{
    if (IsKnownAmount(value))
        formatType = value;
}

void WTXTImpFormatData::SetData(const WTXTImpFormatData& other)
{
    // Copied unchecked, so an unknown value stays until GetIniFormattingValue replaces it in its
    // answer.
    formatType = other.formatType;
    playerOption = other.playerOption;
    convertTableToText = other.convertTableToText;
    columnDelimiter = other.columnDelimiter;
}
