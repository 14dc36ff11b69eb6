#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>
#include <QmkFnt/Substitution.h>
#include <QmkGfx/Port.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/ImportFormat.h>
#include <QmkTxt/TextStreamRecords.h>
#include <Windows/GlobalMemory.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <span>

class TXT_Attributes;

/// What the host tells an import through filters about itself.
struct TXTAppInfo
{
    static constexpr size_t kMaxPath = 260;

    /// The application's folder, zero-terminated.
    std::array<char16_t, kMaxPath> path{};
    BvnPlatform::BvnStringT name;
};

/// Brings outside text and pictures into a text, at the caret. Whatever comes in is outside input: when it is damaged,
/// the operation fails and the text stays whole.
class QMKTXT_API ImportAPI
{
public:
    /// Imports files through the host's filters: those of the list, names separated by zero characters and ended by
    /// an empty name, or those the user chooses when it is null. 1 when every file was imported.
    virtual int OnImport(TXTAppInfo* info, HWND parent, const char16_t* path) = 0;

    /// As if the text were typed, each line break breaking the paragraph. The texts end in a zero. 1 when every
    /// character went in.
    virtual int ImportTXT(const CGlbChar* text, const CGlbLang& language) = 0;
    virtual int ImportTXT(const char16_t* text, const CGlbLang& language) = 0;
    /// In the system's code page.
    virtual int ImportTXT(const char* text, const CGlbLang& language) = 0;
    /// One glyph of the glyph panel: the text it stands for, or when that is empty the glyph string's index. 1 when
    /// every character went in.
    virtual int ImportGlyph(const BvnPlatform::BvnStringT& text, const BvnPlatform::BvnStringT& glyphString, int font,
                            const FONTSTYLE& style, const BavinOpenType::SSubstitutionParms& substitution,
                            const VariableAxisMap& axes) = 0;

    // A picture as one inline graphic. 1 when it was inserted.

    /// A packed device-independent bitmap, which stays the caller's.
    virtual int ImportDib(HGLOBAL dib) = 0;
    /// A stored drawing, which stays the caller's.
    virtual int ImportBUDIGraphic(HGLOBAL block) = 0;
    /// The graphic takes the temporary file over, and deletes it with itself.
    virtual int ImportBUDIGraphic_ChangeOwner(unsigned int temporaryFile) = 0;

    // The text stream that an import port hands on, one call for each. Refused stops the player. Outside an open
    // stream the calls of its paragraphs are refused. `portContext` is the port's own, which the host is handed back
    // when it converts a fill.

    virtual UDI_RC InsertUDI_BeginTextStream(const UDITXTStreamBounds* record) = 0;
    virtual UDI_RC InsertUDI_EndTextStream(const UDITXTStreamBounds* record) = 0;
    virtual UDI_RC InsertUDI_BeginParagraph(const PLM_TXT_Attributes* record, void* portContext,
                                            WTXTImpFormatData& options, const TXT_Attributes& base) = 0;
    virtual UDI_RC InsertUDI_EndParagraph() = 0;
    /// The next style of the paragraph, which its characters name by its place among those sent, from 0.
    virtual UDI_RC InsertUDI_CharInfo(const PLM_TXT_CharInfo* record, void* portContext, WTXTImpFormatData& options,
                                      const TXT_Attributes& base) = 0;
    /// `styles` name the styles sent for the paragraph; a negative one is the paragraph's own. `spacing` is in
    /// hundredths of the engine's.
    virtual UDI_RC InsertUDI_Characters(int32_t count, const CGlbChar* chars, const int32_t* styles,
                                        int32_t spacing) = 0;
    /// `shifts` may be null.
    virtual UDI_RC InsertUDI_CharactersEx(int32_t count, const CGlbChar* chars, const int32_t* styles,
                                          const PLM_TXT_FITTEXTSHIFT* shifts, int32_t spacing) = 0;
    /// A run of characters in one look, outside any text stream. `attributes` may be null.
    virtual UDI_RC InsertUDI_SimpleText(const DISPATTRIB* attributes, int32_t typeNum, FONTSTYLE style, int32_t size,
                                        int32_t angle, std::span<const CGlbChar> chars) = 0;

protected:
    ~ImportAPI() = default;
};

/// Ends the work of the host's import filters; they are set up again by the next import.
QMKTXT_API void TXTFLTMShutDownFilterManager();
