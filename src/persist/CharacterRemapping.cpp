#include <BvnClr/Color.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkFnt/FontManager.h>
#include <Windows/CodePages.h>

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "persist/Remapping.h"
#include "persist/StoredCodePages.h"
#include "persist/StreamVersion.h"

#include <array>
#include <cstdint>
#include <string>

// The remapping of a paragraph's characters after a load, once the document's fonts are known: the fonts go through the
// host's mapping, loaded fills and outlines are bound, and the characters of old streams, which could not be decoded
// before, join the array.

namespace {

// The stream versions from which what is named holds.
/// Names of fonts are stored, and the mapping is not to override a name that it kept.
constexpr int kFirstVersionWithStyleText = streamversion::kFirstWithStyleText;
/// Characters are read straight into the array.
constexpr int kFirstVersionWithoutLoadBuffer = 6;
/// The far-east font is mapped like the others, rather than derived from the Latin one.
constexpr int kFirstVersionWithOwnFarEastFont = 5;
/// Languages and fonts are settled by the stream itself.
constexpr int kFirstVersionWithSettledLanguages = 5;

/// The symbol fonts' code page.
constexpr uint32_t kSymbolCodePage = 42;

/// The language categories in the order in which they are remapped, each by one of its languages.
constexpr std::array<CGlbLang, 3> kRemapOrder{CharacterStyle::Latin, CharacterStyle::FarEast, CharacterStyle::RTL};

/// The language that the font's code page stands for, when that is known.
std::optional<CGlbLang> LanguageOfFont(int typeNum)
{
    const std::optional<uint32_t> codePage = NVKGetCodePage(typeNum);
    if (!codePage)
        return std::nullopt;
    const CGlbLang language = CGlbLang().SetFromCodePage(*codePage);
    return language.IsNULL() ? std::nullopt : std::optional(language);
}

bool SameCategory(CGlbLang a, CGlbLang b)
{
    return a.GetLangCat() == b.GetLangCat();
}

bool UsesAnyFontStyle(const CharacterStyle& style, CGlbLang lang)
{
    return style.UseWeight(lang) || style.UseItalic(lang) || style.UseUnderline(lang) || style.UseOverline(lang) ||
           style.UseStrikeout(lang) || style.UseScript(lang) || style.UseEffect(lang);
}

/// A font as the host is asked about it: number and face from `face`, the style from `styled`.
FONTREMAPDATA RecordOf(const CharacterStyle& face, const CharacterStyle& styled, CGlbLang lang, bool withDetails)
{
    FONTREMAPDATA record;
    record.typeNum = face.GetTypeNum(lang);
    record.style = styled.GetTypeStyle(lang);
    record.faceName = face.GetFontName(lang);
    record.charSet = face.GetFontCharset(lang);
    if (withDetails) {
        record.technology = face.GetFontTechnology(lang);
        record.version = face.GetFontVersion(lang);
    }
    record.category = lang.GetLangCat();
    return record;
}

/// What the font-remap callback did to one record, and whether newer streams let it change a named font.
struct RemapAnswer
{
    FONTREMAPDATA record;
    bool keepsNamed = false;

    bool TakesNumber(int32_t current) const { return !keepsNamed || record.typeNum != current; }
    bool TakesStyle(FONTSTYLE current) const { return !keepsNamed || !(record.style == current); }
};

class CharacterRemap
{
public:
    CharacterRemap(CHARACTERARRAY& characters, void* context, FontRemapCallback remapFont,
                   const TXT_Attributes& paraAttrs, TXT_Attributes& scratch, TextRemapContext& remap, int version)
        : m_characters(characters),
          m_context(context),
          m_remapFont(remapFont),
          m_paraAttrs(paraAttrs),
          m_scratch(scratch),
          m_remap(remap),
          m_version(version)
    {
    }

    RemapAnswer Ask(FONTREMAPDATA record) const
    {
        // Older streams stored numbers, which another process gives other faces: a name that the number gives here
        // would mislead a mapping by names.
        if (m_version < kFirstVersionWithStyleText)
            record.faceName.clear();
        const bool named = !record.faceName.empty();
        m_remapFont(&record, m_context);
        if (record.result)
            m_remap.nonTrivialMapping = true;
        return {record, m_version >= kFirstVersionWithStyleText && named};
    }

    void RemapScratchFonts() const
    {
        for (const CGlbLang lang : kRemapOrder) {
            m_scratch.SetFontSubstitutionDoc(lang, m_remap.document);
            if (lang == CharacterStyle::FarEast && m_version < kFirstVersionWithOwnFarEastFont &&
                !m_scratch.GetUseFontCombination()) {
                DeriveFarEastFont();
                continue;
            }
            const RemapAnswer answer = Ask(RecordOf(m_scratch, m_scratch, lang, true));
            if (answer.TakesNumber(m_scratch.GetTypeNum(lang)))
                m_scratch.SetTypeNum(lang, answer.record.typeNum);
            if (answer.TakesStyle(m_scratch.GetTypeStyle(lang)))
                m_scratch.SetTypeStyle(lang, answer.record.style);
        }
    }

    /// Old streams kept one font, from which the far-east one follows in its script.
    void DeriveFarEastFont() const
    {
        const CGlbLang farEast = CharacterStyle::FarEast;
        int typeNum = m_scratch.GetTypeNum(CharacterStyle::Latin);
        if (NVKChangeScriptForLangCat(CGlbLang::LangCat::FarEast, typeNum)) {
            m_scratch.SetTypeNum(farEast, typeNum);
            m_scratch.SetTypeStyle(farEast, m_scratch.GetTypeStyle(CharacterStyle::Latin));
        } else {
            m_scratch.SetTypeNum(farEast, NVKGetDefaultFarEastFontNum());
            m_scratch.SetTypeStyle(farEast, NVKGetDefaultFontStyle());
        }
    }

    /// The entry's language for its fonts; that of entry 0 when it has none.
    CGlbLang LanguageOf(const CHARINFO& entry) const
    {
        const CHARINFO& base = m_characters.GetCharInfo(CHARACTERARRAY::kBaseEntry);
        return entry.UseLangID() ? entry.GetGlbLang() : base.GetGlbLang();
    }

    void RemapEntryFonts(CHARINFO& entry) const
    {
        const CGlbLang lang = LanguageOf(entry);
        const bool ownFont = entry.UseTypeNum(lang);
        const bool ownStyle = UsesAnyFontStyle(entry, lang);
        if (ownFont && ownStyle) {
            const RemapAnswer answer = Ask(RecordOf(entry, entry, lang, true));
            if (answer.TakesNumber(entry.GetTypeNum(lang)))
                entry.SetTypeNum(lang, answer.record.typeNum);
            if (answer.TakesStyle(entry.GetTypeStyle(lang)))
                entry.SetTypeStyle(lang, answer.record.style);
        } else if (ownFont) {
            const RemapAnswer answer = Ask(RecordOf(entry, m_paraAttrs, lang, false));
            if (answer.TakesNumber(entry.GetTypeNum(lang)))
                entry.SetTypeNum(lang, answer.record.typeNum);
            if (!(answer.record.style == m_scratch.GetTypeStyle(lang))) {
                entry.SetTypeStyle(lang, answer.record.style);
                entry.SetUseTypeStyle(lang, true);
            }
        } else if (ownStyle) {
            const RemapAnswer answer = Ask(RecordOf(m_paraAttrs, entry, lang, false));
            if (answer.record.typeNum != m_scratch.GetTypeNum(lang)) {
                entry.SetTypeStyle(lang, answer.record.style);
                entry.SetTypeNum(lang, answer.record.typeNum);
                entry.SetUseTypeNum(lang, true);
            }
        }

        const bool rightToLeftFont = m_version < kFirstVersionWithSettledLanguages && KeepsRightToLeftFont(entry, lang);
        if (m_version < kFirstVersionWithSettledLanguages && !rightToLeftFont)
            ChangeScriptForLanguage(entry, lang);
        if (entry.fontCheckPending)
            ValidateEntryLanguage(entry, lang, rightToLeftFont);
    }

    /// In old streams a right-to-left font in a Latin entry wrote right-to-left text, and stays.
    bool KeepsRightToLeftFont(const CHARINFO& entry, CGlbLang lang) const
    {
        if (!entry.UseTypeNum(lang) || lang.IsRTL() || lang.IsFarEast())
            return false;
        const std::optional<CGlbLang> byFont = LanguageOfFont(entry.GetTypeNum(lang));
        return byFont && byFont->IsRTL();
    }

    void ChangeScriptForLanguage(CHARINFO& entry, CGlbLang lang) const
    {
        const int font = entry.UseTypeNum(lang) ? entry.GetTypeNum(lang) : m_scratch.GetTypeNum(lang);
        int changed = font;
        if (NVKChangeScriptForLangCat(lang.GetLangCat(), changed) && changed != font) {
            entry.SetTypeNum(lang, changed);
            entry.SetUseTypeNum(lang, true);
        }
    }

    /// An entry that the reader could not give a sure language takes that of its font.
    void ValidateEntryLanguage(CHARINFO& entry, CGlbLang lang, bool rightToLeftFont) const
    {
        const bool fromOwnFont = entry.UseTypeNum(lang) && NVKGetCodePage(entry.GetTypeNum(lang)).has_value();
        const std::optional<CGlbLang> byFont =
            LanguageOfFont(fromOwnFont ? entry.GetTypeNum(lang) : m_scratch.GetTypeNum(lang));
        if (byFont && fromOwnFont && !rightToLeftFont && !SameCategory(*byFont, lang))
            entry.SetUseTypeNum(lang, false);
        if (byFont) {
            const CGlbLang base = m_characters.GetCharInfo(CHARACTERARRAY::kBaseEntry).GetGlbLang();
            if (*byFont != base && byFont->GetCodePage() != lang.GetCodePage()) {
                entry.SetGlbLang(*byFont);
                entry.SetUseLangID(true);
            } else if (*byFont == base) {
                entry.SetUseLangID(false);
            }
        }
        entry.fontCheckPending = false;
    }

    /// The language of entry 0 of a stream that stored none, or one that its font contradicts.
    void SettleBaseEntry() const
    {
        CHARINFO& base = m_characters.GetCharInfo(CHARACTERARRAY::kBaseEntry);
        if (!base.UseLangID()) {
            base.SetGlbLang(CharacterStyle::Latin);
            base.SetUseLangID(true);
        }
        const CGlbLang lang = base.GetGlbLang();
        const int font = m_scratch.GetTypeNum(lang);
        const std::optional<CGlbLang> byFont = LanguageOfFont(font);
        if (!byFont)
            return;
        if (byFont->IsRTL() && !SameCategory(*byFont, lang)) {
            auto entry = std::make_unique<CHARINFO>();
            entry->SetGlbLang(*byFont);
            entry->SetUseLangID(true);
            entry->SetTypeNum(*byFont, font);
            entry->SetUseTypeNum(*byFont, true);
            m_characters.AppendLoadedCharInfo(std::move(entry));
            m_characters.SetRTLEnabled(true);
        } else if (*byFont != lang && SameCategory(*byFont, lang)) {
            base.SetGlbLang(*byFont);
        }
    }

    void SettleBaseLanguage() const
    {
        CHARINFO& base = m_characters.GetCharInfo(CHARACTERARRAY::kBaseEntry);
        if (m_version < kFirstVersionWithSettledLanguages && !(base.UseLangID() && base.GetGlbLang().IsFarEast())) {
            SettleBaseEntry();
        } else if (m_version < kFirstVersionWithSettledLanguages && base.UseLangID()) {
            const CGlbLang lang = base.GetGlbLang();
            const std::optional<CGlbLang> byFont = LanguageOfFont(m_scratch.GetTypeNum(lang));
            if (byFont && SameCategory(*byFont, lang) && byFont->GetCodePage() != lang.GetCodePage())
                base.SetGlbLang(*byFont);
        }
        if (!base.UseLangID()) {
            base.SetGlbLang(CGlbLang().SetFromCodePage(GetACP()));
            base.SetUseLangID(true);
        }
    }

private:
    CHARACTERARRAY& m_characters;
    void* m_context;
    FontRemapCallback m_remapFont;
    const TXT_Attributes& m_paraAttrs;
    TXT_Attributes& m_scratch;
    TextRemapContext& m_remap;
    int m_version;
};

/// Hands the loaded handle to the callback. The answer, and the handle to take when it is nonzero; a number that the
/// host left as it was names no handle.
template <typename Handle>
std::pair<int, std::shared_ptr<Handle>> Bind(HandleRemapCallback callback, LoadedHandle<Handle>& slot, void* context)
{
    void* const original = slot.object ? static_cast<void*>(slot.object.get())
                                        : reinterpret_cast<void*>(static_cast<uintptr_t>(slot.identity));
    void* handle = original;
    const int answer = callback(&handle, context);
    std::shared_ptr<Handle> bound;
    if (answer && handle && handle != original)
        bound.reset(static_cast<Handle*>(handle));
    else if (answer && handle == original)
        bound = slot.object;
    slot = {};
    return {answer, std::move(bound)};
}

/// A uniform fill without a colour paints black.
std::shared_ptr<WFillHandle> WithValidColour(std::shared_ptr<WFillHandle> fill)
{
    if (!fill || fill->GetPLMType() != PlmFillType::Uniform || !fill->GetPLMFill()->color.IsInvalid())
        return fill;
    auto black = std::make_shared<WFillHandle>(*fill);
    black->SetUniformColorspec(CLR_COLORSPEC::MakeRGB(0, 0, 0));
    return black;
}

int BindLoadedHandles(CHARINFO& entry, HandleRemapCallback remapFill, HandleRemapCallback remapOutline, void* context,
                      const BvnFOM::FOMStyleSheet* sheet)
{
    int answer = 1;
    bool fillRefused = false;
    if (remapFill && !entry.loadedFill.IsEmpty()) {
        auto [result, fill] = Bind(remapFill, entry.loadedFill, context);
        answer = result;
        fillRefused = result == 0;
        if (result && fill)
            entry.SetCharFill(WithValidColour(std::move(fill)), sheet);
    }
    entry.loadedFill = {};
    if (remapOutline && !fillRefused && !entry.loadedOutline.IsEmpty()) {
        auto [result, outline] = Bind(remapOutline, entry.loadedOutline, context);
        answer = result;
        if (result && outline)
            entry.SetCharOutline(std::move(outline));
    }
    entry.loadedOutline = {};
    if (remapFill && !entry.loadedBackFill.IsEmpty()) {
        auto [result, backFill] = Bind(remapFill, entry.loadedBackFill, context);
        answer = result;
        if (result && backFill)
            entry.SetCharBackFill(std::move(backFill), sheet);
    }
    entry.loadedBackFill = {};
    return answer;
}

/// Leaves the array reading its paragraph's own attributes again, however the remap ends.
class AttributesOverride
{
public:
    AttributesOverride(CHARACTERARRAY& characters, const TXT_Attributes& attributes) : m_characters(characters)
    {
        m_characters.SetParagraphAttributesOverride(&attributes);
    }
    AttributesOverride(const AttributesOverride&) = delete;
    AttributesOverride& operator=(const AttributesOverride&) = delete;
    ~AttributesOverride() { m_characters.SetParagraphAttributesOverride(nullptr); }

private:
    CHARACTERARRAY& m_characters;
};

/// A font in the script of the language, when the stored one is of another category.
std::optional<int> FontInScriptOf(const TXT_Attributes& fonts, CGlbLang language)
{
    const int font = fonts.GetTypeNum(language);
    const std::optional<CGlbLang> byFont = LanguageOfFont(font);
    if (!byFont || SameCategory(*byFont, language))
        return std::nullopt;
    int changed = font;
    if (!NVKChangeScriptForLangCat(language.GetLangCat(), changed) || changed == font)
        return std::nullopt;
    return changed;
}

bool InsertPendingCharacters(CHARACTERARRAY& characters, const TXT_Attributes& fonts, int streamVersion)
{
    if (streamVersion >= kFirstVersionWithoutLoadBuffer || characters.PendingCharacters().empty())
        return true;
    std::vector<CHARACTERARRAY::PendingCharacter> pending = std::exchange(characters.PendingCharacters(), {});
    characters.ClearRunEnds();
    characters.GetParagraph().SetShaped(false);

    for (CHARACTERARRAY::PendingCharacter& waiting : pending) {
        if (characters.GetCount() >= CHARACTERARRAY::kMaxCharacters)
            return false;
        std::unique_ptr<CHARACTER> character = std::move(waiting.character);
        character->SetContainer(&characters);
        if (character->GetStyleIndex() >= characters.GetCharInfoCount())
            character->SetStyleIndex(CHARACTERARRAY::kBaseEntry);
        const CGlbLang language = characters.GetEntryLanguage(character->GetStyleIndex());
        if (streamVersion < kFirstVersionWithSettledLanguages && language.IsRTL())
            character->SetRTL(true);

        std::optional<int> scriptFont;
        if (streamVersion < kFirstVersionWithSettledLanguages &&
            character->GetStyleIndex() == CHARACTERARRAY::kBaseEntry)
            scriptFont = FontInScriptOf(fonts, language);
        CGlbChar code;
        code.ImportLegacyWCHAR_FileIO(waiting.rawCode,
                                      scriptFont ? NVKGetCodePage(*scriptFont).value_or(0)
                                                 : character->GetCodePage(LookMode::Stored));
        character->SetGlbChar(code);
        const int32_t index = characters.GetCount();
        characters.PlaceCharacter(index, *character);
        if (scriptFont) {
            TXT_Attributes font;
            font.SetTypeNum(language, *scriptFont);
            font.SetUseTypeNum(language, true);
            characters.ApplyAttributes(index, font, fonts);
        }
    }
    return true;
}

/// Symbol fonts show the characters of their code page, whatever a stream took them to be.
void ReadSymbolCharactersAgain(CHARACTERARRAY& characters)
{
    StoredCodePages<&CHARACTER::GetUnvalidatedCodePage> codePages(characters);
    for (CHARACTER& character : characters) {
        const CGlbChar code = character.GetGlbChar();
        if (code.IsGlyphIndex() || code.Code() > GLBCHAR_LastANSI.Code())
            continue;
        if (codePages.Of(character) != kSymbolCodePage)
            continue;
        CGlbChar symbol;
        symbol.InputFromFileIO(std::string(1, static_cast<char>(static_cast<uint8_t>(code.Code()))), kSymbolCodePage);
        character.SetGlbChar(symbol);
    }
}

} // namespace

int CHARACTERARRAY::RemapAfterRead(void* context, const IBavinCmn_Doc* document, FontRemapCallback remapFont,
                                   HandleRemapCallback remapFill, HandleRemapCallback remapOutline,
                                   const TXT_Attributes& paraAttrs, TXT_Attributes& scratch, void* remapContext,
                                   int streamVersion)
{
    TextRemapContext ownContext{.document = document, .remapFont = remapFont};
    TextRemapContext& remap = remapContext ? *static_cast<TextRemapContext*>(remapContext) : ownContext;

    scratch.CopyFrom(paraAttrs, nullptr);
    const AttributesOverride override(*this, scratch);
    const CharacterRemap fonts(*this, context, remapFont, paraAttrs, scratch, remap, streamVersion);
    if (remapFont) {
        fonts.RemapScratchFonts();
        fonts.SettleBaseLanguage();
    }
    if (GetCharInfo(kBaseEntry).GetGlbLang().IsRTL())
        SetRTLEnabled(true);

    bool bound = true;
    for (int32_t index = kBaseEntry + 1; index < GetCharInfoCount() && bound; ++index) {
        CHARINFO& entry = GetCharInfo(index);
        if (entry.refCount < 1)
            continue;
        if (fonts.LanguageOf(entry).IsRTL())
            SetRTLEnabled(true);
        if (remapFont)
            fonts.RemapEntryFonts(entry);
        if (remapFill || remapOutline)
            bound = BindLoadedHandles(entry, remapFill, remapOutline, context, GetParagraph().GetStyleSheet()) != 0;
    }
    if (!bound)
        return 0;

    if (remapFont) {
        if (!InsertPendingCharacters(*this, scratch, streamVersion))
            return 0;
        UpdateCharInfoFontData(GetCharInfo(kBaseEntry), scratch);
    }
    ReadSymbolCharactersAgain(*this);
    return 1;
}

