#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <QmkTxt/ImportAPI.h>

#include "core/BaseImp.h"

#include <array>
#include <cstdint>

class PARAGRAPH;

class ImportImp final : public ImportAPI, private BaseImp
{
public:
    explicit ImportImp(TextImp& text) : BaseImp(text) {}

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
    class ImprtPlnTxtCharBuffFromANSI;
    class ImprtPlnTxtCharBuffFromUNICODE;
    class ImprtPlnTxtCharBuffFromGLBSTR;

    /// 1 when every character went in.
    int ImportPlainTXT(ImprtPlnTxtCharBuff& source, const CGlbLang& language);
};
