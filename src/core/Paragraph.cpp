/*
 * Holds one paragraph: its characters, its attributes, a legacy style that mirrors the attributes,
 * and its entry in a level list. Shaping goes through the character array, and m_shaped records
 * whether the paragraph as a whole has been shaped, which measuring relies on. The legacy style
 * counts as a use in the text info's style list, so it is replaced only through
 * ExchangeLegacyStyle. The level entry points back here, so SetLevel has to cut that link before
 * the entry is dropped. Text info is reached through the scratch data, which works without a text.
 */
#include "core/Paragraph.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <QmkFnt/FontManager.h>
#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleDefaults.h>
#include <QmkTxt/StyleList.h>

#include "core/TextImp.h"
#include "core/TextInfo.h"

namespace {

bool CountsAsText(const CHARACTER& character)
{
    return character.IsKind(CharKind::Plain) || character.IsDropCap();
}

CHARACTERARRAY CopyOfCharacters(PARAGRAPH& owner, const CHARACTERARRAY& source, QmkTxt::IDuplicationContext& context)
{
    // A backup without characters still keeps the shared data, the language and the reading
    // direction of the source.
    if (context.GetNoCharsForBackupForNewParagraphs())
        return {owner, source.GetSharedData(), source.GetSentinel().GetGlbLang(), source.IsRTLEnabled()};
    return {owner, source, context};
}

/// With a base, the new style holds only what differs from it.
template <typename Style>
std::unique_ptr<WStyle> MakeLegacyStyle(WStyleList& list, const WStyle* base, const TXT_Attributes& attributes)
{
    return base ? std::make_unique<Style>(*base, &attributes) : std::make_unique<Style>(&list, &attributes);
}

} // namespace

PARAGRAPH::PARAGRAPH(TextImp& text, CGlbLang language, const NewParagraphOptions& options)
    : m_text(&text),
      m_scratch(&text.GetThreadInfo().scratch),
      m_shared(&text.GetSharedData()),
      m_styleSheet(text.GetStyleSheet()),
      m_chars(*this, m_shared, language, options.rightToLeft)
{
    m_attributes.PinFEProhibitedRules(&m_shared->farEastRules);
    m_attributes.SetFromStyleset(options.style ? options.style : GetDefaultTextStyle(m_styleSheet, m_shared->artistic),
                                 m_styleSheet);
    // Set after the style, so that the given language replaces the one the style brings.
    m_attributes.SetGlbLang(language);
    if (options.buildLegacyStyle)
        RebuildLegacyStyle(/*fromDefault=*/!options.style);
    if (m_shared->sameLanguageCategories)
        m_attributes.MakeAllLangCatsTheSame(language);

    // With nothing to shape, this measures the font for the empty line.
    m_chars.ShapeRange(m_attributes, 0, QmkTxt::kNoIndex);
    // Each character goes in at the current end, and text beyond kMaxCharacters is cut off.
    for (const CGlbChar code : CGlbChar::WStrToGlbStr(options.initialText, CHARACTERARRAY::kMaxCharacters))
        m_chars.InsertChar(NumCharacters(), m_attributes, {.code = code});
}

// The copy is entered in the context while m_chars is being built, before characters or level are
// copied. The level's copy looks up its paragraph there and so finds this one instead of making
// another. The text pointer stays the source's.
PARAGRAPH::PARAGRAPH(const PARAGRAPH& source, QmkTxt::IDuplicationContext& context)
    : m_text(source.m_text),
      m_scratch(context.GetDestinationTextInfo() ? &context.GetDestinationTextInfo()->scratch : source.m_scratch),
      m_shared(source.m_shared),
      m_styleSheet(context.GetDestinationStyleSheet()),
      m_chars(CopyOfCharacters(MappedAsCopyOf(source, context), source.m_chars, context)),
      m_fitScale(source.m_fitScale),
      m_shaped(source.m_shaped),
      m_backupOnly(context.GetNoCharsForBackupForNewParagraphs())
{
    SHAREDDATA* shared = context.GetSharedDataForNewParagraphs();
    SetSharedData(shared ? *shared : *source.m_shared);
    m_attributes.CopyFrom(source.m_attributes, &context);
    // Needs the copied attributes, since the style is made from them.
    RebuildLegacyStyle();
    if (!context.GetPreserveFittedTextInfo())
        m_chars.FreeFittedKernInfo();
    if (context.GetShouldDuplicateLevelForNewParagraphs())
        m_level = context.FindOrDuplicateMappedPtrInstance(source.m_level);
}

PARAGRAPH& PARAGRAPH::MappedAsCopyOf(const PARAGRAPH& source, QmkTxt::IDuplicationContext& context)
{
    context.MapInstance(&source, this);
    return *this;
}

PARAGRAPH::~PARAGRAPH()
{
    ExchangeLegacyStyle(nullptr);
    // The list would otherwise keep an entry that points to a destroyed paragraph. Its other
    // entries are not renumbered here.
    SetLevel(nullptr);
}

PARAGRAPH* PARAGRAPH::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new PARAGRAPH(*this, QmkTxt::IDuplicationContext::From(context));
}

TextImp& PARAGRAPH::ThrowNoText()
{
    throw std::runtime_error("");
}

const QmkTxt::IText& PARAGRAPH::GetText() const
{
    return _GetText();
}

int32_t PARAGRAPH::Index(bool mustExist) const
{
    return _GetText().ParagraphIndex(*this, mustExist);
}

void PARAGRAPH::SetSharedData(SHAREDDATA& shared)
{
    // The characters and the far-east rules of the attributes refer to the same data, so all three
    // change together.
    m_shared = &shared;
    m_chars.SetSharedData(&shared);
    m_attributes.PinFEProhibitedRules(&shared.farEastRules);
}

TEXTINFO& PARAGRAPH::GetTextInfo() const
{
    return *m_scratch->owner;
}

bool PARAGRAPH::IsTextInfoInitialised() const
{
    return GetTextInfo().initialised;
}

SPELLASSIST_CONTEXT* PARAGRAPH::GetSpellAssistContext() const
{
    return GetTextInfo().spellAssist.get();
}

int32_t PARAGRAPH::GetStartUpValue() const
{
    return GetTextInfo().initData.minLineChars;
}

std::optional<CGlbChar> PARAGRAPH::GetGlbCharAt(int32_t index) const
{
    return HasCharacter(index) ? std::optional(GetCharacter(index).GetGlbChar()) : std::nullopt;
}

bool PARAGRAPH::IsCReturnAt(int32_t index) const
{
    return HasCharacter(index) && GetCharacter(index).GetGlbChar() == CRETURN;
}

bool PARAGRAPH::IsSymbolFont(int32_t index) const
{
    // With no character to ask, the font set for the paragraph's own language decides.
    if (IsEmpty())
        return NVKIsSymbolFont(m_attributes.GetTypeNum(m_attributes.GetGlbLang()));
    return m_chars.GetAtClamped(index).IsSymbolFont();
}

void PARAGRAPH::GetChars(std::vector<CGlbChar>& chars, int32_t first, int32_t last) const
{
    if (chars.empty())
        chars.reserve(NumCharacters());
    // `last` is included, so 2 gives an end of 3. A value that names no character, such as -1,
    // means up to the end. The characters are appended to what the vector already holds.
    const int32_t end = HasCharacter(last) ? last + 1 : NumCharacters();
    for (int32_t i = std::max(first, 0); i < end; ++i) {
        if (const CHARACTER& character = GetCharacter(i); CountsAsText(character))
            chars.push_back(character.GetGlbChar());
    }
}

// Stops when the span is full and adds no terminator; the result is the number written.
int32_t PARAGRAPH::CopyTextChars(std::span<CGlbChar> out) const
{
    size_t copied = 0;
    for (int32_t i = 0; i < NumCharacters() && copied < out.size(); ++i) {
        if (const CHARACTER& character = GetCharacter(i); CountsAsText(character))
            out[copied++] = character.GetGlbChar();
    }
    return static_cast<int32_t>(copied);
}

bool PARAGRAPH::ForEachCharacter(const CharacterVisitor& visit, int32_t first, int32_t end) const
{
    // Unlike in GetChars, `end` is not included. An end of 0 in a paragraph with characters
    // therefore visits none, while -1 visits all from `first` on.
    if (!HasCharacter(end))
        end = NumCharacters();
    for (int32_t i = std::max(first, 0); i < end; ++i) {
        if (!visit(GetCharacter(i), i))
            return false;
    }
    return true;
}

bool PARAGRAPH::ForEachCharacterStyle(const CharacterStyleVisitor& visit, bool rebuildPaint)
{
    for (int32_t i = 0; i < m_chars.GetCharInfoCount(); ++i) {
        if (!m_chars.HasCharactersOn(i))
            continue;

        CHARINFO& entry = m_chars.GetCharInfo(i);
        // The answer is kept until the paint is rebuilt, so that the entry at which the visitor
        // stops is still brought up to date.
        const bool goOn = visit(entry);
        if (rebuildPaint && i != CHARACTERARRAY::kBaseEntry)
            entry.BuildCharacterFillAndOutlinesFromStyle(m_styleSheet, /*all=*/true, /*forceBackFill=*/false);
        if (!goOn)
            return false;
    }
    return true;
}

int32_t PARAGRAPH::CountMarkedChars() const
{
    int32_t marked = 0;
    for (int32_t i = 0; i < NumCharacters(); ++i)
        marked += GetCharacter(i).IsMarked();
    return marked;
}

void PARAGRAPH::UnmarkBulletOrDropCap()
{
    if (HasBullet() || HasDropCap())
        GetCharacter(0).SetMarked(false);
}

// Clips the selection to this paragraph. In paragraph 1 with 5 characters, a selection from (0,3)
// to (2,1) gives 0 to 6, where the extra one stands for going on past the paragraph's end. One
// that lies wholly before it gives 0 to 0.
CharInterval PARAGRAPH::GetSelectedRange() const
{
    const int32_t index = Index();
    const auto place = [index](QmkTxt::CharIndex point, int32_t whenLater) {
        return point.paragraph < index ? 0 : point.paragraph > index ? whenLater : point.character;
    };
    const SELECTION& selection = _GetText().GetStreamInfo().selection;
    return {place(selection.GetSelectionStart(), NumCharacters()),
            place(selection.GetSelectionEnd(), NumCharacters() + 1)};
}

void PARAGRAPH::UpdateStyleCache()
{
    m_attributes.UpdateSubstyleCache();
}

TabStop PARAGRAPH::GetTab(int32_t position, bool ownTabs) const
{
    const TXT_Attributes* shared = m_shared->SharedAttributes();
    // Tabs of the shared attributes take precedence when they are in use, unless the caller asks
    // for the paragraph's own.
    const std::span<const TXT_Tab> stops =
        (shared && shared->UseTabs() && !ownTabs ? *shared : m_attributes).GetTabStops();
    const int32_t count = static_cast<int32_t>(std::min<size_t>(stops.size(), TXT_Tabs::kMaxTabs));
    for (int32_t i = 0; i < count; ++i) {
        // The first stop strictly beyond the position wins, which expects them in ascending order.
        // With stops at 100 and 200, position 100 gives 200 at index 1. From 200 on, the answer is
        // a tab at the position itself.
        if (stops[i].position > position)
            return {stops[i], i};
    }
    return {TXT_Tab{.position = position}};
}

std::unique_ptr<WStyle> PARAGRAPH::ExchangeLegacyStyle(std::unique_ptr<WStyle> style)
{
    // The use is taken first, since both handles may name one inner style.
    if (WStyleList* list = GetTextInfo().styleList) {
        if (style)
            list->Add(style.get());
        // A handle that a load brought and has not yet ended holds no use to give back.
        if (!list->ForgetLoadedHandle(m_legacyStyle.get()) && list->IsValidStyle(m_legacyStyle.get()))
            list->Delete(m_legacyStyle.get());
    }
    // The old handle goes to the caller, so it lives until after its use in the list has ended.
    // Without a style list only the handle changes hands.
    return std::exchange(m_legacyStyle, std::move(style));
}

void PARAGRAPH::RebuildLegacyStyle(bool fromDefault)
{
    // Done even when there is no style list to build a style for.
    m_attributes.EnableAllStyleAttrs(true);
    WStyleList* list = GetTextInfo().styleList;
    if (!list)
        return;

    const bool artistic = m_shared->artistic;
    const WStyle* base = nullptr;
    if (fromDefault)
        base = list->GetDefaultStyle(artistic ? WArtisticTextStyle::kClassName : WParagraphTextStyle::kClassName);
    // The present style serves as base only if it is of the wanted kind. After a switch between
    // artistic and paragraph text there is none, and the new style stands on its own.
    if (!base && STY2IsParagraphTextStyle(m_legacyStyle.get()) != artistic)
        base = m_legacyStyle.get();

    // The new style is built before the exchange, while the old one that may be its base still
    // exists.
    ExchangeLegacyStyle(artistic ? MakeLegacyStyle<WArtisticTextStyle>(*list, base, m_attributes)
                                 : MakeLegacyStyle<WParagraphTextStyle>(*list, base, m_attributes));
}

void PARAGRAPH::SetLevel(std::shared_ptr<QmkTxt::LEVEL> level)
{
    // Setting the same entry again must not take it out of its list, and one that now belongs to
    // another paragraph is not ours to abandon. m_level has to hold the entry until Abandon
    // returns.
    if (m_level && m_level != level && m_level->_GetParagraph() == this)
        m_level->Abandon();
    m_level = std::move(level);
}

void PARAGRAPH::RemoveFromLevelList()
{
    // Remove comes first because it renumbers the entries that stay. SetLevel alone would abandon
    // the entry and leave a gap in the numbers.
    if (m_level && m_level->_GetLevelList())
        m_level->_GetLevelList()->Remove(m_level.get());
    SetLevel(nullptr);
}

int32_t PARAGRAPH::GetLevelIndent() const
{
    return m_attributes.GetLevelIndent();
}

bool PARAGRAPH::GetBulletHanging() const
{
    return HasBullet() && m_attributes.GetBulletHanging(GetLevelIndent());
}

bool PARAGRAPH::ShapeRange(int32_t first, int32_t last)
{
    if (!m_text)
        return false;
    const bool shaped = m_chars.ShapeRange(m_attributes, first, last);
    // Computed in 64 bits, because `last` may be very large. With 5 characters, 0 to 4 is whole,
    // and so is 0 to -1.
    const bool whole = (first <= 0 && last < 0) || int64_t{last} - first >= NumCharacters() - 1;
    // A failure clears the flag. A part that succeeds keeps it as it was, since the rest may still
    // be unshaped.
    m_shaped = shaped && (m_shaped || whole);
    return shaped;
}

bool PARAGRAPH::ShapeAllRuns()
{
    // Unlike ShapeRange this also works without a text.
    return m_shaped = m_chars.ShapeRange(m_attributes, 0, QmkTxt::kNoIndex);
}

bool PARAGRAPH::ValidateFonts()
{
    return m_chars.ValidateCharInfoFonts(m_attributes);
}

int32_t PARAGRAPH::GetCharTypeSize(int32_t first, int32_t end) const
{
    // A drop cap is left out of a range from the start, so its large size does not count.
    if (first <= 0)
        first = GetDropCapCharCount();
    if (!HasCharacter(end))
        end = NumCharacters();

    int32_t largest = 0;
    for (int32_t i = first; i < end; ++i) {
        const CHARACTER& character = GetCharacter(i);
        const CHARACTER& previous = GetCharacter(std::max(i - 1, first));
        // A run of one style is asked for its size once, at its first character.
        if (i == first || !character.HasSameStyle(previous))
            largest = std::max(largest, character.GetTypeSize(LookMode::Shown));
    }
    // Reached with 0 when the range is empty, and the paragraph's own size then stands in.
    return largest > 0 ? largest : m_attributes.GetTypeSizeForOwnLang();
}

AscentDescent PARAGRAPH::GetMaxAscentDescent(int32_t first, int32_t last, bool withDropCap)
{
    if (first == 0 && !withDropCap && !m_shared->artistic && m_attributes.GetDropCapOn()) {
        first = GetDropCapCharCount();
        // The range held nothing but the drop cap, so the measure runs to the end of the paragraph
        // instead: with one drop cap character, 0 to 0 becomes 1 to the end.
        if (first > last)
            last = QmkTxt::kNoIndex;
    }
    // The measures come from shaping, so a paragraph that is not fully shaped is shaped first.
    if (!m_shaped)
        ShapeAllRuns();
    return m_chars.GetMaxAscentDescent(first, last);
}

int32_t PARAGRAPH::GetFittedKernInfo(std::span<FitToPathAPI::FittedTextKernInfo> out, int32_t first) const
{
    return m_chars.GetFittedKernInfoRange(out, first);
}
