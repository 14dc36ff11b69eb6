#pragma once

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "core/GapArray.h"

#include <QmkTxt/FittedText.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct SHAREDDATA;
namespace QmkTxt {
class WFormatter;
}

/// A character on its way into a paragraph.
struct CharInsertion
{
    /// Code 0 stands for a space.
    CGlbChar code;
    CharKind kind = CharKind::Plain;
    /// The language it was typed in; none continues the neighbour's.
    CGlbLang language{};
    /// In twentieths. It counts only when there is no neighbour to take the style from.
    int32_t kerning = 0;
    /// Which side is searched first for that neighbour.
    bool preferPrevious = true;
    /// An ASCII letter typed in a far-east or right-to-left language becomes English.
    bool languageSwitch = true;
    /// What to give the character beyond its neighbour's style, or null.
    const TXT_Attributes* attributes = nullptr;
    /// The language whose code page the character is re-encoded from when its font is an ANSI-only one.
    CGlbLang conversionLanguage{};
    /// When given, told whether the character needed more than its neighbour's style.
    bool* changed = nullptr;
    /// When given, receives as its Latin face the font that had to be replaced for lack of the character.
    CharacterStyle* fontRecord = nullptr;
};

struct ApplyOptions
{
    /// Rewrites OpenType features and validated weights even where they do not change.
    bool force = false;
    /// Skips the search for a font that suits the character's language.
    bool keepFont = false;
    /// When above 0, tried if the language's font lacks the character.
    int fallbackFont = 0;
};

struct AscentDescent
{
    int32_t ascent = 0;
    int32_t descent = 0;

    bool operator==(const AscentDescent&) const = default;
};

/// The characters of a paragraph and the table of style entries that they share. Indexes are the caller's to keep in
/// range, unless an operation says otherwise.
class CHARACTERARRAY final : public BvnUtl::Duplicatable
{
public:
    using KernInfo = FitToPathAPI::FittedTextKernInfo;

    static constexpr int32_t kMaxCharacters = 32000;
    /// A character has twelve bits to name its entry with.
    static constexpr int32_t kMaxCharInfos = 4096;
    /// Carries the paragraph's language, and stands for the characters without formatting of their own.
    static constexpr int32_t kBaseEntry = 0;

    /// A character of an old stream, which cannot be decoded until its font is known.
    struct PendingCharacter
    {
        std::unique_ptr<CHARACTER> character;
        uint16_t rawCode = 0;
    };

    /// Without `rightToLeft` the host's default direction counts. Neither constructor calls the owner.
    CHARACTERARRAY(PARAGRAPH& owner, SHAREDDATA* sharedData, CGlbLang language, std::optional<bool> rightToLeft = {});
    CHARACTERARRAY(PARAGRAPH& owner, const CHARACTERARRAY& source, QmkTxt::IDuplicationContext& context);
    CHARACTERARRAY(const CHARACTERARRAY&) = delete;
    CHARACTERARRAY& operator=(const CHARACTERARRAY&) = delete;
    ~CHARACTERARRAY() override;

    /// The copy's owner is the source's, as far as the context does not map that.
    CHARACTERARRAY* Duplicate(BvnUtl::IDuplicationContext* context) const override;

    // Its surroundings

    PARAGRAPH& GetParagraph() const { return *m_owner; }
    /// Throws std::runtime_error when the paragraph belongs to no text.
    QmkTxt::WFormatter& GetFormatter() const;
    SHAREDDATA* GetSharedData() const { return m_sharedData; }
    void SetSharedData(SHAREDDATA* sharedData) { m_sharedData = sharedData; }
    /// Null unless they are in force.
    const TXT_Attributes* GetSharedAttributes() const;
    const TXT_Attributes& GetParagraphAttributes() const;
    /// Until it is reset to null, the record stands in for the paragraph's attributes.
    void SetParagraphAttributesOverride(const TXT_Attributes* attributes) { m_attributesOverride = attributes; }

    /// False after a failed read.
    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }
    bool IsRTLEnabled() const { return m_rtlEnabled; }
    void SetRTLEnabled(bool on) { m_rtlEnabled = on; }

    // The characters

    int32_t GetCount() const { return m_characters.Size(); }
    bool IsEmpty() const { return m_characters.IsEmpty(); }
    CHARACTER& GetAt(int32_t index) const { return *m_characters.GetAt(index); }
    /// The last character for an index past it; the sentinel for a negative one, and in an empty array.
    CHARACTER& GetAtClamped(int32_t index) const
    {
        index = std::min(index, GetCount() - 1);
        return index < 0 ? m_sentinel : GetAt(index);
    }
    WCharGapArray::Iterator begin() const { return m_characters.begin(); }
    WCharGapArray::Iterator end() const { return m_characters.end(); }
    int32_t IndexOfSlot(const CHARACTER::Slot* slot) const { return m_characters.IndexOfSlot(slot); }

    /// Stands for the end of the paragraph. It is on entry 0 and has no index.
    CHARACTER& GetSentinel() const { return m_sentinel; }
    bool IsSentinel(const CHARACTER& character) const { return &character == &m_sentinel; }

    /// Gives the character a neighbour's style, and a language and a font that can show it. False for an index outside
    /// 0..count. Keeping to kMaxCharacters is the caller's business.
    bool InsertChar(int32_t index, const TXT_Attributes& paraAttrs, const CharInsertion& insertion);
    /// Inserts a copy of the source, or a blank character, with its neighbour's fitted-text record. The entries' counts
    /// and the run ends are left to the caller.
    CHARACTER& InsertCharacter(int32_t index, const CHARACTER* source, bool noKernRecord = false);
    /// Puts the character there and does nothing else.
    CHARACTER& PlaceCharacter(int32_t index, std::unique_ptr<CHARACTER> character);
    void RemoveAndFree(int32_t index);

    std::vector<PendingCharacter>& PendingCharacters() { return m_pendingCharacters; }

    // The style table

    int32_t GetCharInfoCount() const { return static_cast<int32_t>(m_charInfos.size()); }
    CHARINFO& GetCharInfo(int32_t styleIndex) const { return *m_charInfos[styleIndex]; }
    /// The entry's own language, else the paragraph's.
    CGlbLang GetEntryLanguage(int32_t styleIndex) const
    {
        const CHARINFO& entry = GetCharInfo(styleIndex);
        return (entry.UseLangID() ? entry : GetCharInfo(kBaseEntry)).GetGlbLang();
    }
    /// Puts the entry in the first free place after entry 0, with the count that it has. -1 when the table is full.
    int32_t AddCharInfo(std::unique_ptr<CHARINFO> entry);
    /// For the readers, which then supply a whole table: none at all, and that many free entries.
    void FreeCharInfos() { m_charInfos.clear(); }
    void ResizeCharInfos(int32_t count);
    /// Entries were added or freed, so merging and compacting them may be worth while.
    bool IsTableChanged() const { return m_tableChanged; }
    void SetTableChanged(bool changed) { m_tableChanged = changed; }

    // Runs and clusters

    /// The last index of each run of characters that are shaped together, ascending. Empty until it is rebuilt.
    const std::vector<int32_t>& GetRunEnds() const { return m_runEnds; }
    void ClearRunEnds() { m_runEnds.clear(); }
    void RebuildRunEnds();

    /// Over the visible characters of first..last, where a negative `last` is the end. Without any, that of the nearest
    /// one before them short of a drop cap, and failing that of entry 0.
    AscentDescent GetMaxAscentDescent(int32_t first, int32_t last) const;
    /// Each once, in the order of their characters. Unformatted characters contribute one null.
    std::vector<std::shared_ptr<WGlyphCluster>> GetGlyphClusters(int32_t first, int32_t last) const;

    // Text on a path

    bool HasFittedKernInfo() const { return m_kernInfos != nullptr; }
    KernInfo* GetFittedKernInfo(const CHARACTER& character) const;
    /// Fills `out` from character `first` on, if there are records, and answers how many characters that covers.
    int32_t GetFittedKernInfoRange(std::span<KernInfo> out, int32_t first) const;
    void FreeFittedKernInfo();

    // Applying attributes

    bool ApplyAttributes(int32_t index, const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs,
                         const ApplyOptions& options = {});

    // Upkeep of the style table

    void ReleaseCharInfo(int32_t styleIndex);
    void SetCharKind(int32_t index, CharKind kind);
    /// Renews the entries' measurements. True when it had to repair something, and has then merged equal entries.
    bool ValidateCharInfoFonts(const TXT_Attributes& paraAttrs);
    void MergeEqualCharInfos();
    void CompactCharInfos(bool trim);
    /// Each of these answers whether it changed anything.
    bool SimplifyCharacterStyles(const Styles::Style* owner, const CharacterPropertiesData& baseData);
    bool PromoteDominantCharInfo(PARAGRAPH& paragraph, bool always);

    /// Validates the table, then shapes the runs that overlap the range; to the end for a negative `last`.
    bool ShapeRange(const TXT_Attributes& paraAttrs, int32_t first, int32_t last);

    // Appending

    /// What exceeds kMaxCharacters is dropped with a warning, which is no failure.
    bool AppendCharacters(const CHARACTERARRAY& source, const TXT_Attributes& paraAttrs,
                          const TXT_Attributes& sourceParaAttrs);

private:
    void CreateCharacter(int32_t index, const CharInsertion& insertion, CGlbLang language);
    void InsertFittedKernRecord(int32_t index);
    /// What a record that is about to be inserted would have before it, or at the start after it.
    KernInfo KernInfoBeside(int32_t index) const;

    PARAGRAPH* m_owner;
    SHAREDDATA* m_sharedData;
    const TXT_Attributes* m_attributesOverride = nullptr;

    std::vector<std::unique_ptr<CHARINFO>> m_charInfos;
    WCharGapArray m_characters;
    mutable CHARACTER m_sentinel{this};
    std::vector<int32_t> m_runEnds;
    std::vector<PendingCharacter> m_pendingCharacters;

    /// One for each character while the text is fitted to a path.
    std::unique_ptr<WGapArray<KernInfo>> m_kernInfos;
    /// Answers for an empty paragraph.
    mutable KernInfo m_defaultKernInfo;

    bool m_valid = true;
    bool m_tableChanged = false;
    bool m_rtlEnabled = false;
};
