#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <QmkTxt/ImportAPI.h>
#include <QmkTxt/Ranges.h>
#include <QmkTxt/Results.h>

#include "core/BaseImp.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CHARINFO;
enum class CharKind : uint8_t;
class PARAGRAPH;

class ImportImp final : public ImportAPI, private BaseImp
{
public:
    explicit ImportImp(TextImp& text);
    ~ImportImp();

    int OnImport(TXTAppInfo* info, HWND parent, const char16_t* path) override;

    int ImportTXT(const CGlbChar* text, const CGlbLang& language) override;
    int ImportTXT(const char16_t* text, const CGlbLang& language) override;
    int ImportTXT(const char* text, const CGlbLang& language) override;
    int ImportGlyph(const BvnPlatform::BvnStringT& text, const BvnPlatform::BvnStringT& glyphString, int font,
                    const FONTSTYLE& style, const BavinOpenType::SSubstitutionParms& substitution,
                    const VariableAxisMap& axes) override;

    int ImportDib(HGLOBAL dib) override;
    int ImportBUDIGraphic(HGLOBAL block) override;
    int ImportBUDIGraphic_ChangeOwner(unsigned int temporaryFile) override;

    UDI_RC InsertUDI_BeginTextStream(const UDITXTStreamBounds* record) override;
    UDI_RC InsertUDI_EndTextStream(const UDITXTStreamBounds* record) override;
    UDI_RC InsertUDI_BeginParagraph(const PLM_TXT_Attributes* record, void* portContext, WTXTImpFormatData& options,
                                    const TXT_Attributes& base) override;
    UDI_RC InsertUDI_EndParagraph() override;
    UDI_RC InsertUDI_CharInfo(const PLM_TXT_CharInfo* record, void* portContext, WTXTImpFormatData& options,
                              const TXT_Attributes& base) override;
    UDI_RC InsertUDI_Characters(int32_t count, const CGlbChar* chars, const int32_t* styles, int32_t spacing) override;
    UDI_RC InsertUDI_CharactersEx(int32_t count, const CGlbChar* chars, const int32_t* styles,
                                  const PLM_TXT_FITTEXTSHIFT* shifts, int32_t spacing) override;
    UDI_RC InsertUDI_SimpleText(const DISPATTRIB* attributes, int32_t typeNum, FONTSTYLE style, int32_t size,
                                int32_t angle, std::span<const CGlbChar> chars) override;

    /// Ties the paragraph's fonts to the fonts that the text's document embeds. True when it tied any.
    bool AssignParagraphEmbeddedFontsDoc(PARAGRAPH& paragraph);

private:
    /// Plain text, converted into host characters a buffer at a time.
    class ImprtPlnTxtCharBuff
    {
    public:
        static constexpr int32_t kSize = 4096;

        virtual ~ImprtPlnTxtCharBuff() = default;
        /// Converts what follows the read position, up to a full buffer or the source's terminator; a count of 0
        /// means that the source is exhausted.
        virtual void Fill() = 0;

        int32_t count = 0;
        std::array<CGlbChar, kSize> buffer{};
    };
    template <typename Unit, typename Convert>
    class ConvertingBuffer;
    class ImprtPlnTxtCharBuffFromANSI;
    class ImprtPlnTxtCharBuffFromUNICODE;
    class ImprtPlnTxtCharBuffFromGLBSTR;

    /// 1 when every character went in.
    int ImportPlainTXT(ImprtPlnTxtCharBuff& source, const CGlbLang& language);

    // The paragraph of a text stream that is being received.

    /// The styles sent for it, which its characters name by their place.
    std::vector<std::unique_ptr<CHARINFO>> m_pendingStyles;
    /// Its attributes as they came, for the characters that name no style. Set from its beginning to its end.
    std::unique_ptr<TXT_Attributes> m_paragraphAttributes;

    /// Characters, their styles and a paragraph's end come only between its beginning and its end.
    bool ParagraphOpen() const { return m_paragraphAttributes != nullptr; }
    /// The answer to such a call when it goes no further: refused outside a stream or a paragraph, taken and dropped
    /// once the stream has reached the paragraph limit.
    std::optional<UDI_RC> AnswerOutsideParagraph();
    /// A received paragraph goes into the caret's paragraph where the text is empty or the stream starts it, and
    /// else into a new one broken off at the caret, which then moves there. An answer where the paragraph goes no
    /// further: taken and dropped at the paragraph limit, refused when the break failed.
    std::optional<UDI_RC> PlaceParagraphAtCaret(QmkTxt::CharIndex& caret);

    /// Cuts the paragraph after the caret's so that, joined to it, both hold no more than a paragraph may; warns once
    /// a stream when it cuts.
    void CutToJoin(int32_t paragraph);
    /// Joins the caret's paragraph with the next one. False when the deletion failed or did nothing.
    TXT_RESULT JoinAtCaret();
    /// Notes what lies before and after the caret where a stream starts and splits off the text after it, which
    /// comes back when the stream ends. False when it could not be split off.
    bool TakeInsertionPoint();
    /// Joins the paragraph to the one before it, after a return unless it is the stream's first, as much of it as
    /// fits.
    void JoinToPreviousParagraph(int32_t index);
    /// Warns of a limit unless this stream has warned already.
    void WarnOnce(const char16_t* key);
    /// The attributes of one character of the open paragraph.
    void AttributesForStyle(int32_t style, TXT_Attributes& result) const;
    static void ReapplyAutomaticFeatures(const CHARINFO& entry, TXT_Attributes& result);
    /// A picture or a field marker, when the style carries one.
    CharKind KindOfStyle(int32_t style) const;
    /// Adds the characters at the paragraph's end, as many as it holds, leaving control characters but returns and
    /// tabs out. Notes where field markers went. False when one could not be inserted.
    bool InsertUDICharacters(PARAGRAPH& paragraph, std::span<const CGlbChar> chars, const int32_t* styles,
                             const PLM_TXT_FITTEXTSHIFT* shifts, int32_t kerning, std::vector<int32_t>& fieldMarkers);
    /// Ends every stream state, after the stream or when its player gave up.
    void CloseOpenStream();
};

/// Finishes a text stream that its player left open, as its end would have.
void FinishOpenImportStream(TextImp& text);
