/*
 * Handles two style properties that need their own stored form: a document pointer and a bullet
 * character. The pointer travels as a 64-bit identity in hexadecimal digits, and RemapPointer
 * exchanges it when the host supplies pairs of old and new documents. The form of the bullet
 * character depends on the sheet version and on the bullet font of the same style;
 * AdjustAfterDeserialize turns the symbol font form back into a character.
 */
#include "styleprops/CustomProperties.h"

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "styleprops/ConversionPolicies.h"

#include <QmkTxt/LevelStyle.h>
#include <QmkTxt/PropertyKeys.h>

#include <BavinCmn/Doc.h>
#include <BvnUtils/DataEncoding.h>
#include <BvnUtils/Json.h>
#include <Styles/StyleSheet.h>
#include <Windows/CodePages.h>

#include <array>
#include <bit>

using BvnUtils::Any;

namespace {

using Document = const IBavinCmn_Doc*;

// Any tells a pointer to const from a plain one, so both types are asked for. A null pointer of
// either type counts too.
bool HoldsDocument(const Any& value)
{
    return value.Is<Document>() || value.Is<IBavinCmn_Doc*>();
}

bool KnowsUnicodeBullets(const Styles::StyleSheet& sheet)
{
    return sheet.GetVersion() >= kListLevelsSheetVersion;
}

bool HasSymbolBulletFont(const Styles::Style& style)
{
    return QmkTxt::GetValue(style, Paragraph_BulletFontInfo, Font_Charset) == SYMBOL_CHARSET;
}

} // namespace

Document DocumentIn(const Any& value)
{
    return value.Is<IBavinCmn_Doc*>() ? value.Get<IBavinCmn_Doc*>() : value.Get<Document>();
}

SubstitutionTypeDocStyleProperty::SubstitutionTypeDocStyleProperty() : TemporaryStyleProperty(Document{}, HoldsDocument)
{}

bool SubstitutionTypeDocStyleProperty::Serialize(const Styles::StyleSheet& /*sheet*/, const Styles::Style& /*style*/,
                                                 const Any& value, Json::Value& json) const
{
    ByteWriter identity;
    identity.U64(BavinCmn::GetDocumentIdentity(DocumentIn(value)));
    json = BvnUtils::DataEncoding::HexEncode(identity.Data());
    return true;
}

bool SubstitutionTypeDocStyleProperty::Deserialize(const Styles::StyleSheet& /*sheet*/, Styles::Style& style,
                                                   const Json::Value& json) const
{
    // JSON that is not a string is no failure; the property is simply not set.
    if (const BvnPlatform::BvnStringT* text = json.AsString()) {
        // Zeroed first, so that bytes the text does not supply are 0.
        std::array<uint8_t, sizeof(uint64_t)> identity{};
        BvnUtils::DataEncoding::HexDecode(*text, identity);
        // bit_cast demands equal sizes, so this compiles only where pointers have eight bytes.
        style.SetProperty(GetKey(), std::bit_cast<Document>(ByteReader(identity).U64()));
    }
    return true;
}

void SubstitutionTypeDocStyleProperty::RemapPointer(Any& value, std::span<const Styles::PointerPair> pairs) const
{
    // The first pair speaks for the whole list: if it holds no document, the pairs are about some
    // other kind of pointer.
    if (pairs.empty() || !HoldsDocument(pairs.front().first))
        return;
    const Document document = DocumentIn(value);
    if (!document)
        return;
    // Every pair is compared with the pointer held on entry, so replacements do not chain: with A
    // to B and B to C, a value of A ends as B. If several pairs match, the last one wins.
    for (const auto& [before, after] : pairs) {
        const Document replacement = DocumentIn(after);
        if (DocumentIn(before) == document)
            value = replacement;
    }
}

BulletCharStyleProperty::BulletCharStyleProperty(CGlbChar defaultChar)
    : StyleProperty(defaultChar, 0, std::make_unique<BvnPref::Detail::ConversionPolicy<CGlbChar>>(),
                    Styles::HoldsExactly<CGlbChar>)
{}

bool BulletCharStyleProperty::Serialize(const Styles::StyleSheet& sheet, const Styles::Style& style, const Any& value,
                                        Json::Value& json) const
{
    CGlbChar ch = value.Get<CGlbChar>();
    // The version is tested first, so an older sheet gets the corrected character whatever the
    // bullet font is.
    if (!KnowsUnicodeBullets(sheet)) {
        ch = WTXT_LevelStyle::CorrectBulletCharForOldVersions(ch);
    } else if (HasSymbolBulletFont(style)) {
        const char16_t code = ch.ExportLegacyWCHAR_FileIO(CP_SYMBOL);
        ch.SetFromUnicode({&code, 1});
    }
    return StyleProperty::Serialize(sheet, style, ch, json);
}

// Reverses the symbol font branch of Serialize, while a character from an older sheet stays as it
// was read. The character set of the bullet font is another property of the style, so it has to be
// loaded before this runs.
void BulletCharStyleProperty::AdjustAfterDeserialize(const Styles::StyleSheet& sheet, Styles::Style& style) const
{
    CGlbChar ch = style.GetProperty(GetKey()).Get<CGlbChar>();
    if (KnowsUnicodeBullets(sheet) && HasSymbolBulletFont(style))
        ch.ImportLegacyWCHAR_FileIO(ch.Code(), CP_SYMBOL);
    style.SetProperty(GetKey(), ch);
}
