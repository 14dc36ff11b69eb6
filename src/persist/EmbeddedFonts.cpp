/*
 * Collects the fonts that a text's styles refer to and turns them into handles of embedded fonts.
 * Style objects are gathered first in a set of pointers, so a font style shared by many characters
 * counts once; each is then reduced to a descriptor, and descriptors compare by value, so separate
 * styles describing the same font merge too. Only then is the host asked for a handle and a
 * permission level per descriptor. Nothing is kept between calls, and the style pointers handed
 * out still belong to the styles they came from.
 */
#include <QmkTxt/EmbeddedFonts.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include <QmkTxt/ParagraphStyle.h>
#include <QmkTxt/PropertyKeys.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"

using QmkTxt::GetValue;

namespace {

using FontStyleSet = std::set<const Styles::Style*>;

constexpr std::array kLanguageCategories{&Character_Latin, &Character_FarEast, &Character_RTL};

// Adds the fonts of the character style for each script category, skipping those the lookup
// doesn't find. With `levelList` it goes on to the bullet fonts of the paragraph style.
// `inherited` is passed to the substyle lookups, but not to the check of Paragraph_LevelOn or the
// bullet font lookup.
void AddFontStyles(const Styles::Style& style, bool inherited, bool levelList, FontStyleSet& styles)
{
    if (const Styles::Style* character = Styles::GetStyleOrSubstyle(style, GetCharacterStyleCategoryName(), inherited)) {
        for (const QmkTxt::SubstyleKey* category : kLanguageCategories) {
            if (const Styles::Style* font = character->GetSubstyle(*category, inherited))
                styles.insert(font);
        }
    }
    if (!levelList)
        return;
    const Styles::Style* paragraph = Styles::GetStyleOrSubstyle(style, GetParagraphStyleCategoryName(), inherited);
    if (!paragraph || !GetValue(*paragraph, Paragraph_LevelOn))
        return;
    // Every level is looked at, whichever one the paragraph itself uses, so the result can hold
    // bullet fonts that no visible bullet shows.
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level) {
        const Styles::Style* bulletFont = GetLevelListStylePropertyFromStyle(
            *paragraph, level, [](const Styles::Style& levelStyle) { return levelStyle.ResolveSubstyle(Paragraph_BulletFontInfo); });
        if (bulletFont)
            styles.insert(bulletFont);
    }
}

void AddCharacterFontStyles(const PARAGRAPH& paragraph, int32_t character, bool inherited, FontStyleSet& styles)
{
    const CHARACTER& ch = paragraph.GetCharacter(character);
    // A bullet takes its look from the paragraph's styles, so the paragraph's styleset is
    // searched, level fonts included, instead of the character's own.
    if (ch.IsBullet())
        AddFontStyles(paragraph.GetStyleset(), inherited, true, styles);
    else
        AddFontStyles(ch.GetStyleset(), inherited, false, styles);
}

// Bullet fonts come in only when a bullet character lies inside the range, unlike the walk over
// whole paragraphs, which adds the paragraph's styles each time. An empty range adds nothing.
void AddSelectedFontStyles(const TextImp& text, bool inherited, FontStyleSet& styles)
{
    const QmkTxt::CharRange selection = text.GetSelectionRange();
    // Both ends are clamped to the paragraphs that exist; with no paragraphs this is -1 and the
    // loop doesn't run.
    const int32_t lastParagraph = std::min(selection.end.paragraph, text.NumParagraphs() - 1);
    for (int32_t index = std::max(selection.start.paragraph, 0); index <= lastParagraph; ++index) {
        const PARAGRAPH& paragraph = text._Paragraph(index);
        const int32_t first = index == selection.start.paragraph ? std::max(selection.start.character, 0) : 0;
        // The end is exclusive, and only the first and last paragraphs are cut. A selection from
        // paragraph 1, character 5 to paragraph 3, character 2 takes paragraph 1 from character 5
        // on, all of paragraph 2, and characters 0 and 1 of paragraph 3.
        const int32_t end = index == selection.end.paragraph ? std::min(selection.end.character, paragraph.NumCharacters())
                                                             : paragraph.NumCharacters();
        for (int32_t character = first; character < end; ++character)
            AddCharacterFontStyles(paragraph, character, inherited, styles);
    }
}

// Goes through the paragraph's table of character infos rather than its characters, so a styleset
// shared by a long run is searched once per entry.
void AddParagraphFontStyles(const PARAGRAPH& paragraph, bool inherited, FontStyleSet& styles)
{
    const CHARACTERARRAY& chars = paragraph.Characters();
    for (int32_t entry = 0; entry < chars.GetCharInfoCount(); ++entry) {
        const CHARINFO& info = chars.GetCharInfo(entry);
        // Free entries stand for no character info in use, so their stylesets must not add fonts.
        if (!info.IsFree())
            AddFontStyles(info.GetStyleset(), inherited, false, styles);
    }
    AddFontStyles(paragraph.GetStyleset(), inherited, true, styles);
}

EmbeddedFontDescriptor DescriptorOf(const Styles::Style& font)
{
    EmbeddedFontDescriptor descriptor;
    descriptor.faceName = GetValue(font, Font_TypeName);
    // The italic form of a weight is the bit above it.
    const uint32_t weight = GetValue(font, Font_Weight);
    // For example, a weight of 4 becomes 8 when the font is italic.
    descriptor.weight = GetValue(font, Font_Italic) ? weight << 1 : weight;
    descriptor.charSet = static_cast<uint8_t>(GetValue(font, Font_Charset));
    descriptor.technology = GetValue(font, Font_Technology);
    descriptor.version = GetValue(font, Font_Version);
    return descriptor;
}

// Orders descriptors by all five fields, so two count as duplicates only if every field matches. A
// field added to the descriptor must be added here too, or fonts differing only in it would merge.
struct DescriptorOrder
{
    bool operator()(const EmbeddedFontDescriptor& a, const EmbeddedFontDescriptor& b) const
    {
        const auto key = [](const EmbeddedFontDescriptor& d) {
            // The strings are held by reference to avoid copies, which works because each key
            // lives no longer than the comparison.
            return std::tuple<const BvnPlatform::BvnStringT&, uint32_t, uint8_t, int32_t,
                              const BvnPlatform::BvnStringT&>(d.faceName, d.weight, static_cast<uint8_t>(d.charSet),
                                                              static_cast<int32_t>(d.technology), d.version);
        };
        return key(a) < key(b);
    }
};

} // namespace

std::vector<const Styles::Style*> ExtractFontStylesFrom(const Styles::Style& style, bool inherited, bool levelList)
{
    FontStyleSet styles;
    AddFontStyles(style, inherited, levelList, styles);
    // The set is ordered by address, so callers can't rely on the order of the fonts.
    return {styles.begin(), styles.end()};
}

std::vector<Styles::Style*> ExtractFontStylesFrom(Styles::Style& style, bool inherited, bool levelList)
{
    // The substyles of a style that the caller may change may be changed too, once they are its own.
    style.MakeSubstylesOwn();
    std::vector<Styles::Style*> styles;
    // The cast to const picks the overload above; without it this function would call itself
    // without end.
    for (const Styles::Style* font : ExtractFontStylesFrom(std::as_const(style), inherited, levelList))
        styles.push_back(const_cast<Styles::Style*>(font));
    return styles;
}

std::vector<const Styles::Style*> GetUsedFontStyles(const QmkTxt::Text& text, bool inherited, bool selectionOnly)
{
    const TextImp& imp = TextImp::From(text);
    FontStyleSet styles;
    if (selectionOnly)
        AddSelectedFontStyles(imp, inherited, styles);
    else {
        for (const PARAGRAPH& paragraph : imp._Paragraphs().All())
            AddParagraphFontStyles(paragraph, inherited, styles);
    }
    return {styles.begin(), styles.end()};
}

std::vector<EmbeddedFontDescriptor> GetUsedFontDescriptors(const QmkTxt::Text& text, bool inherited,
                                                           bool selectionOnly)
{
    std::set<EmbeddedFontDescriptor, DescriptorOrder> descriptors;
    // Several styles may give one descriptor, so this list can be shorter than the list of styles.
    for (const Styles::Style* font : GetUsedFontStyles(text, inherited, selectionOnly))
        descriptors.insert(DescriptorOf(*font));
    return {descriptors.begin(), descriptors.end()};
}

uint32_t GetEmbeddedFontPermissions(const IBavinCmn_Doc* document, std::u16string_view faceName, int charSet,
                                    uint32_t weight, FONTTECH technology, std::u16string_view version)
{
    return NVKGetEmbeddedFontPermissions(document, faceName, charSet, weight, technology, version);
}

// Returns each handle once, for fonts whose permission level is at most `limit`; a limit of 4
// keeps level 4 and drops level 8. Inherited lookups are turned off here.
std::vector<std::shared_ptr<EmbeddedFontHandle>> GetEmbeddedFontHandles(const IBavinCmn_Doc* document,
                                                                        const QmkTxt::Text& text, bool selectionOnly,
                                                                        uint32_t limit)
{
    std::set<std::shared_ptr<EmbeddedFontHandle>> handles;
    for (const EmbeddedFontDescriptor& font : GetUsedFontDescriptors(text, false, selectionOnly)) {
        std::shared_ptr<EmbeddedFontHandle> handle = NVKRetrieveEmbeddedFontHandle(document, font);
        // A font without an embedded handle is left out before its permissions are asked for.
        if (!handle)
            continue;
        const uint32_t level = GetEmbeddedFontPermissions(document, font.faceName, static_cast<int>(font.charSet),
                                                          font.weight, font.technology, font.version);
        // The set compares handles by pointer, so descriptors that lead to the same handle object
        // yield one entry.
        if (level <= limit)
            handles.insert(std::move(handle));
    }
    return {handles.begin(), handles.end()};
}

// Covers the whole text, whatever is selected, and uses the document that the text was set up
// with.
std::vector<std::shared_ptr<EmbeddedFontHandle>> TextImp::GetEmbeddedFonts(uint32_t limit) const
{
    return GetEmbeddedFontHandles(m_info->initData.document, *this, false, limit);
}

std::vector<std::shared_ptr<EmbeddedFontHandle>> TextImp::GetEmbeddedFonts(FrameID, uint32_t limit) const
{
    // Every frame of a text belongs to the text itself, so the frame changes nothing.
    return GetEmbeddedFonts(limit);
}
