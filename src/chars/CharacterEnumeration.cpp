// Showing the formatting of the characters to the host, and taking its changes.

#include "chars/EntrySuccessors.h"
#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"
#include "core/Paragraph.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnPlatform/ScopeGuard.h>

#include <algorithm>

using QmkTxt::FontProperty;
using QmkTxt::kFontProperties;
using QmkTxt::kNoIndex;

namespace {

// The entry that stands for the paragraph's attributes. The walks over entries that change them
// start one past it, and a marked character still on it is passed over by ModifyMarkedCharacters
// but not by ResizeMarkedCharacters.
constexpr int32_t kBaseEntry = CHARACTERARRAY::kBaseEntry;

/// Null for a character that has nothing but its paragraph's attributes.
TXT_Attributes* DescribeEntryOf(TXT_Attributes& out, const CHARACTER& character, int rtlTypeNum)
{
    if (character.GetStyleIndex() != kBaseEntry) {
        character.GetContainer()->CharInfoToAttributes(out, character.GetOwnEntry());
    } else if (character.IsRTL()) {
        // A right-to-left character on the base entry still has something to tell, so it gets a
        // description holding just the RTL type number instead of null.
        out.Clear();
        out.SetUseTypeNum(CharacterStyle::RTL, true);
    } else {
        return nullptr;
    }
    // The caller's number replaces the one copied from the entry, but an entry that does not use
    // the RTL type number is left without one.
    if (character.IsRTL() && out.UseTypeNum(CharacterStyle::RTL))
        out.SetTypeNum(CharacterStyle::RTL, rtlTypeNum);
    return &out;
}

/// Asks the host what to change about an entry.
class ChangeRequests
{
public:
    // One pair of attribute objects serves the whole walk, so what Changes returns holds good only
    // until the next Ask.
    ChangeRequests(const CHARACTERARRAY& chars, ModifyAttributesCallback callback, void* context)
        : m_chars(chars), m_callback(callback), m_context(context)
    {}

    /// False when the host wants to stop.
    bool Ask(const CHARINFO& entry)
    {
        m_chars.CharInfoToAttributes(m_current, entry);
        // Without this, an answer the host gave for an earlier entry would be merged into this one
        // as well.
        m_changes.Clear();
        return m_callback(&m_current, &m_changes, m_context) != 0;
    }

    /// Null for none.
    const TXT_Attributes* Changes() const { return m_changes.AnyAttrsEnabled() ? &m_changes : nullptr; }

private:
    const CHARACTERARRAY& m_chars;
    ModifyAttributesCallback m_callback;
    void* m_context;
    TXT_Attributes m_current;
    TXT_Attributes m_changes;
};

// Asks about the entry of a marked character and applies the answer to that character alone. Later
// marked characters from the same entry are then brought along by the successors without another
// question. An entry the host leaves unchanged is not noted. Returning false leaves the changes
// made so far in place.
bool ModifyMarkedCharacters(CHARACTERARRAY& chars, ChangeRequests& requests)
{
    EntrySuccessors successors(chars);
    for (int32_t i = 0; i < chars.GetCount(); ++i) {
        CHARACTER& character = chars.GetAt(i);
        // Read before ApplyAttributes, which can put the character on another entry, because Note
        // has to be told the entry it came from.
        const int32_t oldEntry = character.GetStyleIndex();
        if (!character.IsMarked() || oldEntry == kBaseEntry)
            continue;
        if (successors.Follow(i)) {
            character.SetMarked(false);
            continue;
        }

        if (!requests.Ask(character.GetOwnEntry()))
            return false;
        if (const TXT_Attributes* changes = requests.Changes()) {
            if (!chars.ApplyAttributes(i, *changes, chars.GetParagraphAttributes()))
                return false;
            successors.Note(oldEntry, i);
        }
    }
    return true;
}

// Needed after writing to an entry directly instead of through ApplyAttributes: the stored hash
// and the font data were both worked out from the old properties.
void NoteChangeInPlace(CHARACTERARRAY& chars, CHARINFO& entry)
{
    entry.knownHash = 0;
    chars.UpdateCharInfoFontData(entry, chars.GetParagraphAttributes());
    chars.SetTableChanged(true);
}

// Changes entries where they stand, so the characters on them change together, marked or not, and
// none has to move to another entry. If the host stops, the entry just asked about is not merged,
// but earlier ones keep their changes.
bool ModifyEntries(CHARACTERARRAY& chars, ChangeRequests& requests)
{
    for (int32_t i = kBaseEntry + 1; i < chars.GetCharInfoCount(); ++i) {
        CHARINFO& entry = chars.GetCharInfo(i);
        if (entry.IsFree())
            continue;
        if (!requests.Ask(entry))
            return false;
        if (const TXT_Attributes* changes = requests.Changes()) {
            TXTUTL_MergeCharacterProperties(chars, entry, *changes, /*keepTarget=*/true);
            NoteChangeInPlace(chars, entry);
        }
    }
    return true;
}

// Gathers the indexes up front, so that callers can go on to change attributes, and even lose
// graphics, without disturbing the list they walk.
std::vector<int32_t> IndexesOfGraphics(const CHARACTERARRAY& chars)
{
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < chars.GetCount(); ++i) {
        if (const CHARACTER& character = chars.GetAt(i); character.IsEmbeddedGraphic() && character.GetGraphic())
            indexes.push_back(i);
    }
    return indexes;
}

// Like ModifyMarkedCharacters, but characters on the base entry take part, and the size is applied
// whether or not the host altered it. When the host stops, the size it was just shown is not
// applied.
bool ResizeMarkedCharacters(CHARACTERARRAY& chars, TypeSizeCallback callback, void* context)
{
    EntrySuccessors successors(chars);
    TXT_Attributes resized;
    for (int32_t i = 0; i < chars.GetCount(); ++i) {
        const CHARACTER& character = chars.GetAt(i);
        if (!character.IsMarked() || successors.Follow(i))
            continue;
        int32_t size = character.GetTypeSize(LookMode::Stored);
        if (!callback(&size, context))
            return false;

        resized.Clear();
        resized.SetUseTypeSize(character.GetGlbLang(), true);
        resized.SetTypeSize(character.GetGlbLang(), size);
        const int32_t oldEntry = character.GetStyleIndex();
        if (!chars.ApplyAttributes(i, resized, chars.GetParagraphAttributes()))
            return false;
        successors.Note(oldEntry, i);
    }
    return true;
}

// An entry without a size follows its paragraph, whose size is the caller's to change.
bool ResizeEntries(CHARACTERARRAY& chars, TypeSizeCallback callback, void* context)
{
    // The loop below starts past the base entry, so its font data is brought up to date with the
    // paragraph here.
    chars.UpdateCharInfoFontData(chars.GetCharInfo(kBaseEntry), chars.GetParagraphAttributes());
    for (int32_t i = kBaseEntry + 1; i < chars.GetCharInfoCount(); ++i) {
        CHARINFO& entry = chars.GetCharInfo(i);
        const CGlbLang language = entry.GetGlbLang();
        if (entry.IsFree() || !entry.HoldsFontProperty(language, FontProperty::TypeSize))
            continue;

        int32_t size = entry.GetTypeSize(language);
        // The answer is held back until the size is stored: a host that sets a size and stops in
        // the same call still has that size kept, unlike in ResizeMarkedCharacters.
        const bool goOn = callback(&size, context) != 0;
        entry.SetUseTypeSize(language, true);
        entry.SetTypeSize(language, size);
        NoteChangeInPlace(chars, entry);
        if (!goOn)
            return false;
    }
    return true;
}

/// False when the host's replacement cannot be applied.
bool OfferGraphic(CHARACTERARRAY& chars, int32_t index, const PaintWalk& walk, const TXT_Attributes& paraAttrs)
{
    const uint32_t file = (*chars.GetAt(index).GetGraphic())->DuplicateTempFile();
    uint32_t replacement = 0;
    bool replaced = false;
    // The host may have changed the copy in place, which then lives on as the replacement.
    const BvnPlatform::ScopeExit releaseCopy([&] {
        // Runs on every way out, a throw included. With a copy numbered 7, an accepted answer of 7
        // keeps the file for loading, an accepted answer of 9 releases 7, and a refusal releases 7
        // whatever number was filled in.
        if (!replaced || replacement != file)
            ReleaseGraphicFile(file);
    });
    // Both a nonzero result and a nonzero file are needed. Anything else means the graphic stays,
    // which counts as success and not as failure.
    replaced = walk.onGraphic(file, replacement, walk.context) != 0 && replacement != 0;
    if (!replaced)
        return true;

    // The host's file is outside input: one that cannot be read leaves the graphic as it was, and the walk answers
    // failure rather than throwing at the host. The graphic took the file and has deleted it.
    EmbeddedGraphic graphic;
    try {
        graphic = LoadMetafileGraphic(replacement, chars.GetParagraph().GetTextInfo());
    } catch (const EG_Data_Exception&) {
        return false;
    }
    TXT_Attributes attrs;
    attrs.SetUseEmbeddedGraphic(static_cast<bool>(graphic));
    attrs.SetGraphic(&graphic);
    return chars.ApplyAttributes(index, attrs, paraAttrs);
}

/// False when the host refuses, or its answer cannot be applied.
bool OfferPaint(CHARACTERARRAY& chars, int32_t index, const PaintWalk& walk, const TXT_Attributes& paraAttrs)
{
    // The host sees the entry's own fill and outline where it uses them. Otherwise it sees the
    // paragraph's, or null if the walk does not ask for paragraph defaults.
    const CHARINFO& entry = chars.GetAt(index).GetOwnEntry();
    const WFillHandle* defaultFill = walk.useParagraphDefaults ? paraAttrs.GetCharFill() : nullptr;
    const WOutlineHandle* defaultOutline = walk.useParagraphDefaults ? paraAttrs.GetCharOutline() : nullptr;
    WFillHandle* newFill = nullptr;
    WOutlineHandle* newOutline = nullptr;
    if (!walk.onPaint(entry.UseCharFill() ? entry.GetCharFill() : defaultFill,
                      entry.UseCharOutline() ? entry.GetCharOutline() : defaultOutline, &newFill, &newOutline,
                      walk.context))
        return false;

    // The host gives up ownership of the handles it fills in, so they are freed even when the walk
    // does not apply them.
    std::shared_ptr<WFillHandle> fill(newFill);
    std::shared_ptr<WOutlineHandle> outline(newOutline);
    // With nothing to apply the character just loses its mark. The result is still true, so
    // DoSpecialFillOutline notes the entry as dealt with.
    if (!walk.apply || (!fill && !outline)) {
        chars.GetAt(index).SetMarked(false);
        return true;
    }
    TXT_Attributes attrs;
    attrs.SetCharFill(std::move(fill), chars.GetParagraph().GetStyleSheet());
    attrs.SetCharOutline(std::move(outline));
    return chars.ApplyAttributes(index, attrs, paraAttrs);
}

} // namespace

// Clears the target first, so callers can reuse one object from entry to entry. With asLatin, an
// entry in a non-Latin language also has its font properties written to the Latin slots, replacing
// what was there: a type size of 240 held for that language can then be read as the Latin size
// too.
void CHARACTERARRAY::CharInfoToAttributes(TXT_Attributes& out, const CHARINFO& entry, bool asLatin) const
{
    out.Clear();
    out.MutableStyleset().SetParent(entry.GetAppliedStyleset());
    out.CopyCharacterPropertiesFrom(entry, nullptr, /*remapStyle=*/true);
    // An entry that sets no language takes that of the base entry.
    const CGlbLang language = entry.UseLangID() ? entry.GetGlbLang() : GetEntryLanguage(kBaseEntry);
    out.SetGlbLang(language);
    if (!asLatin || language.IsLatin())
        return;

    for (const FontProperty property : kFontProperties) {
        out.SetUseFontProperty(CharacterStyle::Latin, property, entry.UseFontProperty(language, property));
        out.CopyFontProperty(CharacterStyle::Latin, property, entry, language);
    }
}

// Copies everything, then narrows the use flags to what the entry overrides. The values of the
// other properties stay in the target, so a reader has to check the flag before the value.
void CHARACTERARRAY::CharInfoOverridesToAttributes(TXT_Attributes& out, const CHARINFO& entry) const
{
    CharInfoToAttributes(out, entry);
    for (const CGlbLang category : CharacterStyle::Languages) {
        for (const FontProperty property : kFontProperties)
            out.SetUseFontProperty(category, property, entry.OverrideFontProperty(category, property));
    }
    out.SetUseCharAngle(entry.OverrideCharAngle());
    out.SetUseCharHShift(entry.OverrideCharHShift());
    out.SetUseCharVShift(entry.OverrideCharVShift());
    out.SetUseCharFill(entry.OverrideCharFill());
    out.SetUseCharOutline(entry.OverrideCharOutline());
    out.SetUseCharBackFill(entry.OverrideCharBackFill());
    // The partial flags go off whatever the entry holds, as no override is consulted for them.
    out.SetUsePartialFillProperties(false);
    out.SetUsePartialOutlineProperties(false);
    out.SetUsePartialBackFillProperties(false);
}

// Counts just the entries that have characters. One without a size stands for the paragraph's:
// entries of 200 and none in a paragraph of 240 give 240 and 200. If no entry has characters, the
// range comes back as it was constructed.
TypeSizeRange CHARACTERARRAY::GetLargestAndSmallestTypeSizes() const
{
    TypeSizeRange range;
    for (int32_t i = 0; i < GetCharInfoCount(); ++i) {
        if (!HasCharactersOn(i))
            continue;
        const int32_t size = GetCharInfo(i).TypeSizeOr(GetParagraphAttributes().GetTypeSize(m_sentinel.GetGlbLang()));
        range.largest = std::max(range.largest, size);
        range.smallest = std::min(range.smallest, size);
    }
    return range;
}

bool CHARACTERARRAY::EnumerateAttributes(AttributesCallback callback, void* context, WalkOver scope) const
{
    if (!callback)
        return true;
    TXT_Attributes attrs;
    const auto report = [&](int32_t styleIndex) {
        CharInfoToAttributes(attrs, GetCharInfo(styleIndex), /*asLatin=*/true);
        return callback(&attrs, context) != 0;
    };

    // Stops at the first refusal. Entries without characters are passed over and do not count as
    // one.
    if (scope == WalkOver::Entries)
        return std::ranges::all_of(AllStyleIndexes(), [&](int32_t i) { return !HasCharactersOn(i) || report(i); });

    // Remembers just the last entry reported, so marked characters on entries 3, 3, 5, 3 give
    // three reports: 3, 5, 3. Unmarked characters in between do not break a run.
    int32_t reported = kNoIndex;
    for (const CHARACTER& character : *this) {
        if (!character.IsMarked() || character.GetStyleIndex() == reported)
            continue;
        reported = character.GetStyleIndex();
        if (!report(reported))
            return false;
    }
    return true;
}

// Reports attributes at the start of a run, before the character that opens it. Without
// withParagraph, a left-to-right character on the base entry gives the host a null pointer. The
// same object is refilled for later runs, so the host must not hold on to it.
bool CHARACTERARRAY::EnumerateCharacters(void* context, CharacterCallback onCharacter, AttributesCallback onAttributes,
                                         int rtlTypeNum, bool withParagraph) const
{
    TXT_Attributes attrs;
    const auto describe = [&](int32_t index) {
        if (!withParagraph)
            return DescribeEntryOf(attrs, GetAt(index), rtlTypeNum);
        attrs.Clear();
        m_owner->GetAttributesAtChar(attrs, index, /*withParagraph=*/true, /*withKernOffsets=*/false);
        return &attrs;
    };

    for (int32_t i = 0; i < GetCount(); ++i) {
        const CHARACTER& character = GetAt(i);
        // Direction breaks a run as well as style, since the description depends on it: two
        // left-to-right characters and a right-to-left one on the same entry report attributes at
        // 0 and 2.
        const bool continues =
            i > 0 && character.HasSameStyle(GetAt(i - 1)) && character.IsRTL() == GetAt(i - 1).IsRTL();
        if (onAttributes && !continues && !onAttributes(describe(i), context))
            return false;
        if (onCharacter && !onCharacter(character.IsBullet(), character.GetGlbChar(), context, character.IsRTL()))
            return false;
    }
    return true;
}

bool CHARACTERARRAY::EnumerateAndModifyAttributes(ModifyAttributesCallback callback, void* context, WalkOver scope)
{
    bool walked = true;
    if (callback) {
        // Taken before the walk, because afterwards a character that lost its graphic could not be
        // told from one that never had any. Those that lost it become plain characters below.
        const std::vector<int32_t> graphics = IndexesOfGraphics(*this);
        ChangeRequests requests(*this, callback, context);
        walked = scope == WalkOver::Entries ? ModifyEntries(*this, requests) : ModifyMarkedCharacters(*this, requests);
        for (const int32_t index : graphics) {
            if (!GetAt(index).GetGraphic())
                SetCharKind(index, CharKind::Plain);
        }
    }
    ClearRunEnds();
    // ShapeRange stands first so that it runs even when the walk was cut short, as changes made
    // before the stop still need shaping.
    return ShapeRange(GetParagraphAttributes(), 0, kNoIndex) && walked;
}

// The callback is called without a check, so it must not be null. As above, shaping follows even
// when the host stops early.
bool CHARACTERARRAY::EnumerateAndModifyTypeSizes(void* context, TypeSizeCallback callback, WalkOver scope)
{
    const bool walked = scope == WalkOver::Entries ? ResizeEntries(*this, callback, context)
                                                   : ResizeMarkedCharacters(*this, callback, context);
    ClearRunEnds();
    return ShapeRange(GetParagraphAttributes(), 0, kNoIndex) && walked;
}

// Offers the graphics first, marked or not, then the paint of the marked characters. A failure is
// remembered in the result but does not end the walk, so later characters are still offered.
bool CHARACTERARRAY::DoSpecialFillOutline(const PaintWalk& walk, const TXT_Attributes& paraAttrs)
{
    bool allTaken = true;
    if (walk.onGraphic) {
        for (const int32_t index : IndexesOfGraphics(*this))
            allTaken &= OfferGraphic(*this, index, walk, paraAttrs);
    }

    EntrySuccessors successors(*this);
    for (int32_t i = 0; i < GetCount(); ++i) {
        CHARACTER& character = GetAt(i);
        if (!character.IsMarked())
            continue;
        // Noted only once the offer succeeds. After a refusal, the next marked character on the
        // same entry is therefore offered to the host again.
        const int32_t oldEntry = character.GetStyleIndex();
        if (successors.Follow(i))
            character.SetMarked(false);
        else if (OfferPaint(*this, i, walk, paraAttrs))
            successors.Note(oldEntry, i);
        else
            allTaken = false;
    }
    return allTaken;
}
