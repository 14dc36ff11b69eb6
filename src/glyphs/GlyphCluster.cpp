/*
 * Keeps a cluster's characters, its shared glyph record and its place in the line in step. A
 * change of glyphs, symbol, font or direction swaps the whole record for another one, while
 * spacing, offsets and origin are written in place. Adding or removing a character also clears the
 * cluster's list, so that the line is broken again. A lone character is held directly; a second
 * one, an advance adjustment or a glyph offset allocates the extra part that most clusters do
 * without.
 */
#include "glyphs/GlyphCluster.h"

#include <QmkFnt/FontManager.h>

#include <algorithm>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/FormatPassMemo.h"
#include "format/Formatter.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"

namespace {

// For a character that the first call rules out, the symbol from that call stands; for the others
// the second call, which is told about the font and the character's style, replaces it.
CGlbChar VisualRepOf(const CHARACTER& character, const WGlyphClusterFontInfo& font)
{
    // Letters are ruled out first, as that takes no look at the character's style.
    CGlbChar symbol;
    if (TXTGetVisualRepForNonPrintingChar(character.GetGlbChar(), symbol, false, false))
        TXTGetVisualRepForNonPrintingChar(character.GetGlbChar(), symbol, NVKIsSymbolFont(font.GetFontRecord().typeNum),
                                          character.IsFarEast());
    return symbol;
}

} // namespace

// All glyphs passed in count as the cluster's own, so RemoveAddedGlyphs leaves them in place.
WGlyphCluster::WGlyphCluster(POINT origin, ClusterTraits traits, std::span<const ShapedGlyph> glyphs, const Font& font)
    : m_data(WGlyphClusterData::Intern(
          {.glyphs = glyphs, .ownGlyphs = static_cast<int32_t>(glyphs.size()), .traits = traits}, font)),
      m_origin(origin)
{}

// ---- Copies

WGlyphCluster* WGlyphCluster::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return DuplicateAs<WGlyphCluster>(context);
}

std::shared_ptr<BvnUtl::IDuplicatable> WGlyphCluster::DuplicatePtr(BvnUtl::IDuplicationContext* context) const
{
    return MapAndCopyTo(std::make_shared<WGlyphCluster>(), context);
}

// The link to the run is made by the copy of the run, if there is to be one.
void WGlyphCluster::CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const
{
    auto& copy = dynamic_cast<WGlyphCluster&>(target);
    CopyLookTo(copy);
    if (!context)
        return;
    // Characters go through ListCharacter rather than AddCharacter, so copying neither looks up
    // the symbol again nor clears a list. One without a counterpart is dropped, and the next that
    // has one can become the first.
    for (const CHARACTER* character : Characters()) {
        if (CHARACTER* counterpart = context->FindMappedInstance(character))
            copy.ListCharacter(counterpart);
    }
    copy.SetList(context->FindOrDuplicateMappedPtrInstance(GetList()));
}

std::shared_ptr<WGlyphCluster> WGlyphCluster::CloneSharingData() const
{
    auto clone = std::make_shared<WGlyphCluster>();
    CopyLookTo(*clone);
    for (CHARACTER* character : Characters())
        clone->ListCharacter(character);
    return clone;
}

void WGlyphCluster::CopyLookTo(WGlyphCluster& target) const
{
    target.m_data = m_data;
    target.m_origin = m_origin;
    target.m_layout = m_layout;
    // Clears what the target had, since zeros are not copied below and an old offset would
    // otherwise survive. Copying only values other than zero spares the usual cluster an
    // allocation.
    target.ResetUncommonLayout();
    if (m_uncommon && (m_uncommon->advanceAdjustment != 0 || m_uncommon->glyphOffset != POINT{})) {
        Uncommon& uncommon = target.MakeUncommon();
        uncommon.advanceAdjustment = m_uncommon->advanceAdjustment;
        uncommon.glyphOffset = m_uncommon->glyphOffset;
    }
}

WGlyphCluster::Uncommon& WGlyphCluster::MakeUncommon()
{
    if (!m_uncommon)
        m_uncommon = std::make_unique<Uncommon>();
    return *m_uncommon;
}

void WGlyphCluster::ResetUncommonLayout()
{
    if (!m_uncommon)
        return;
    m_uncommon->advanceAdjustment = 0;
    m_uncommon->glyphOffset = {};
    // The extra part must stay while it holds the list of several characters.
    if (m_uncommon->allCharacters.empty())
        m_uncommon.reset();
}

// ---- Characters

const IBvnCharacter& WGlyphCluster::Character(int32_t index) const
{
    return *GetCharacter(index);
}

int32_t WGlyphCluster::GetFirstCharIndex() const
{
    // A character in no paragraph has index -1, which as unsigned loses against any real one.
    auto lowest = static_cast<uint32_t>(QmkTxt::kNoIndex);
    for (const CHARACTER* character : Characters())
        lowest = std::min(lowest, static_cast<uint32_t>(character->GetIndex()));
    return static_cast<int32_t>(lowest);
}

int32_t WGlyphCluster::GetLastCharIndex() const
{
    uint32_t highest = 0;
    for (const CHARACTER* character : Characters())
        highest = std::max(highest, static_cast<uint32_t>(character->GetIndex()));
    return static_cast<int32_t>(highest);
}

double WGlyphCluster::GetCharIndexAsDouble(int32_t index) const
{
    return Characters()[index]->GetIndex();
}

// Keeps the rule that the list is either empty or has the first character in front and at least
// one more behind it: adding A stores A alone, then adding B makes the list A, B. The callers keep
// null out.
void WGlyphCluster::ListCharacter(CHARACTER* character)
{
    if (!m_firstCharacter) {
        m_firstCharacter = character;
        return;
    }
    std::vector<CHARACTER*>& all = MakeUncommon().allCharacters;
    if (all.empty())
        all.push_back(m_firstCharacter);
    all.push_back(character);
}

void WGlyphCluster::AddCharacter(CHARACTER* character)
{
    if (character) {
        ListCharacter(character);
        if (!GetFontInfo())
            SetFontInfo(character->CreateGlyphClusterFontInfo());
    }
    // The symbol follows the first character alone. Looking it up needs the font, which is why the
    // font is settled above, and an unchanged symbol keeps the record as it is.
    if (character == m_firstCharacter && character && GetFontInfo()) {
        const CGlbChar symbol = VisualRepOf(*character, *GetFontInfo());
        if (symbol != m_data->Shape().symbol)
            ShowSymbol(symbol, *character);
    }
    RequestRebreak();
}

// While the text has a pass memo, the record comes from there; otherwise it is looked up in the
// pool. A character in no container has no text to ask for a memo.
void WGlyphCluster::ShowSymbol(CGlbChar symbol, const CHARACTER& character)
{
    const CHARACTERARRAY* container = character.GetContainer();
    if (QmkTxt::FormatPassMemo* memo = container ? container->GetParagraph()._GetText().GetPassMemo() : nullptr) {
        m_data = memo->glyphs.WithSymbol(m_data, symbol);
        return;
    }
    ClusterShape shape = m_data->Shape();
    shape.symbol = symbol;
    SetData(shape);
}

void WGlyphCluster::RemoveCharacter(const CHARACTER* character)
{
    if (HasSeveralCharacters()) {
        std::vector<CHARACTER*>& all = m_uncommon->allCharacters;
        std::erase(all, character);
        m_firstCharacter = all.empty() ? nullptr : all.front();
        // HasSeveralCharacters goes by this list, so it is emptied once a single character is
        // left: removing A from A, B leaves B in m_firstCharacter alone. The extra part stays, as
        // it may hold an offset or an adjustment.
        if (all.size() <= 1)
            all = {};
    } else {
        // The argument is not compared here, so the caller must pass the character that this
        // cluster shows.
        m_firstCharacter = nullptr;
    }
    RequestRebreak();
}

bool WGlyphCluster::HasMarkedCharacter() const
{
    return std::ranges::any_of(Characters(), &CHARACTER::IsMarked);
}

bool WGlyphCluster::HasNodeSelectedCharacter() const
{
    return std::ranges::any_of(Characters(), &CHARACTER::IsNodeSelected);
}

bool WGlyphCluster::HasCharacterInRange(int32_t first, int32_t end) const
{
    return std::ranges::any_of(
        Characters(), [=](int32_t index) { return index >= first && index < end; }, &CHARACTER::GetIndex);
}

bool WGlyphCluster::HasCharacterOfKind(CharKind kind) const
{
    // Both calls of Characters() view the same storage, which is what lets the two iterators be
    // compared.
    return std::ranges::find(Characters(), kind, &CHARACTER::Kind) != Characters().end();
}

void WGlyphCluster::SetNodeSelected(bool on)
{
    for (CHARACTER* character : Characters())
        character->SetNodeSelected(on);
}

void WGlyphCluster::ToggleNodeSelected()
{
    std::ranges::for_each(Characters(), &CHARACTER::ToggleNodeSelected);
}

// ---- The line

std::shared_ptr<WGlyphClusterList> WGlyphCluster::GetList() const
{
    // Gives null as well when the list is already being destroyed, as its last share is gone by
    // then.
    return m_list ? m_list->weak_from_this().lock() : nullptr;
}

void WGlyphCluster::SetList(const std::shared_ptr<WGlyphClusterList>& list, bool detach)
{
    // This must come before the assignment, because the request goes to the list that m_list still
    // names.
    if (detach)
        RequestRebreak();
    m_list = list.get();
}

std::shared_ptr<WGlyphRun> WGlyphCluster::GetRun() const
{
    return m_run ? m_run->weak_from_this().lock() : nullptr;
}

void WGlyphCluster::RequestRebreak() const
{
    // The local share keeps the list alive until Clear returns, even if clearing drops another
    // owner's share.
    if (const std::shared_ptr<WGlyphClusterList> list = GetList())
        list->Clear(true);
}

bool WGlyphCluster::IsExcluded() const
{
    const std::shared_ptr<WGlyphClusterList> list = GetList();
    return list && list->IsExcluded(this);
}

// ---- Glyphs

bool WGlyphCluster::HasSameShape(const WGlyphCluster& other) const
{
    // Spacing, justification, offsets and the characters themselves are not compared.
    return m_origin == other.m_origin && m_data->IsSameShape(*other.m_data);
}

void WGlyphCluster::SetGlyphAdvance(int32_t index, int32_t advance)
{
    ClusterShape shape = m_data->Shape();
    if (shape.glyphs[index].advance == advance)
        return;
    // The shape only views its glyphs, so the changed copy has to live until SetData is done with
    // it.
    std::vector glyphs(shape.glyphs.begin(), shape.glyphs.end());
    glyphs[index].advance = advance;
    shape.glyphs = glyphs;
    SetData(shape);
}

std::vector<ShapedGlyph> WGlyphCluster::Repeated(ShapedGlyph glyph, int32_t count)
{
    return std::vector(std::max(count, 0), glyph);
}

// Glyphs are stored as leading added, own, trailing added. The number of trailing ones is not kept
// but is what remains, so a caller that inserts leading or own glyphs must raise that count in the
// shape first.
void WGlyphCluster::InsertGlyphs(ClusterShape shape, size_t position, std::span<const ShapedGlyph> glyphs)
{
    std::vector all(shape.glyphs.begin(), shape.glyphs.end());
    all.insert(all.begin() + static_cast<ptrdiff_t>(position), glyphs.begin(), glyphs.end());
    shape.glyphs = all;
    SetData(shape);
}

void WGlyphCluster::InsertGlyph(ShapedGlyph glyph)
{
    ClusterShape shape = m_data->Shape();
    // Taken before the count goes up: with 1 leading, 2 own and 1 trailing glyph the new one lands
    // at position 3, ahead of the trailing one, and the own count becomes 3.
    const int32_t ownEnd = shape.leadingAdded + shape.ownGlyphs;
    ++shape.ownGlyphs;
    InsertGlyphs(shape, ownEnd, {&glyph, 1});
}

void WGlyphCluster::AddLeadingGlyphs(std::span<const ShapedGlyph> glyphs)
{
    ClusterShape shape = m_data->Shape();
    shape.leadingAdded += static_cast<int32_t>(glyphs.size());
    InsertGlyphs(shape, 0, glyphs);
}

void WGlyphCluster::AddTrailingGlyphs(std::span<const ShapedGlyph> glyphs)
{
    InsertGlyphs(m_data->Shape(), GetGlyphCount(), glyphs);
}

void WGlyphCluster::RemoveAddedGlyphs()
{
    // Equal counts mean that nothing was added, which saves a search of the pool.
    if (GetGlyphCount() == m_data->Shape().ownGlyphs)
        return;
    ClusterShape shape = m_data->Shape();
    shape.glyphs = shape.Own();
    shape.leadingAdded = 0;
    SetData(shape);
}

void WGlyphCluster::RemoveOwnGlyphs()
{
    ClusterShape shape = m_data->Shape();
    std::vector added(shape.glyphs.begin(), shape.glyphs.end());
    // The count of leading glyphs is left alone, so the added ones can still be told apart: of 1
    // leading, 2 own and 1 trailing glyph two remain, and a later InsertGlyph goes between them.
    const auto own = added.begin() + shape.leadingAdded;
    added.erase(own, own + shape.ownGlyphs);
    shape.glyphs = added;
    shape.ownGlyphs = 0;
    SetData(shape);
}

void WGlyphCluster::ResetLayout()
{
    m_layout = {};
    ResetUncommonLayout();
    RemoveAddedGlyphs();
}

void WGlyphCluster::SetAdvance(int32_t advance)
{
    // With a width of 500, an advance of 450 is kept as -50; should the width grow to 520,
    // GetAdvance gives 470. A zero must still be written when the extra part exists, or an earlier
    // adjustment would stay in force. The offset setters below follow the same rule.
    const int32_t adjustment = BvnMath::ClampToInt32(int64_t{advance} - GetWidth());
    if (adjustment != 0 || m_uncommon)
        MakeUncommon().advanceAdjustment = adjustment;
}

void WGlyphCluster::SetGlyphOffsetX(int32_t x)
{
    if (x != 0 || m_uncommon)
        MakeUncommon().glyphOffset.x = x;
}

void WGlyphCluster::SetGlyphOffsetY(int32_t y)
{
    if (y != 0 || m_uncommon)
        MakeUncommon().glyphOffset.y = y;
}

void WGlyphCluster::SetFontInfo(const Font& font)
{
    // The glyphs stay the same, but the font is part of what the record is looked up by, so a new
    // record is needed.
    if (font && !GetFontInfo())
        m_data = WGlyphClusterData::Intern(m_data->Shape(), font);
}

void WGlyphCluster::SetDirection(GlyphDirection direction)
{
    if (direction == GetDirection())
        return;
    ClusterShape shape = m_data->Shape();
    shape.traits.direction = direction;
    SetData(shape);
}

SCRIPT_JUSTIFY WGlyphCluster::GetJustificationClass() const
{
    // The first character decides, whatever class shaping gave the cluster.
    const bool fixed =
        m_firstCharacter && (m_firstCharacter->IsBullet() || m_firstCharacter->GetGlbChar() == GLBCHAR_OPTIONALHYPHEN);
    return fixed ? SCRIPT_JUSTIFY::None : m_data->Shape().traits.justification;
}

std::shared_ptr<WGlyphCluster> WGlyphCluster::ClusterInOwnFont(CGlbChar ch, CGlbLang language) const
{
    const QmkTxt::WFormatter& formatter = m_firstCharacter->_Paragraph()._GetText()._Formatter();
    return formatter.GetSingleCharCluster(ch, GetFontInfo()->GetFontHandle().get(), language,
                                          QmkTxt::ClusterKind::Plain);
}

ShapedGlyph WGlyphCluster::GetKashida() const
{
    // Without a font the result is an empty glyph. Without a character only the glyph index is
    // looked up, and no advance is supplied for it.
    if (!GetFontInfo())
        return {};
    // A host may keep a cluster longer than its characters, through which the formatter is reached.
    if (!m_firstCharacter)
        return {QMKFNTGetFontEngine().GetGlyph(GetFontInfo()->GetFontHandle().get(), GLBCHAR_BIDI_KASHIDA)};

    const std::shared_ptr<WGlyphCluster> kashida = ClusterInOwnFont(GLBCHAR_BIDI_KASHIDA, CGlbLang("ARA"));
    return kashida->GetGlyphCount() > 0 ? kashida->GetGlyph(0).Shaped() : ShapedGlyph{};
}

int32_t WGlyphCluster::GetAngle() const
{
    // The first character's angle holds for the whole cluster, and a cluster without characters is
    // not turned.
    return m_firstCharacter ? m_firstCharacter->GetCharAngle(ShiftPart::Total, LookMode::Shown) : 0;
}
