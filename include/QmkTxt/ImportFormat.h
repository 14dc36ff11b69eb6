#pragma once

#include <BvnPlatform/String.h>
#include <QmkTxt/Export.h>

#include <cstdint>

/// How pasted or imported text is formatted. The host may fill it in when it is asked
/// (TXT_HostRequest::GetImportFormat).
class QMKTXT_API WTXTImpFormatData
{
public:
    /// How much of the source's formatting survives. The host may answer any other value, which keeps neither.
    enum TXTFormatType : int32_t
    {
        KeepSource = 0,
        UseDestination = 1,
        /// The source's formatting, with the destination's fonts where their code pages agree.
        KeepSourceWithDestinationFonts = 2,
    };

    /// 1 and 2 as they are; 0 for any other amount.
    int GetIniFormattingValue() const;
    /// Takes 0, 1 and 2; any other value leaves the amount as it was.
    void SetIniFormattingValue(int value);

    bool GetConvertTableToText() const { return convertTableToText; }
    void SetConvertTableToText(bool on) { convertTableToText = on; }
    const BvnPlatform::BvnStringT& GetColumnDelimeter() const { return columnDelimiter; }
    void SetColumnDelimeter(const BvnPlatform::BvnStringT& delimiter) { columnDelimiter = delimiter; }

    /// Copies all four settings.
    void SetData(const WTXTImpFormatData& other);

    int32_t formatType = KeepSource;
    /// Handed to the rich-text player as its option: nonzero is on.
    int32_t playerOption = 1;
    bool convertTableToText = false;
    BvnPlatform::BvnStringT columnDelimiter = u",";
};

/// The record of TXT_HostRequest::GetImportFormat. The host fills in the options, or sets `cancel` to call the paste or
/// the import off.
struct PXRV_TE_GetFormatAmtData
{
    WTXTImpFormatData options;
    int32_t cancel = 0;
};
