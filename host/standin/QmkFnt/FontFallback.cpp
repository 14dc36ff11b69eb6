/*
 * Finds a face that can show a character or serve a language when the current one cannot. The
 * functions first look among the siblings of the current face, which keep its name, and some then
 * go on to the default fonts and the available names in table order. Faces are handled as Face
 * values inside and turned into type numbers at the edge. Not finding anything is an ordinary
 * result, and the caller's number is then left alone.
 */
#include <QmkFnt/FontManager.h>

#include "FaceTable.h"

#include <unicode/uscript.h>

#include <algorithm>

using namespace QmkFnt;
using LangCat = CGlbLang::LangCat;

namespace {

// The preferred language is kept when it belongs to the character set, and for symbols, which say
// nothing about language. Without one, symbols get the language of the ANSI set.
CGlbLang LanguageOf(CharSet charSet, CGlbLang preferred)
{
    if (!preferred.IsNULL() && (charSet == kSymbol || charSet == CharSetOf(preferred)))
        return preferred;
    return CGlbLang().SetFromCharSet(InfoOf(charSet == kSymbol ? kAnsi : charSet).value);
}

/// The first face in the character set that passes the test, trying the default font of the set's category first.
template <typename Test>
std::optional<Face> FindFace(CharSet charSet, Test passes)
{
    const std::optional<Face> usual = Face::FromTypeNum(NVKGetDefaultFontNum(InfoOf(charSet).category));
    // The test sees the default face in its own orientation, but the face returned is horizontal;
    // callers that want a vertical one orient it themselves.
    if (usual && usual->Siblings().Has(charSet) && passes(usual->Sibling(charSet)))
        return Face(usual->Name(), charSet);

    for (const FontName& name : FaceTable::Instance().Available()) {
        if (name.charSets.Has(charSet) && passes(Face(name, charSet)))
            return Face(name, charSet);
    }
    return std::nullopt;
}

std::optional<Face> FindFaceForChar(char32_t codePoint, CharSet preferred)
{
    const auto definesIt = [&](const Face& face) { return face.GetFamily().Defines(codePoint); };

    CharSets candidates = CharSets::OfChar(codePoint);
    // Each pass takes one set out of the candidates, which is what ends the loop.
    while (const std::optional<CharSet> charSet = candidates.Take(preferred)) {
        if (const std::optional<Face> face = FindFace(*charSet, definesIt))
            return face;
    }

    // A font may define a few characters of a script without having its character set. A symbol font has the low
    // codes too, but shows something else there.
    for (const FontName& name : FaceTable::Instance().Available()) {
        const Face face(name, name.mainCharSet);
        if ((name.mainCharSet != kSymbol || codePoint >= kSymbolOffset) && definesIt(face))
            return face;
    }
    return std::nullopt;
}

std::optional<Face> SiblingForChar(const Face& face, char32_t codePoint, CharSet preferred)
{
    // Text in a symbol font does not move to another character set: its codes would mean other
    // characters there.
    if (face.GetCharSet() == kSymbol)
        return face.GetFamily().Defines(codePoint) ? std::optional(face) : std::nullopt;

    CharSets candidates = face.Siblings() & CharSets::OfChar(codePoint);
    // The preferred set goes first if it is among the candidates, otherwise the set that the face
    // has now, which avoids a needless change.
    while (const auto charSet = candidates.Take(candidates.Has(preferred) ? preferred : face.GetCharSet())) {
        // A name can be shown by different families in different sets, so each sibling is asked
        // through its own family.
        if (face.Sibling(*charSet).GetFamily().Defines(codePoint))
            return face.Sibling(*charSet);
    }
    return std::nullopt;
}

std::optional<CharSet> SiblingOfCategory(const Face& face, LangCat category)
{
    return (face.Siblings() & CharSets::OfCategory(category)).Pick(face.GetCharSet());
}

// Tries the closest match first: a symbol face stays for a Latin language, then comes the
// language's own set. After that a loose search takes any set of the same category, while an exact
// one accepts at most ANSI for a Latin language, and only if `ansiWillDo` allows it.
std::optional<CharSet> SiblingForLanguage(const Face& face, CGlbLang language, FontSearch search)
{
    if (face.GetCharSet() == kSymbol && language.IsLatin())
        return kSymbol;
    if (face.Siblings().Has(CharSetOf(language)))
        return CharSetOf(language);
    if (!search.exactCharSet)
        return SiblingOfCategory(face, language.GetLangCat());
    if (search.ansiWillDo && language.IsLatin() && face.Siblings().Has(kAnsi))
        return kAnsi;
    return std::nullopt;
}

} // namespace

// An unknown type number is no failure when the family may change: the search then starts without
// a face, and the result is horizontal.
std::optional<int> NVKFindFontForLanguageID(LANGID id, int typeNum, FontSearch search)
{
    const CGlbLang language = CGlbLang().SetFromWinLangID(id);
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    if (face) {
        if (const std::optional<CharSet> charSet = SiblingForLanguage(*face, language, search))
            return face->Sibling(*charSet).TypeNum();
    }

    if (search.mayChangeFamily) {
        if (const std::optional<Face> other = FindFace(CharSetOf(language), [](const Face&) { return true; }))
            return other->Oriented(face && face->IsVertical()).TypeNum();
    }
    return std::nullopt;
}

std::optional<int> NVKFindFontForChar(CGlbChar ch, CGlbLang language)
{
    // A glyph index belongs to one particular font and names no character, so there is nothing to
    // search for.
    const auto face = ch.IsGlyphIndex() ? std::nullopt : FindFaceForChar(ch.CodePoint(), CharSetOf(language));
    return face ? std::optional(face->TypeNum()) : std::nullopt;
}

// On NotFound neither `typeNum` nor `language` is touched. On Kept the number is the same, but
// `language` has still been set to suit the character.
ScriptChange NVKChangeScriptForChar(CGlbChar ch, int& typeNum, CGlbLang& language, CGlbLang preferred)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    if (!face || ch.IsGlyphIndex())
        return ScriptChange::NotFound;

    const std::optional<Face> sibling = SiblingForChar(*face, ch.CodePoint(), CharSetOf(preferred));
    if (!sibling)
        return ScriptChange::NotFound;

    typeNum = sibling->TypeNum();
    language = LanguageOf(sibling->GetCharSet(), preferred);
    // `typeNum` has been overwritten by now, so the comparison is with the face taken from the old
    // value.
    return typeNum == face->TypeNum() ? ScriptChange::Kept : ScriptChange::Changed;
}

bool NVKChangeScriptForLangCat(LangCat category, int& typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    const std::optional<CharSet> charSet = face ? SiblingOfCategory(*face, category) : std::nullopt;
    if (charSet)
        typeNum = face->Sibling(*charSet).TypeNum();
    return charSet.has_value();
}

std::optional<CGlbLang> NVKGetValidFontAndLangFromChar(CGlbChar ch, FontsByCategory& fonts)
{
    if (ch.IsGlyphIndex())
        return std::nullopt;

    const CGlbLang usual = CGlbLang().SetFromUserLocale();
    // Stores the face in the slot of its own category and leaves the other slots as they were.
    const auto choose = [&](const Face& face) {
        fonts[static_cast<size_t>(face.Category())] = face.TypeNum();
        return LanguageOf(face.GetCharSet(), usual);
    };

    for (LangCat category : {LangCat::Latin, LangCat::FarEast, LangCat::RTL}) {
        const std::optional<Face> face = Face::FromTypeNum(fonts[static_cast<size_t>(category)]);
        const auto sibling = face ? SiblingForChar(*face, ch.CodePoint(), face->GetCharSet()) : std::nullopt;
        // A Latin slot whose name also has a Japanese set could show a kanji, but must not take it
        // from the Far East slot. So a sibling counts only within the category of its slot.
        if (sibling && sibling->Category() == category)
            return choose(*sibling);
    }

    const std::optional<Face> other = FindFaceForChar(ch.CodePoint(), CharSetOf(usual));
    return other ? std::optional(choose(*other)) : std::nullopt;
}

std::optional<CGlbLang> NVKGetLanguageForString(std::u16string_view text)
{
    const CGlbLang usual = CGlbLang().SetFromUserLocale();
    for (size_t at = 0; at < text.size();) {
        CGlbChar ch;
        const size_t used = ch.SetFromUnicode(text.substr(at));
        // Moves on by at least one unit, so that text which yields no character cannot hold the
        // loop in place.
        at += std::max<size_t>(used, 1);
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(ch.CodePoint()), &status);
        // Digits, spaces and marks that many scripts share tell nothing. In "12 Ж" the first three
        // characters are skipped and Ж decides; a text of digits alone gives no language.
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
            continue;
        const std::optional<CharSet> charSet = CharSets::OfChar(ch.CodePoint()).Pick(CharSetOf(usual));
        // The first character with a script of its own settles the answer, even when no character
        // set has it and the answer is none.
        return charSet ? std::optional(LanguageOf(*charSet, usual)) : std::nullopt;
    }
    return std::nullopt;
}
