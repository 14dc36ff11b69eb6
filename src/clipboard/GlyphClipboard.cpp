#include <QmkOle/ClipboardObject.h>
#include <QmkTxt/GlyphClipboard.h>
#include <QmkTxt/InitData.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/Text.h>
#include <Windows/Clipboard.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/GlyphRecord.h"
#include "clipboard/ImportImp.h"
#include "core/TextImp.h"

#include <memory>

namespace {

GlyphRecord MakeRecord(int font, const FONTSTYLE& style, const BavinOpenType::SSubstitutionEntry& entry,
                       const VariableAxisMap& axes)
{
    return {font, style, entry, axes};
}

/// The character the glyph stands for: the first of its text, or else its index, which an empty glyph string lacks.
std::optional<CGlbChar> GlyphCharacter(const BavinOpenType::SSubstitutionEntry& entry)
{
    CGlbChar ch;
    if (ch.SetFromUnicode(entry.text) > 0)
        return ch;
    if (entry.glyphString.empty())
        return std::nullopt;
    return CGlbChar::FromGlyphIndex(entry.glyphString.front());
}

/// The glyph's font, style and features, in every language category.
TXT_Attributes GlyphLook(int font, const FONTSTYLE& style, const BavinOpenType::SSubstitutionEntry& entry)
{
    TXT_Attributes look;
    for (const CGlbLang category : CharacterStyle::Languages) {
        look.SetTypeNum(category, font);
        look.SetUseTypeNum(category, true);
        look.SetTypeStyle(category, style);
        look.SetUseItalicAndWeight(category, true);
    }
    for (const BavinOpenType::SFeature& feature : entry.parms.features)
        look.SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(feature.tag), static_cast<int32_t>(feature.value),
                                false);
    return look;
}

/// An engine state of its own, with one artistic text, for drawing the glyph; gone with this object.
class PrivateText
{
public:
    PrivateText()
    {
        TEXTINITDATA data{};
        m_info = QmkTxt::Text::Initialize(&data);
        if (!m_info)
            return;
        const FRAMEDATA frame{};
        m_text.reset(static_cast<TextImp*>(CreateTEXT(m_info, &frame, nullptr, nullptr, {.artistic = true})));
    }
    PrivateText(const PrivateText&) = delete;
    PrivateText& operator=(const PrivateText&) = delete;
    ~PrivateText()
    {
        m_text.reset();
        if (m_info)
            QmkTxt::Text::Shutdown(m_info);
    }

    TextImp* get() const { return m_text.get(); }

private:
    TEXTINFO* m_info = nullptr;
    std::unique_ptr<TextImp> m_text;
};

} // namespace

HGLOBAL CopyGlyphInfoToHGLOBAL(const int& font, const FONTSTYLE& style, const BavinOpenType::SSubstitutionEntry& entry,
                               const VariableAxisMap& axes)
{
    return CopyToGlobalBlock(WriteGlyphRecord(MakeRecord(font, style, entry, axes)), GHND);
}

bool CopyGlyphInfoToClipboard(const int& font, const FONTSTYLE& style, const BavinOpenType::SSubstitutionEntry& entry,
                              const VariableAxisMap& axes)
{
    HGLOBAL record = CopyGlyphInfoToHGLOBAL(font, style, entry, axes);
    const std::optional<CGlbChar> ch = GlyphCharacter(entry);
    const PrivateText privateText;
    TextImp* text = privateText.get();
    if (!record || !ch || !text) {
        GlobalFree(record);
        return false;
    }
    // The character goes in with the glyph's font: a glyph index means nothing in any other.
    const TXT_Attributes look = GlyphLook(font, style, entry);
    const TXT_RESULT inserted =
        text->InsertChar(InsertCharType::Plain, *ch, nullptr, InsertCharOptions{.attributes = &look});
    if (inserted != TXT_RESULT::Done) {
        GlobalFree(record);
        return false;
    }
    text->SetTextAttributes(look, true);
    const std::unique_ptr<IIntermClipBUDI> copy = text->APIClipBoard().RenderTextToIntermediateBUDI(false);
    if (!copy) {
        GlobalFree(record);
        return false;
    }
    // The record goes with the copy in every case, and is freed with it when the clipboard refuses.
    return copy->CopyToClipboardWith(&BvnClip::formats::BavinGlyph, record) != 0;
}

bool BeginDragGlyph(const int& font, const FONTSTYLE& style, const BavinOpenType::SSubstitutionEntry& entry,
                    const VariableAxisMap& axes)
{
    HGLOBAL record = CopyGlyphInfoToHGLOBAL(font, style, entry, axes);
    if (!record)
        return true;
    const BvnClip::format& format = BvnClip::formats::BavinGlyph;
    if (format.registered == 0)
        format.registered = RegisterClipboardFormatW(format.name);
    COleDataSource source;
    const FORMATETC description{.format = format.registered};
    source.CacheGlobalData(format.registered, record, &description);
    return source.DoDragDrop(DROPEFFECT_COPY) != DROPEFFECT_NONE;
}

int ClipBoardImp::InsertGlyph(HGLOBAL block)
{
    GlyphRecord record;
    {
        const LockedBlock bytes(block);
        if (!bytes.IsLocked())
            return 0;
        // A cut record goes in with the fields that were read.
        ReadGlyphRecord(bytes.Bytes(), record);
    }
    CloseClipboard();
    return m_text.ImpImport().ImportGlyph(record.entry.text, record.entry.glyphString, record.font, record.style,
                                          record.entry.parms, record.axes);
}
