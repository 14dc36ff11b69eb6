#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/Export.h>
#include <BvnUtils/Stream.h>
#include <QmkFnt/FontStyle.h>
#include <QmkFnt/OpenType.h>
#include <QmkGfx/Port.h>

#include <cstdint>
#include <vector>

// The logical text stream: text handed to a port as frames, paragraphs, character styles and characters, from which
// the receiver can rebuild editable text. The grammar is
//   BeginTextStream, the frame (UDIObjectConductor, UDIMSG_TYPE::TextFrame),
//   { BeginParagraph, CharInfo*, CharactersEx+, EndParagraph }*, EndTextStream.
// The paragraph and frame records are those of the text engine; a port passes them on without reading them.

struct PLM_TXT_Attributes;
struct PLMTXTFrameInfo;

/// The fitted-text shift of one character.
struct PLM_TXT_FITTEXTSHIFT
{
    int32_t hShift = 0;
    int32_t vShift = 0;
    int32_t angle = 0;
};

/// Which fields of a PLM_TXT_CharInfo say something.
namespace PlmCharInfoUse {
inline constexpr uint32_t kTypeNum = 1u << 0;
inline constexpr uint32_t kTypeStyle = 1u << 1;
inline constexpr uint32_t kTypeSize = 1u << 2;
inline constexpr uint32_t kAngle = 1u << 3;
inline constexpr uint32_t kFill = 1u << 4;
inline constexpr uint32_t kOutline = 1u << 5;
inline constexpr uint32_t kBackFill = 1u << 6;
inline constexpr uint32_t kHShift = 1u << 7;
inline constexpr uint32_t kVShift = 1u << 8;
inline constexpr uint32_t kAnchor = 1u << 9;
inline constexpr uint32_t kHotLink = 1u << 10;
inline constexpr uint32_t kGraphic = 1u << 11;
inline constexpr uint32_t kField = 1u << 12;
inline constexpr uint32_t kLanguage = 1u << 13;
inline constexpr uint32_t kOpenType = 1u << 14;
} // namespace PlmCharInfoUse

/// One character style of a paragraph, as the characters that follow name it by its place among those sent.
struct PLM_TXT_CharInfo
{
    uint32_t use = 0; ///< PlmCharInfoUse bits.
    int32_t typeNum = 0;
    FONTSTYLE typeStyle{};
    int32_t typeSize = 0;
    int32_t angle = 0;
    const PLM_FILL* fill = nullptr;
    const PLM_OUTLINE* outline = nullptr;
    const PLM_FILL* backFill = nullptr;
    int32_t hShift = 0;
    int32_t vShift = 0;
    const char16_t* anchor = nullptr;
    const char16_t* hotLink = nullptr;
    /// The data of an inline graphic.
    BvnUtils::Stream graphic;
    int32_t fieldType = 0;
    const char16_t* fieldName = nullptr;
    const char16_t* fieldValue = nullptr;
    uint32_t fieldWritten = 0;
    CGlbLang language{};
    std::vector<opentype_feature_record> features;
    std::vector<VariableAxisValue> axes;
};

/// A batch of characters, as a callback port hands it on.
struct UDITXTCharacters
{
    int32_t count = 0;
    const CGlbChar* chars = nullptr;
    /// Into the styles sent for the paragraph; -1 is the paragraph's own.
    const int32_t* styles = nullptr;
    /// Null without shifts.
    const PLM_TXT_FITTEXTSHIFT* shifts = nullptr;
};

/// A run of characters in one font, outside any text stream, as a callback port hands it on.
struct UDISimpleTextRecord
{
    const DISPATTRIB* attributes = nullptr;
    int32_t typeNum = 0;
    FONTSTYLE style{};
    int32_t size = 0;
    int32_t angle = 0;
    const CGlbChar* chars = nullptr;
    /// The size of the array in bytes, four a character.
    uint32_t charBytes = 0;
};

/// How the stream begins or ends, as a callback port hands it on.
struct UDITXTStreamBounds
{
    int32_t artistic = 0; ///< -1 for artistic text, 0 for paragraph text.
    const PLMTXTFrameInfo* frame = nullptr;
};

/// `artistic` is -1 for artistic text and 0 for paragraph text. The frame info may be null.
QMKHOST_API UDI_RC UDITXTBeginTextStream(UDIPort* port, int artistic, const PLMTXTFrameInfo* frame);
QMKHOST_API UDI_RC UDITXTEndTextStream(UDIPort* port, const PLMTXTFrameInfo* frame);
/// A callback port hands on a copy of the record, which its receiver may change.
QMKHOST_API UDI_RC UDITXTBeginParagraph(UDIPort* port, const PLM_TXT_Attributes* attributes);
QMKHOST_API UDI_RC UDITXTCharInfo(UDIPort* port, const PLM_TXT_CharInfo* info);
/// `shifts` may be null.
QMKHOST_API UDI_RC UDITXTCharactersEx(UDIPort* port, int count, const CGlbChar* chars, const int32_t* styles,
                                      const PLM_TXT_FITTEXTSHIFT* shifts);
QMKHOST_API UDI_RC UDITXTEndParagraph(UDIPort* port);
/// Characters in one font and paint, as a drawing holds a line of plain text. Only callback ports and block writers
/// make anything of it; other ports take it and show nothing.
QMKHOST_API UDI_RC UDITXTSimpleText(UDIPort* port, const DISPATTRIB& attributes, int typeNum, FONTSTYLE style,
                                    int32_t size, int32_t angle, const CGlbChar* chars, int32_t count);
