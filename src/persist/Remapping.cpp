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

namespace {

/// From this stream version paragraphs carry their attributes themselves, not through their legacy style.
constexpr int kFirstVersionWithStyleText = 12;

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
        TXT_Attributes remapped;
        if (!paragraph.Characters().RemapAfterRead(context, remap.document, remapFont, remapFill, remapOutline,
                                                   attributes, remapped, &remap, version))
            return false;
        TakeRemappedFonts(attributes, remapped, version);
    }

    if (attributes.UseDirection() && attributes.GetRTL())
        paragraph.Characters().SetRTLEnabled(true);
    return true;
}

} // namespace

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
