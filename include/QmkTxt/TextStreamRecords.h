#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnMath/Matrix.h>
#include <BvnPlatform/String.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/FontStyle.h>
#include <QmkGfx/Paint.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/Columns.h>
#include <QmkTxt/FontInfo.h>
#include <QmkTxt/ParagraphRecords.h>

#include <array>
#include <cstdint>
#include <vector>

// The records of the logical text stream that carry the engine's own settings. A receiver reads them during the call
// that hands them over and keeps no pointer into them.

/// A frame of the text, with the frame message. The identities are "0x" and sixteen upper-case hex digits; the next
/// one is empty for the last frame and the previous one for the first. A copy of the text as a whole has none.
struct PLMTXTFrameRecord
{
    TXT_Columns columns{};
    const MATRIX* transform = nullptr;
    /// A shaped frame's polygon; no points for a rectangular one.
    uint32_t pointCount = 0;
    const POINT* points = nullptr;
    const QmkCrv::NodeType* nodeTypes = nullptr;
    int32_t height = 0;
    int32_t skew = 0;
    int32_t margin = 0;
    const PLM_FILL* fill = nullptr;
    const PLM_OUTLINE* outline = nullptr;
    const void* reserved = nullptr;
    int32_t verticalJustify = 0;
    /// -1 when the frame grows with its text.
    int32_t autoHeight = 0;
    const char16_t* identity = nullptr;
    const char16_t* nextIdentity = nullptr;
    const char16_t* previousIdentity = nullptr;
};

/// How one list level of a paragraph shows its bullet or number.
struct PLM_TXT_LevelInfo
{
    /// The Latin font only: its type number, size and style.
    TXT_FontInfo font{};
    CGlbChar bulletChar{};
    int32_t vShift = 0;
    int32_t hShift = 0;
    int32_t angle = 0;
    /// The paragraph's first character's, the same for every level.
    const PLM_FILL* fill = nullptr;
    const PLM_OUTLINE* outline = nullptr;
    int32_t firstCharIndent = 0;
    bool firstCharIndentIncludesBullet = false;
    bool bulletInheritsFont = false;
    bool numberInheritsFont = true;
    uint32_t listType = 0; ///< 0 for a simple bullet list.
    BvnPlatform::BvnStringT format;
};

/// An OpenType feature as a paragraph sets it.
struct PLM_TXT_FeatureSetting
{
    uint32_t tag = 0;
    uint32_t value = 0;
};

/// A paragraph's settings. The list levels are filled only when the paragraph's bullet is in the range sent.
struct PLM_TXT_Attributes
{
    static constexpr int kLevels = 9;

    const PLM_FILL* fill = nullptr;
    const PLM_OUTLINE* outline = nullptr;
    /// No background fill and no vertical text arrive this way.
    const PLM_FILL* backgroundFill = nullptr;
    TXT_FontInfo font{};
    int32_t vShift = 0;
    int32_t hShift = 0;
    int32_t angle = 0;
    int32_t justify = 0;
    TXT_Spacing spacing{};
    TXT_Underlines underlines{};
    TXT_Tabs tabs{};
    /// 1 when the paragraph has a bullet and the range sent starts at its first character.
    uint32_t levelOn = 0;
    int32_t level = 0;
    std::array<PLM_TXT_LevelInfo, kLevels> levels{};
    TXT_Indents indents{};
    TXT_Hyphenate hyphenate{};
    TXT_DropCap dropCap{};
    uint32_t rightToLeft = 0;
    CGlbLang language{};
    uint32_t verticalText = 0;
    std::vector<PLM_TXT_FeatureSetting> features;
    std::vector<VariableAxisValue> axes;
};
