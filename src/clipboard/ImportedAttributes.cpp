// The formatting that imported text brings: paragraph and character records of the logical text stream become the
// engine's attributes, as much of them as the format options keep.

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnUtils/Singleton.h>
#include <QmkFnt/EmbeddedFonts.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/EmbeddedFonts.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/HostCallback.h>
#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/StyleAccess.h>
#include <QmkTxt/TextStreamRecords.h>

#include "chars/CharInfo.h"
#include "chars/CharacterArray.h"
#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"
#include "clipboard/ImportImp.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "language/SAmendReplace.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

using Amount = WTXTImpFormatData::TXTFormatType;

/// The host state in which it converts fills and hands out its graphics callbacks.
constexpr int kFullHostState = TXT_PortCallbacksRequest::kPortCallbacksState;

/// A hot link that is only this, or a number, names a link the host already has.
constexpr std::u16string_view kNoLink = u"0";
constexpr char16_t kLastAscii = 0x7F;

bool IsLinkNumber(std::u16string_view link)
{
    if (link.empty() || link == kNoLink)
        return true;
    // Only ASCII can be a number; narrowing anything else could make one out of other characters.
    if (std::any_of(link.begin(), link.end(), [](char16_t unit) { return unit > kLastAscii; }))
        return false;
    int64_t value = 0;
    const std::string narrow(link.begin(), link.end());
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return error == std::errc() && end == narrow.data() + narrow.size() && value != 0;
}

/// Every attribute counts, and no picture or field comes with a paragraph.
void PrepareParagraphAttributes(TXT_Attributes& out, bool vertical)
{
    out.EnableAllParaAttrs(true, false);
    out.EnableAllCharAttrs(true);
    out.SetGraphic(nullptr);
    out.SetUseEmbeddedGraphic(false);
    out.SetFieldData(nullptr);
    out.SetUseFieldData(false);
    out.SetFEVerticalText(vertical);
}

/// One list level of a paragraph record: its bullet's font, character, place and look, and how it numbers.
void TakeLevelRecord(TextImp& text, TXT_Attributes& out, int level, const PLM_TXT_LevelInfo& record, bool hanging,
                     void* portContext)
{
    out.SetBulletTypeNum(level, record.font.latin.typeNum);
    out.SetBulletTypeSize(level, record.font.latin.typeSize);
    out.SetBulletTypeStyle(level, record.font.latin.typeStyle);
    out.SetBulletChar(level, record.bulletChar);
    out.SetBulletVShift(level, record.vShift);
    out.SetBulletHShift(level, record.hShift);
    out.SetBulletAngle(level, record.angle);
    out.SetBulletFirstCharIndent(level, record.firstCharIndent);
    out.SetBulletFirstCharIndentIncludesBullet(level, record.firstCharIndentIncludesBullet);
    out.SetBulletInheritFont(level, record.bulletInheritsFont);
    out.SetNumberInheritFont(level, record.numberInheritsFont);
    out.SetBulletFormat(level, record.format);
    out.SetBulletLevelListStyle(level, static_cast<TXT_LevelListType>(record.listType));
    if (record.fill && record.outline) {
        out.SetBulletFill(level, text.ImportFillResource(record.fill, portContext));
        out.SetBulletOutline(level, std::make_shared<WOutlineHandle>(*record.outline));
    }
    out.SetBulletHanging(level, hanging);
}

/// Everything that a paragraph record says about paragraphs and the look of its text.
void TakeParagraphRecord(TextImp& text, TXT_Attributes& out, const PLM_TXT_Attributes& in, void* portContext)
{
    if (in.fill)
        out.SetCharFill(text.ImportFillResource(in.fill, portContext), nullptr);
    if (in.outline)
        out.SetCharOutline(std::make_shared<WOutlineHandle>(*in.outline));
    if (in.backgroundFill)
        out.SetCharBackFill(text.ImportFillResource(in.backgroundFill, portContext), nullptr);
    out.SetFontInfo(in.font);
    out.SetCharVShift(in.vShift);
    out.SetCharHShift(in.hShift);
    out.SetCharAngle(in.angle);
    out.SetJustify(static_cast<TXT_Justify>(in.justify));
    out.SetSpacing(in.spacing);
    out.SetUnderlines(in.underlines);
    // A record may claim any number of stops; only those that a paragraph can hold count.
    TXT_Tabs tabs = in.tabs;
    tabs.count = static_cast<int16_t>(tabs.Used().size());
    out.SetTabs(tabs);
    out.SetLevelOn(in.levelOn != 0);
    out.SetLevelIndent(in.level);
    out.SetIndents(in.indents);
    const bool hanging = in.indents.firstLineIndent == in.indents.restOfLinesIndent;
    for (int level = 0; level < PLM_TXT_Attributes::kLevels; ++level)
        TakeLevelRecord(text, out, level, in.levels[static_cast<size_t>(level)], hanging, portContext);
    out.SetHyphenate(in.hyphenate);
    out.SetDropCap(in.dropCap);
    std::vector<opentype_feature_record> features;
    for (const PLM_TXT_FeatureSetting& feature : in.features)
        features.push_back({feature.tag, static_cast<int32_t>(feature.value)});
    if (!features.empty())
        out.SetOpenTypeFeatureRecords(features);
}

/// A size or a weight that the record leaves out comes from the destination, or from the engine's defaults when the
/// source's look is kept; without one there either, it goes out of use. So does a font that no face answers to, which
/// would leave the paragraph impossible to lay out.
void FillMissingFontValues(TXT_Attributes& out, const TXT_Attributes& base, int amount, bool artistic)
{
    TXT_Attributes defaults;
    if (amount == Amount::KeepSource)
        defaults.SetToDefaults(artistic);
    const TXT_Attributes& source = amount == Amount::KeepSource ? defaults : base;
    for (const CGlbLang category : CharacterStyle::Languages) {
        if (!NVKGetFace(out.GetTypeNum(category)))
            out.SetTypeNum(category, source.GetTypeNum(category));
        if (out.GetTypeSize(category) == 0)
            out.SetTypeSize(category, source.GetTypeSize(category));
        out.SetUseTypeSize(category, out.GetTypeSize(category) != 0);
        if (out.GetWeight(category) == 0)
            out.SetWeight(category, source.GetWeight(category));
        out.SetUseWeight(category, out.GetWeight(category) != 0);
    }
}

/// Asks the host to register a link address; its number becomes the characters' hot link.
void RegisterHyperlink(const TextImp& text, CharacterProperties& out, const char16_t* link)
{
    TXT_HyperlinkRequest request{.document = text.GetDocument(), .url = link};
    if (text.GetThreadInfo().AskHost(TXT_HostRequest::RegisterHyperlink, &request) == 0)
        return;
    const std::string digits = std::to_string(request.link);
    const std::u16string number(digits.begin(), digits.end());
    out.SetHotLink(number.c_str());
}

/// The fill, outline and back fill of a style entry, each where the record has one.
void TakeEntryPaint(TextImp& text, CHARINFO& out, const PLM_TXT_CharInfo& in, void* portContext)
{
    using namespace PlmCharInfoUse;
    if ((in.use & kFill) && in.fill) {
        out.SetCharFill(text.ImportFillResource(in.fill, portContext), nullptr);
        out.SetUseCharFill(true);
    }
    if ((in.use & kOutline) && in.outline) {
        out.SetCharOutline(std::make_shared<WOutlineHandle>(*in.outline));
        out.SetUseCharOutline(true);
    }
    if ((in.use & kBackFill) && in.backFill) {
        out.SetCharBackFill(text.ImportFillResource(in.backFill, portContext), nullptr);
        out.SetUseCharBackFill(true);
    }
}

/// The font itself survives only where the source's look is kept whole; its style and size always do.
void TakeEntryFont(CHARINFO& out, const PLM_TXT_CharInfo& in, CGlbLang language, bool takeFont)
{
    using namespace PlmCharInfoUse;
    if (takeFont && (in.use & kTypeNum)) {
        out.SetTypeNum(language, in.typeNum);
        out.SetUseTypeNum(language, true);
    }
    if (in.use & kTypeStyle) {
        out.SetTypeStyle(language, in.typeStyle);
        out.SetUseTypeStyle(language, true);
    }
    if (in.use & kTypeSize) {
        out.SetTypeSize(language, in.typeSize);
        out.SetUseTypeSize(language, true);
    }
}

void TakeEntryPlacing(CHARINFO& out, const PLM_TXT_CharInfo& in)
{
    using namespace PlmCharInfoUse;
    out.SetCharAngle(in.angle);
    out.SetUseCharAngle((in.use & kAngle) != 0);
    out.SetCharHShift(in.hShift);
    out.SetUseCharHShift((in.use & kHShift) != 0);
    out.SetCharVShift(in.vShift);
    out.SetUseCharVShift((in.use & kVShift) != 0);
}

/// The anchor, and the hot link, which the host registers where it is an address.
void TakeEntryLinks(const TextImp& text, CHARINFO& out, const PLM_TXT_CharInfo& in, int amount)
{
    using namespace PlmCharInfoUse;
    if ((in.use & kAnchor) && in.anchor) {
        out.SetAnchor(in.anchor);
        out.SetUseAnchor(true);
    }
    if (!(in.use & kHotLink) || !in.hotLink)
        return;
    out.SetHotLink(in.hotLink);
    out.SetUseHotLink(true);
    const bool registers = amount != Amount::UseDestination ||
                           BvnUtils::Singleton<WSAmendReplaceData>::GetInstance().GetAutomaticalyHyperlinkSetting();
    if (registers && !IsLinkNumber(in.hotLink))
        RegisterHyperlink(text, out, in.hotLink);
}

void TakeEntryGraphic(CHARINFO& out, const PLM_TXT_CharInfo& in, TEXTINFO& info)
{
    if (!(in.use & PlmCharInfoUse::kGraphic) || !in.graphic)
        return;
    try {
        const EmbeddedGraphic graphic = LoadMetafileGraphic(in.graphic, info);
        if (graphic) {
            out.SetGraphic(&graphic);
            out.SetUseEmbeddedGraphic(true);
        }
    } catch (const EG_Data_Exception&) {
        // Unreadable picture data is left out; the character still comes.
    }
}

/// The field's type, its name as far as a stream can hold it, and its value.
void TakeEntryField(CHARINFO& out, const PLM_TXT_CharInfo& in)
{
    if (!(in.use & PlmCharInfoUse::kField))
        return;
    const GlbString name = CGlbChar::WStrToGlbStr(in.fieldName ? in.fieldName : u"");
    const GlbStringView storable = FieldData::StorableName(name);
    GlbString terminated(storable.begin(), storable.end());
    terminated.push_back(CGlbChar());
    FieldData field(static_cast<FieldTypes>(in.fieldType), terminated.data());
    if (in.fieldValue) {
        GlbString value = CGlbChar::WStrToGlbStr(in.fieldValue);
        value.push_back(CGlbChar());
        field.SetValue(value.data());
    }
    if (field.IsValid()) {
        out.SetFieldData(&field);
        out.SetUseFieldData(true);
    }
}

} // namespace

void TextImp::GetPLMCallbackFunctions(PLM_CALLBACK_DATA* callbacks) const
{
    if (!callbacks || m_info->AskHost(TXT_HostRequest::GetState, nullptr) != kFullHostState)
        return;
    TXT_PortCallbacksRequest request{.document = GetDocument(), .callbacks = callbacks};
    m_info->AskHost(TXT_HostRequest::GetPortCallbacks, &request);
}

std::shared_ptr<WFillHandle> TextImp::ImportFillResource(const PLM_FILL* fill, void* portContext)
{
    if (m_info->AskHost(TXT_HostRequest::GetState, nullptr) != kFullHostState)
        return fill ? std::make_shared<WFillHandle>(*fill) : std::make_shared<WFillHandle>();
    if (!fill)
        return std::make_shared<WFillHandle>();
    switch (fill->type) {
    case PlmFillType::VectorPattern:
    case PlmFillType::Texture:
    case PlmFillType::PostScript: {
        // These the host alone can rebuild.
        TXT_ConvertFillRequest request{.document = GetDocument(), .fill = fill, .portContext = portContext};
        m_info->AskHost(TXT_HostRequest::ConvertFill, &request);
        return request.answer;
    }
    default:
        return std::make_shared<WFillHandle>(*fill);
    }
}

int TextImp::ConvertPLMAttributesToTXTAttributes(TXT_Attributes* out, const PLM_TXT_Attributes* in, void* portContext,
                                                 WTXTImpFormatData& options, const TXT_Attributes& base)
{
    if (!out || !in)
        return 1;
    PrepareParagraphAttributes(*out, in->verticalText != 0);

    const int amount = options.formatType;
    switch (amount) {
    case Amount::KeepSource:
    case Amount::KeepSourceWithDestinationFonts:
        TakeParagraphRecord(*this, *out, *in, portContext);
        out->SetRTL(in->rightToLeft != 0);
        out->SetGlbLang(!in->language.IsNULL() ? in->language : base.GetGlbLang());
        if (out->GetLevelOn()) {
            out->SetFirstLineIndent(out->GetLeftMargin());
            out->SetLeftMargin(0);
        }
        if (amount == Amount::KeepSourceWithDestinationFonts)
            OverWriteTxtFontInfos(*out, base);
        break;
    case Amount::UseDestination: {
        // The destination's look, but the source's direction and language.
        out->CopyFrom(base, nullptr);
        PrepareParagraphAttributes(*out, in->verticalText != 0);
        out->SetRTL(in->rightToLeft != 0);
        out->SetGlbLang(!in->language.IsNULL() ? in->language : base.GetGlbLang());
        OverWriteTxtFontInfos(*out, base);
        break;
    }
    default:
        break;
    }
    FillMissingFontValues(*out, base, amount, IsArtisticText());
    return 1;
}

int TextImp::ConvertPLMCharInfoToCharInfo(CHARINFO* out, const PLM_TXT_CharInfo* in, void* portContext,
                                          WTXTImpFormatData& options, const TXT_Attributes& base)
{
    if (!out || !in)
        return 1;
    const int amount = options.formatType;
    const CGlbLang language =
        (in->use & PlmCharInfoUse::kLanguage) && !in->language.IsNULL() ? in->language : base.GetGlbLang();
    out->Clear();
    // The entry starts under the style applied where the text goes in.
    if (Styles::Style* parent = base.GetAppliedCharacterStyle())
        out->GetCharacterStyle().SetParent(parent);
    out->SetGlbLang(language);
    out->SetUseLangID((in->use & PlmCharInfoUse::kLanguage) != 0);

    TakeEntryPaint(*this, *out, *in, portContext);
    TakeEntryFont(*out, *in, language, amount == Amount::KeepSource);
    TakeEntryPlacing(*out, *in);
    TakeEntryLinks(*this, *out, *in, amount);
    TakeEntryGraphic(*out, *in, *m_info);
    TakeEntryField(*out, *in);
    if ((in->use & PlmCharInfoUse::kOpenType) && !in->features.empty())
        out->SetOpenTypeFeatureRecords(in->features);
    if (!in->axes.empty()) {
        out->SetVariableAxesProperty(language, NVKAxesVector2Map(in->axes));
        out->SetUseVariableAxesProperties(language, true);
    }
    return 1;
}

namespace {

/// Ties each font of the style that the document embeds to the document. True when it tied any.
bool TieToEmbeddedFonts(Styles::Style& style, const IBavinCmn_Doc* document)
{
    using QmkTxt::GetValue;
    using QmkTxt::SetValue;
    bool tied = false;
    for (Styles::Style* font : ExtractFontStylesFrom(style, false, true)) {
        const BvnPlatform::BvnStringT name = GetValue(*font, Font_TypeName);
        const int32_t charset = GetValue(*font, Font_Charset);
        const uint32_t weight = GetValue(*font, Font_Weight);
        const bool italic = GetValue(*font, Font_Italic);
        const EmbeddedFontDescriptor descriptor{.faceName = name,
                                                .weight = italic ? weight << 1 : weight,
                                                .charSet = static_cast<uint8_t>(charset),
                                                .technology = GetValue(*font, Font_Technology),
                                                .version = GetValue(*font, Font_Version)};
        if (!NVKRetrieveEmbeddedFontHandle(document, descriptor))
            continue;
        // The face is looked up again, now in the document first.
        SetValue(*font, Font_SubstitutionDoc, document);
        SetValue(*font, Font_TypeName, name);
        SetValue(*font, Font_Charset, charset);
        SetValue(*font, Font_Weight, weight);
        SetValue(*font, Font_Italic, italic);
        tied = true;
    }
    return tied;
}

} // namespace

bool ImportImp::AssignParagraphEmbeddedFontsDoc(PARAGRAPH& paragraph)
{
    const IBavinCmn_Doc* document = m_text.GetDocument();
    if (!document)
        return false;
    bool tied = false;
    if (TieToEmbeddedFonts(paragraph.GetStyleset(), document)) {
        paragraph.GetAttributes().UpdateSubstyleCache();
        tied = true;
    }
    CHARACTERARRAY& chars = paragraph.Characters();
    for (int32_t entry = 0; entry < chars.GetCharInfoCount(); ++entry) {
        CHARINFO& info = chars.GetCharInfo(entry);
        if (info.IsFree() || !TieToEmbeddedFonts(info.MutableStyleset(), document))
            continue;
        info.UpdateSubstyleCache();
        tied = true;
    }
    return tied;
}
