// The symbols that stand for spaces, tabs and breaks when the user asks to see those.

#include <BvnInternationalization/Locale.h>
#include <QmkTxt/Glyphs.h>

#include <algorithm>

namespace {

struct VisualRep
{
    CGlbChar character;
    CGlbChar symbol;
    /// Whether the symbol leads back to the character.
    bool reversible = false;
    /// Takes its place in East-Asian text for a Japanese user.
    CGlbChar japaneseSymbol{};
};

constexpr VisualRep kVisualReps[] = {
    {GLBCHAR_LatinSpace, GLBCHAR_VSBL_SPACE, true},
    {GLBCHAR_HTABCHAR, GLBCHAR_VSBL_TAB, false, GLBCHAR_JPN_VSBL_TAB},
    {GLBCHAR_CRETURN, GLBCHAR_VSBL_HRDRET, false, GLBCHAR_JPN_VSBL_HRDRET},
    {GLBCHAR_LINEBREAK, GLBCHAR_VSBL_SFTRET},
    {GLBCHAR_NONBREAKSPACE, GLBCHAR_VSBL_NBSPACE, true},
    {GLBCHAR_QUARTERSPACE, GLBCHAR_VSBL_QSPACE, true},
    {GLBCHAR_COLUMNBREAK, GLBCHAR_VSBL_CFBRK, true},
    {GLBCHAR_EMSPACE, GLBCHAR_EMDASH, true},
    {GLBCHAR_ENSPACE, GLBCHAR_ENDASH, true},
    {GLBCHAR_OPTIONALHYPHEN, GLBCHAR_NORM_DASH, true},
    {DBYTE_SPACE, GLBCHAR_JPN_VSBL_SPACE},
};
static_assert(std::ranges::all_of(kVisualReps, [](const VisualRep& rep) {
    return !rep.character.IsAscii() || rep.character == GLBCHAR_LatinSpace;
}));

const VisualRep* FindVisualRep(CGlbChar ch)
{
    // Of the printable ASCII characters only the space has a symbol. Every character of a text is asked about as it
    // gets its cluster, and most are letters.
    if (ch.IsAscii() && ch.Code() != GLBCHAR_LatinSpace.Code())
        return std::end(kVisualReps);
    return std::ranges::find(kVisualReps, ch, &VisualRep::character);
}

} // namespace

bool TXTGetVisualRepForNonPrintingChar(const CGlbChar& ch, CGlbChar& symbol, bool symbolFont, bool farEast)
{
    // A glyph-index character equals no key, as its flag takes part in the comparison.
    const VisualRep* rep = FindVisualRep(ch);
    if (symbolFont || rep == std::end(kVisualReps)) {
        CGlbExtraData flags = symbol.ExtraData();
        flags.Clear();
        symbol = CGlbChar(u'\0', flags);
        return false;
    }
    const bool japanese = farEast && rep->japaneseSymbol != CGlbChar{} && BavIsUserLocaleJapanese();
    symbol = japanese ? rep->japaneseSymbol : rep->symbol;
    return true;
}

bool TXTGetNonPrintingCharFromVisualRep(const CGlbChar& symbol, CGlbChar& ch)
{
    const VisualRep* rep = std::ranges::find(kVisualReps, symbol, &VisualRep::symbol);
    const bool found = rep != std::end(kVisualReps) && rep->reversible;
    ch = found ? rep->character : symbol;
    return found;
}
