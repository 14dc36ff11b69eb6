/*
 * Walks a text's paragraphs, frames, characters, fonts or type sizes and hands what it finds to a
 * callback. A callback that returns false or 0 ends the walk, and the result tells whether it ran
 * to its end. The font walk only reads, whereas the type size walk may change the text and
 * therefore marks its layout as stale afterwards.
 */
#include <algorithm>

#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>
#include <QmkFnt/FontManager.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

// Reports one paragraph's fonts: defaults first, then list bullets, then character entries, with a
// refusal by the callback skipping the rest. Nothing is remembered between reports, so a font used
// twice is reported twice.
class FontReporter
{
public:
    FontReporter(void* context, StyleFontCallback callback, FontEnumeration mode)
        : m_context(context), m_callback(callback), m_mode(mode)
    {}

    bool operator()(const PARAGRAPH& paragraph) const
    {
        const TXT_Attributes& attributes = paragraph.GetAttributes();
        return ReportDefaults(attributes) && ReportBullets(attributes) && ReportEntries(paragraph);
    }

private:
    static constexpr CGlbLang kLatin = CharacterStyle::Latin;

    bool Report(int typeNum, FONTSTYLE style) const { return m_callback(typeNum, style, m_context) != 0; }

    bool ReportDefaults(const TXT_Attributes& attributes) const
    {
        const TXT_FontInfo fonts = attributes.GetFontInfo();
        if (!Report(fonts.latin.typeNum, fonts.latin.typeStyle))
            return false;
        // Outside AllScripts the Far East font counts only in a right-to-left or Far East window,
        // and goes out with the Latin style.
        if (m_mode != FontEnumeration::AllScripts)
            return !(BavIsRTLWindow() || BavIsFarEastWindow()) || Report(fonts.farEast.typeNum, fonts.latin.typeStyle);
        return (!NVKIsFarEastFont(fonts.farEast.typeNum) || Report(fonts.farEast.typeNum, fonts.farEast.typeStyle)) &&
               (!NVKIsRTLFont(fonts.rtl.typeNum) || Report(fonts.rtl.typeNum, fonts.rtl.typeStyle));
    }

    bool ReportBullets(const TXT_Attributes& attributes) const
    {
        // A list reports the bullet font of every level, not just the one the paragraph stands on.
        const bool listed = attributes.UseLevelListStyle() && attributes.GetLevelOn();
        for (int level = 0; listed && level < kListLevelCount; ++level) {
            if (!Report(attributes.GetBulletTypeNum(level), attributes.GetBulletTypeStyle(level)))
                return false;
        }
        return true;
    }

    static bool HasOwnTypeStyle(const CHARINFO& entry, CGlbLang language)
    {
        using enum FontProperty;
        // The typeface itself is left out here, because ReportEntries tests it separately.
        return std::ranges::any_of(std::array{Weight, Italic, Underline, Overline, Strikeout, Script, Effect},
                                   [&](FontProperty property) { return entry.UseFontProperty(language, property); });
    }

    static bool SuitsKeyboard(int typeNum)
    {
        // In a right-to-left window a font must match the keyboard's direction: with a Latin
        // keyboard, right-to-left fonts are passed over. This filters entries only, not defaults
        // or bullets.
        return !BavIsRTLWindow() ||
               NVKIsRTLFont(typeNum) == WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage().IsRTL();
    }

    bool ReportEntries(const PARAGRAPH& paragraph) const
    {
        const CHARACTERARRAY& chars = paragraph.Characters();
        const TXT_Attributes& defaults = paragraph.GetAttributes();
        for (int32_t index = 0; index < chars.GetCharInfoCount(); ++index) {
            const CHARINFO& entry = chars.GetCharInfo(index);
            const CGlbLang language = chars.GetEntryLanguage(index);
            const bool ownFont = entry.UseTypeNum(language);
            const bool ownStyle = HasOwnTypeStyle(entry, language);
            // An entry that sets neither font nor style would only repeat the defaults.
            if (entry.IsFree() || !(ownFont || ownStyle))
                continue;
            // The missing half comes from the paragraph's Latin defaults, whatever the entry's
            // language: an entry that sets only italic gives the default font number with its own
            // style.
            const int typeNum = ownFont ? entry.GetTypeNum(language) : defaults.GetTypeNum(kLatin);
            const FONTSTYLE style = ownStyle ? entry.GetTypeStyle(language) : defaults.GetTypeStyle(kLatin);
            if (SuitsKeyboard(typeNum) && !Report(typeNum, style))
                return false;
        }
        return true;
    }

    void* m_context;
    StyleFontCallback m_callback;
    FontEnumeration m_mode;
};

} // namespace

bool TextImp::ForEachParagraph(const std::function<bool(IParagraph&)>& visit, bool rebuildPaint) const
{
    return std::ranges::all_of(m_paragraphs->All(), [&](PARAGRAPH& paragraph) {
        const bool goOn = visit(paragraph);
        // Runs after the visit, so that it sees the visitor's changes, and also for the paragraph
        // whose visit ends the walk.
        if (rebuildPaint)
            paragraph.GetAttributes().BuildCharacterFillAndOutlinesFromStyle(m_styleSheet, false, false);
        return goOn;
    });
}

bool TextImp::ForEachFrame(const std::function<bool(IFrame&)>& visit)
{
    return std::ranges::all_of(m_frames, [&](const auto& frame) { return visit(*frame); });
}

bool TextImp::ForEachCharacter(const CharRange& range, const CharacterVisitor& visit) const
{
    bool visitedAny = false;
    const int32_t lastParagraph = std::min(range.end.paragraph, NumParagraphs() - 1);
    // The end is exclusive: from {0, 3} to {2, 1} this visits paragraph 0 from character 3, all of
    // paragraph 1, and character 0 of paragraph 2.
    for (CharIndex at = std::max(range.start, {0, 0}); at.paragraph <= lastParagraph; at = {at.paragraph + 1, 0}) {
        const PARAGRAPH& paragraph = _Paragraph(at.paragraph);
        // The clamp above leaves a start such as {2, -1} as it is, since it lies after {0, 0}.
        at.character = std::max(at.character, 0);
        // An empty range still visits the character it stands at, if there is one, because the end
        // is not tested until something was visited.
        for (; paragraph.HasCharacter(at.character) && (at < range.end || !visitedAny); ++at.character) {
            visitedAny = true;
            if (!visit(paragraph.GetCharacter(at.character), at))
                return false;
        }
    }
    return true;
}

bool TextImp::Enumerate(void* context, StyleFontCallback callback, FontEnumeration mode) const
{
    return std::ranges::all_of(m_paragraphs->All(), FontReporter(context, callback, mode));
}

bool TextImp::Enumerate(void* context, TypeSizeCallback callback)
{
    return Enumerate(context, callback, std::nullopt);
}

bool TextImp::Enumerate(void* context, TypeSizeCallback callback, FrameID from, FrameID to)
{
    return Enumerate(context, callback, ScopeOf(from, to));
}

bool TextImp::Enumerate(void* context, TypeSizeCallback callback, const FrameScope& frames)
{
    const std::optional<OperatingRange> range = GetOperatingCharacterRange(frames);
    // Having nothing to operate on counts as a completed walk.
    if (!range)
        return true;

    bool goOn = true;
    for (int32_t index = range->start.paragraph; goOn && index <= range->end.paragraph; ++index) {
        // With a frame scope given, the edit mode plays no part in choosing the characters.
        SelectAppropriateChars(index, *range, frames ? EditMode::None : GetEditMode());
        goOn = _Paragraph(index).EnumerateAndModifyTypeSizes(context, callback);
    }
    // Done even when the callback stopped early, as sizes may have changed by then.
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    m_stream->outlineBoxValid = false;
    return goOn;
}
