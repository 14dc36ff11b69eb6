/*
 * Builds, copies and edits a paragraph's characters together with the table of style entries that
 * they name by index. PlaceCharacter and InsertCharacter both end in Place, which hands a
 * character from the store to the gap array and reports a waiting spell check to the paragraph.
 * Fitted-text records, where they exist, run parallel to the characters, so inserting and removing
 * have to keep the two in step. Removal gives back a reference on the style entry, whereas
 * insertion leaves the counting to its caller, and AddCharInfo reuses the places that have become
 * free.
 */
#include "chars/CharacterArray.h"

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "format/Formatter.h"

#include <BvnInternationalization/Locale.h>
#include <QmkTxt/DuplicationContext.h>

#include <algorithm>

CHARACTERARRAY::CHARACTERARRAY(PARAGRAPH& owner, SHAREDDATA* sharedData, CGlbLang language,
                               std::optional<bool> rightToLeft)
    : m_owner(&owner), m_sharedData(sharedData), m_rtlEnabled(rightToLeft.value_or(BavIsDefaultRTLText()))
{
    CHARINFO& base = *m_charInfos.emplace_back(std::make_unique<CHARINFO>());
    // A reference that no character holds, which keeps entry 0 from counting as free.
    // HasCharactersOn allows for it: a count of 3 there means two characters.
    base.refCount = 1;
    base.SetUseLangID(true);
    base.SetGlbLang(language);
}

void CHARACTERARRAY::TellTextOfDirection() const
{
    if (m_owner->HasText())
        m_owner->_GetText().ForgetParagraphDirections();
}

CHARACTERARRAY::CHARACTERARRAY(PARAGRAPH& owner, const CHARACTERARRAY& source, QmkTxt::IDuplicationContext& context)
    : m_owner(&owner),
      m_sharedData(source.m_sharedData),
      m_runEnds(source.m_runEnds),
      m_defaultKernInfo(source.m_defaultKernInfo),
      m_tableChanged(source.m_tableChanged),
      m_rtlEnabled(source.m_rtlEnabled)
{
    // Registered before anything is copied, so that lookups of the source made during the copying
    // already find this array.
    context.MapInstance(&source, this);

    m_charInfos.reserve(source.m_charInfos.size());
    // Free entries are copied too, since each entry must keep its place for the characters' style
    // indexes to stay right.
    for (const auto& entry : source.m_charInfos)
        m_charInfos.push_back(std::make_unique<CHARINFO>(*entry, &context));
    if (source.m_kernInfos)
        m_kernInfos = std::make_unique<WGapArray<KernInfo>>(*source.m_kernInfos);

    // A cluster's copy looks up the copies of all its characters, so those come first.
    m_characters.AssignCopies(source.m_characters,
                              [&](const CHARACTER& character) { return m_store.MakeCopy(character, &context); });
    for (int32_t i = 0; i < GetCount(); ++i)
        GetAt(i).RemapGlyphCluster(source.GetAt(i), context);
}

CHARACTERARRAY::~CHARACTERARRAY() = default;

CHARACTERARRAY* CHARACTERARRAY::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    QmkTxt::IDuplicationContext& textContext = QmkTxt::IDuplicationContext::From(context);
    PARAGRAPH* const owner = textContext.FindMappedInstance(m_owner);
    return new CHARACTERARRAY(owner ? *owner : *m_owner, *this, textContext);
}

QmkTxt::WFormatter& CHARACTERARRAY::GetFormatter() const
{
    return m_owner->_GetText()._Formatter();
}

CHARACTER& CHARACTERARRAY::PlaceCharacter(int32_t index, const CHARACTER& character)
{
    return Place(index, m_store.MakeCopy(character));
}

CHARACTER& CHARACTERARRAY::Place(int32_t index, CharacterStore::Owned character)
{
    CHARACTER& placed = *m_characters.InsertAt(index, this, std::move(character));
    if (AwaitsSpellCheck(placed.GetSpellState()))
        m_owner->NoteSpellingWaiting();
    return placed;
}

CHARACTER& CHARACTERARRAY::InsertCharacter(int32_t index, const CHARACTER* source, bool noKernRecord)
{
    CHARACTER& character = Place(index, source ? m_store.MakeCopy(*source) : m_store.MakeBlank());
    // The neighbour's record is read before the new one goes in. Inserting at 3 repeats record 2,
    // and inserting at 0 repeats the record that was first until now.
    if (m_kernInfos && !noKernRecord)
        m_kernInfos->InsertAt(index, std::make_unique<KernInfo>(KernInfoBeside(index)));
    return character;
}

void CHARACTERARRAY::InsertFittedKernRecord(int32_t index)
{
    const KernInfo neighbour = KernInfoBeside(index);
    m_kernInfos->InsertAt(
        index, std::make_unique<KernInfo>(KernInfo{.pathShift = neighbour.pathShift, .carried = neighbour.carried}));
}

CHARACTERARRAY::KernInfo CHARACTERARRAY::KernInfoBeside(int32_t index) const
{
    return m_kernInfos->IsEmpty() ? KernInfo{} : *m_kernInfos->GetAt(std::max(index - 1, 0));
}

void CHARACTERARRAY::FreeFittedKernInfo()
{
    m_kernInfos.reset();
    m_defaultKernInfo = {};
}

void CHARACTERARRAY::RemoveAndFree(int32_t index)
{
    // The entry is released and the neighbours are marked while the character is still in place,
    // because erasing it shifts the indexes after it.
    ReleaseCharInfo(GetAt(index).GetStyleIndex());
    if (index > 0)
        GetAt(index - 1).SetSpellState(SpellState::Unchecked);
    if (index + 1 < GetCount())
        GetAt(index + 1).SetSpellState(SpellState::Unchecked);

    m_characters.EraseAt(index);
    if (m_kernInfos)
        m_kernInfos->EraseAt(index);
    GetFormatter().UpdateRunEndsAfterDelete(*this, index, m_runEnds);
}

void CHARACTERARRAY::RebuildRunEnds()
{
    m_runEnds = GetFormatter().BuildRunEnds(*this);
}

int32_t CHARACTERARRAY::AddCharInfo(std::unique_ptr<CHARINFO> entry)
{
    // The search starts at 1, or at 0 in an empty table, where the new entry becomes entry 0. With
    // five entries and only entry 3 free it stops at 3, and with none free at 5, which appends.
    int32_t index = std::min(kBaseEntry + 1, GetCharInfoCount());
    while (index < GetCharInfoCount() && !GetCharInfo(index).IsFree())
        ++index;
    if (index >= kMaxCharInfos)
        return QmkTxt::kNoIndex;

    if (index == GetCharInfoCount())
        m_charInfos.push_back(std::move(entry));
    else
        m_charInfos[index] = std::move(entry);
    m_tableChanged = true;
    return index;
}

void CHARACTERARRAY::ResizeCharInfos(int32_t count)
{
    // Entry 0 goes as well and comes back without the language and the reference that the
    // constructor gives it.
    FreeCharInfos();
    for (int32_t i = 0; i < count; ++i)
        m_charInfos.push_back(std::make_unique<CHARINFO>());
}
