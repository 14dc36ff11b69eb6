#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleDefaults.h>
#include <QmkTxt/StyleList.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "persist/FontList.h"
#include "persist/Remapping.h"
#include "persist/StreamVersion.h"

#include <memory>
#include <string_view>

namespace {

constexpr int kFirstVersionWithStyleText = streamversion::kFirstWithStyleText;

std::unique_ptr<WStyle> NewLegacyStyle(bool artistic)
{
    if (artistic)
        return std::make_unique<WArtisticTextStyle>();
    return std::make_unique<WParagraphTextStyle>();
}

void TakeLegacyStyleAttributes(PARAGRAPH& paragraph)
{
    const WStyle* style = paragraph.GetLegacyStyle();
    if (const TXT_Attributes* attributes = style ? style->GetTextAttributes() : nullptr)
        paragraph.GetAttributes().CopyFrom(*attributes, nullptr);
}

/// Binds the style id that the record stored to a style of the list, or else gives the paragraph the document's default.
void ResolveStoredStyle(PARAGRAPH& paragraph, WStyleList* styles, int version)
{
    const std::optional<uint32_t> id = paragraph.GetStoredStyleId();
    if (!id)
        return;
    paragraph.SetStoredStyleId(std::nullopt);

    TextImp& text = paragraph._GetText();
    std::unique_ptr<WStyle> handle = NewLegacyStyle(text.IsArtisticText());
    if (styles && styles->RemapStyle(*id, handle.get())) {
        // The paragraph takes its use of the style here, so the end of the load must not give the handle another.
        styles->ForgetLoadedHandle(handle.get());
        paragraph.ExchangeLegacyStyle(std::move(handle));
        if (version < kFirstVersionWithStyleText)
            TakeLegacyStyleAttributes(paragraph);
        return;
    }
    paragraph.ExchangeLegacyStyle(nullptr);
    if (const Styles::Style* fallback = GetDefaultTextStyle(text.GetStyleSheet(), text.IsArtisticText()))
        paragraph.GetAttributes().SetFromStyleset(fallback, text.GetStyleSheet());
    paragraph.RebuildLegacyStyle();
}

/// The paragraph's fonts take those that the characters' remapping found, in each language category.
void TakeRemappedFonts(TXT_Attributes& attributes, const TXT_Attributes& remapped, int version)
{
    for (const CGlbLang category : CharacterStyle::Languages) {
        const bool named = !remapped.GetFontName(category).empty();
        // A named font of a newer stream is left alone where the mapping kept it.
        const bool keepsNamed = version >= kFirstVersionWithStyleText && named;
        if (!keepsNamed || attributes.GetTypeNum(category) != remapped.GetTypeNum(category))
            attributes.SetTypeNum(category, remapped.GetTypeNum(category));
        if (!keepsNamed || !(attributes.GetTypeStyle(category) == remapped.GetTypeStyle(category)))
            attributes.SetTypeStyle(category, remapped.GetTypeStyle(category));
    }
}

bool RemapParagraph(PARAGRAPH& paragraph, void* context, FontRemapCallback remapFont, HandleRemapCallback remapFill,
                    HandleRemapCallback remapOutline, bool remapLegacyStyles, TextRemapContext& remap, int version)
{
    if (remapLegacyStyles)
        ResolveStoredStyle(paragraph, paragraph.GetTextInfo().styleList, version);

    TXT_Attributes& attributes = paragraph.GetAttributes();
    if (remapFont || remapFill || remapOutline) {
        const bool charactersWaited = !paragraph.Characters().PendingCharacters().empty();
        TXT_Attributes remapped;
        if (!paragraph.Characters().RemapAfterRead(context, remap.document, remapFont, remapFill, remapOutline,
                                                   attributes, remapped, &remap, version))
            return false;
        TakeRemappedFonts(attributes, remapped, version);
        // A drop cap that arrives with the waiting characters carries its size and shifts, as old streams keep it.
        if (charactersWaited)
            paragraph.RestoreStoredDropCap();
    }

    if (attributes.UseDirection() && attributes.GetRTL())
        paragraph.Characters().SetRTLEnabled(true);
    paragraph.CollectIgnoredWords();
    return true;
}

/// The handle that the host's callback leaves, or null when it answered 0. A replacement was made with `new`.
template <typename Handle>
std::shared_ptr<Handle> Rebound(HandleRemapCallback callback, const std::shared_ptr<Handle>& handle, void* context)
{
    void* const original = handle.get();
    void* given = original;
    if (!callback(&given, context))
        return nullptr;
    if (given != original)
        return std::shared_ptr<Handle>(static_cast<Handle*>(given));
    return handle;
}

/// Frames of older records kept their fill and outline as handles, which the host may replace.
void RemapFramePaints(TextImp& text, void* context, HandleRemapCallback remapFill, HandleRemapCallback remapOutline)
{
    const std::vector<LoadedFramePaint>& paints = text.LoadedFramePaints();
    for (size_t index = 0; index < paints.size() && index < static_cast<size_t>(text.NumFrames()); ++index) {
        WFrame& frame = text._Frame(static_cast<int32_t>(index));
        const LoadedFramePaint& paint = paints[index];
        if (remapFill && paint.fill) {
            if (std::shared_ptr<WFillHandle> fill = Rebound(remapFill, paint.fill, context))
                frame.SetFrameFill(std::move(fill));
        }
        if (remapOutline && paint.outline) {
            if (std::shared_ptr<WOutlineHandle> outline = Rebound(remapOutline, paint.outline, context))
                frame.SetFrameOutline(std::move(outline));
        }
    }
}

/// Names in font lists are cut to this length.
constexpr size_t kStoredFaceNameLength = 31;

bool SameFaceName(std::u16string_view a, std::u16string_view b)
{
    return a.substr(0, kStoredFaceNameLength) == b.substr(0, kStoredFaceNameLength);
}

const FontMappingEntry* FindMapping(const FontMappingTable& table, const FONTREMAPDATA& font, bool sameStyle)
{
    // Numbers name faces only in the process that gave them; a font that names its face is found by that name.
    const auto sameFont = [&](const FontMappingEntry& entry) {
        if (font.faceName.empty())
            return entry.oldTypeNum == font.typeNum;
        return SameFaceName(entry.oldFaceName, font.faceName) && entry.oldCharSet == font.charSet;
    };
    for (const FontMappingEntry& entry : table) {
        if (sameFont(entry) && (!sameStyle || entry.oldStyle == font.style))
            return &entry;
    }
    return nullptr;
}

} // namespace

int RemapFontByTable(FONTREMAPDATA* font, void* table)
{
    const auto* mapping = static_cast<const FontMappingTable*>(table);
    if (!font || !mapping || mapping->empty())
        return 0;
    if (const FontMappingEntry* exact = FindMapping(*mapping, *font, true)) {
        font->typeNum = exact->newTypeNum;
        font->style = exact->newStyle;
        font->result = exact->replaced ? 1 : 0;
        return 1;
    }
    // Another style of the same font gives the face; the font keeps its own style but for the weight.
    if (const FontMappingEntry* face = FindMapping(*mapping, *font, false)) {
        font->typeNum = face->newTypeNum;
        font->style.weight = face->newStyle.weight;
        font->result = face->replaced ? 1 : 0;
        return 1;
    }
    return 0;
}

int TextImp::RemapAfterRead(void* context, const IBavinCmn_Doc* document, FontRemapCallback remapFont,
                            HandleRemapCallback remapFill, HandleRemapCallback remapOutline, int remapLegacyStyles)
{
    TextRemapContext remap{.document = document, .remapFont = remapFont};
    const int version = m_info->streamVersion;
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        if (!RemapParagraph(paragraph, context, remapFont, remapFill, remapOutline, remapLegacyStyles != 0, remap,
                            version))
            return 0;
    }
    if (remap.nonTrivialMapping)
        m_stream->nonTrivialFontMapping = true;
    if (remapFill || remapOutline)
        RemapFramePaints(*this, context, remapFill, remapOutline);
    return 1;
}

void TextImp::OnLoadedAndRemapped(const WDocVersion& version)
{
    OnLoadedAndRemappedInternal(StreamVersionOf(version));
}

void TextImp::OnLoadedAndRemappedInternal(int streamVersion)
{
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        if (streamVersion < kFirstVersionWithStyleText)
            TakeLegacyStyleAttributes(paragraph);
        if (IsArtisticText() || !paragraph.GetAttributes().GetLevelOn())
            continue;
        if (paragraph.HasBullet()) {
            paragraph.UpdateBulletCharacter(false);
            continue;
        }
        // Old streams could lose a bullet; the paragraph then leaves its list rather than gain a new one.
        TXT_Attributes levelOff;
        levelOff.SetLevelOn(false);
        levelOff.SetUseLevelOn(true);
        paragraph.SyncLevelListStyle(&levelOff, false);
    }
}
