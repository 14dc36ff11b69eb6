#include <QmkFnt/FontManager.h>
#include <QmkFnt/OpenType.h>
#include <QmkTxt/EditingUnits.h>
#include <QmkTxt/PropertyKeys.h>

#include "clipboard/ImportImp.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "language/TypeAssistMode.h"

#include <string_view>

namespace {

/// The language the glyph is inserted in: that of its substitution, or the one its text is written in, or else the
/// attributes' own.
CGlbLang GlyphLanguage(const BvnPlatform::BvnStringT& text, int32_t openTypeLanguage, const TXT_Attributes& look)
{
    CGlbLang language;
    language.SetFromOpenTypeLang(static_cast<uint32_t>(openTypeLanguage));
    if (!language.IsNULL())
        return language;
    if (!text.empty())
        if (const std::optional<CGlbLang> found = NVKGetLanguageForString(text))
            return *found;
    return look.GetGlbLang();
}

OPENTYPE_TAG TagOf(Styles::PropertyKey feature)
{
    return MakeOpenTypeTag(feature.GetText());
}

/// The features of the look become those of the glyph: substitutions that are not on by default are switched off,
/// those that are on by default take their default, and the glyph's own come last.
void TakeGlyphFeatures(TXT_Attributes& look, const BavinOpenType::SSubstitutionParms& parms)
{
    const GAPIOpenTypeFeatures& catalogue = GAPIOpenTypeFeatures::Instance();
    for (const Styles::PropertyKey feature : look.GetUsedOpenTypeFeatures()) {
        const OPENTYPE_FEATURE_RECORD_EX* record = catalogue.GetOpenTypeFeature(TagOf(feature));
        if (record && !record->isOnByDefault && record->substitutesGlyphs)
            look.SetOpenTypeFeature(feature, 0, false);
    }
    for (const auto& [tag, record] : catalogue.GetSupportedOpenTypeFeatures())
        if (record.isOnByDefault)
            look.SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(tag), record.defaultValue, true);
    for (const BavinOpenType::SFeature& feature : parms.features)
        look.SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(feature.tag), static_cast<int32_t>(feature.value),
                                true);
}

/// The glyph's font, style and axes in the language's category.
void TakeGlyphFont(TXT_Attributes& look, CGlbLang language, int font, const FONTSTYLE& style,
                   const VariableAxisMap& axes)
{
    if (look.GetTypeNum(language) != font) {
        look.SetTypeNum(language, font);
        look.SetUseTypeNum(language, true);
    }
    if (style.weight == 0) {
        look.ClearWeight(language);
    } else {
        look.SetItalicizedWeight(language, style.weight);
        look.SetUseItalicAndWeight(language, true);
    }
    look.SetEffect(language, EFFECT{});
    look.SetUseEffect(language, true);
    look.SetScript(language, SCRIPT{});
    look.SetUseScript(language, true);
    look.SetVariableAxesProperty(language, axes);
    look.SetUseVariableAxesProperties(language, true);
}

/// Types the record's characters with the look, or its glyph where it names no characters; answers 1 when every one
/// went in.
int InsertGlyphRecord(TextImp& target, std::u16string_view text, std::u16string_view glyphString,
                      const TXT_Attributes& look, CGlbLang language)
{
    int result = 1;
    const auto insert = [&](CGlbChar ch, bool languageSwitch) {
        const InsertCharOptions options{
            .attributes = &look, .language = language, .languageSwitch = languageSwitch, .formatNow = false};
        const TXT_RESULT inserted = target.InsertChar(InsertCharType::Plain, ch, nullptr, options);
        if (inserted == TXT_RESULT::Failed || inserted == TXT_RESULT::NothingDone)
            result = 0;
    };
    if (text.empty()) {
        insert(CGlbChar::FromGlyphIndex(glyphString.front()), true);
        return result;
    }
    // Characters beyond U+FFFF go in whole, never as two halves.
    for (std::u16string_view rest = text; !rest.empty();) {
        CGlbChar ch;
        const size_t used = ch.SetFromUnicode(rest);
        if (used == 0)
            break;
        insert(ch, false);
        rest.remove_prefix(used);
    }
    return result;
}

} // namespace

int ImportImp::ImportGlyph(const BvnPlatform::BvnStringT& text, const BvnPlatform::BvnStringT& glyphString, int font,
                           const FONTSTYLE& style, const BavinOpenType::SSubstitutionParms& parms,
                           const VariableAxisMap& axes)
{
    // A record that names neither characters nor a glyph has nothing to insert.
    if (text.empty() && glyphString.empty())
        return 0;
    TextImp& target = m_text;
    target.GetStreamInfo().MarkChanged();
    const bool typeAssistWasOn = target.EnableTypeAssist(false);
    const bool startedEdit = target.GetEditMode() == EditMode::None;
    if (startedEdit) {
        target.BeginEdit(EditMode::TextTool, nullptr, false);
        target.MoveCaret(nullptr, MOVEMENTTYPE::TextEnd);
    }

    TXT_Attributes look;
    target.GetTextAttributes(look, false);
    const CGlbLang language = GlyphLanguage(text, parms.language, look);
    TakeGlyphFont(look, language, font, style, axes);
    TakeGlyphFeatures(look, parms);

    const int result = InsertGlyphRecord(target, text, glyphString, look, language);
    if (startedEdit)
        target.EndEdit(nullptr, nullptr, false);
    target.EnableTypeAssist(typeAssistWasOn);
    target.DoTypeAssist(1, TypeAssistMode::UpToPosition);
    return result;
}
