#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <BvnPlatform/Flags.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/FarEastRules.h>

class WFillHandle;

/// How anchors, or hot links, stand out from the text around them.
struct TXT_Highlight
{
    bool useFill = false;
    /// Hot links take the underline of `style`.
    bool useUnderline = false;
    /// May be null.
    std::shared_ptr<WFillHandle> fill;
    FONTSTYLE style{};

    /// The engine only keeps these for the host.
    std::array<std::byte, 28> hostData{};
    double hostNumber = 0;
};

enum class TXT_StreamFlag : uint32_t
{
    Artistic = 1u << 0,
    OriginOnBaseline = 1u << 1, ///< The first baseline of artistic text passes through its frame's origin.
    ShowFrameBorders = 1u << 2,
    ShowNonPrinting = 1u << 4,
    HasAttributes = 1u << 5, ///< TXT_StreamData::attributes are in use.
};

/// The options of a whole text, as the host keeps them in its document.
struct TXT_StreamData
{
    BvnPlatform::Flags<TXT_StreamFlag> flags;
    /// What the text is shown in while the text tool edits it.
    TXT_Attributes attributes;
    /// Two values from -8 to 7 that are saved with the text. Their meaning is the host's.
    std::array<int8_t, 2> hostState{};
    TXT_FarEastRules rules;
    std::optional<TXT_Highlight> anchorHighlight;
    std::optional<TXT_Highlight> hotLinkHighlight;
    /// Moving the caret switches the keyboard to the language found there.
    bool keyboardFollowsLanguage = false;
};
