#pragma once

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "chars/CharacterStore.h"
#include "core/GapArray.h"

#include <QmkFnt/Font.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/StyleCallbacks.h>
#include <QmkTxt/TextCallbacks.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class _IOpenTypeSuggestions;
class IBavinCmn_Doc;
class TextStreamReader;
class TextStreamWriter;
struct SHAREDDATA;
struct TEXTINFO;
struct UDIPort;
namespace QmkTxt {
class WFormatter;
}

class CHARACTERARRAY;

using WCharGapArray = WSlotGapArray<CHARACTER, StoredCharacterDeleter>;

/// What the language and font that a new character got made of the entry it took from its neighbour. The characters
/// that follow it in a run of insertions, coming from the same entry with the same language and font, go to the same
/// entry without the record being built and interned again. Whoever holds it forgets it whenever anything besides
/// these insertions may have changed the paragraph's entries.
///
/// It also keeps, for the whole run, what fonts and the ranges of Unicode answer about the characters, which no entry
/// changes: a run belongs to one call on one thread, so these answers are neither shared nor forgotten.
class EntryReuse
{
public:
    struct Key
    {
        const CHARACTERARRAY* chars = nullptr;
        const TXT_Attributes* paraAttrs = nullptr;
        int32_t source = 0;
        CharKind kind = CharKind::Plain;
        CGlbLang language{};
        int font = 0;
        /// The font was searched for, and so counts even where an unset record answers the same.
        bool searchedFont = false;

        bool operator==(const Key&) const = default;
    };

    /// The entry that a character of that key went to, if one did since the last time this was forgotten.
    std::optional<int32_t> Find(const Key& key) const
    {
        return m_last && m_last->key == key ? std::optional(m_last->styleIndex) : std::nullopt;
    }
    void Remember(const Key& key, int32_t styleIndex) { m_last = Outcome{key, styleIndex}; }
    void Forget() { m_last.reset(); }

    /// Whether the font has the character, as the font itself answers. Fonts stay as they are for the whole run, so
    /// the answers for plain one-byte codes are kept for the font last asked, which the characters of a run rarely
    /// leave; any other character, or another font, asks the font again.
    std::optional<bool> IsCharDefinedInFont(int typeNum, CGlbChar ch);
    /// Whether the character belongs to the language's ranges of Unicode; kept in the same way for the language last
    /// asked.
    bool IsCharValidForLang(CGlbChar ch, CGlbLang language);
    /// Whether the font is made for a character set other than the language's; kept for the last font and language.
    bool IsFontForOtherCharSet(int typeNum, CGlbLang language);

private:
    struct Outcome
    {
        Key key;
        int32_t styleIndex = 0;
    };
    std::optional<Outcome> m_last;

    static constexpr size_t kKeptCodes = 256;
    static bool IsKeptCode(CGlbChar ch) { return ch.ExtraData() == CGlbExtraData() && ch.Code() < kKeptCodes; }

    int m_answeringFont = 0;
    std::array<std::optional<bool>, kKeptCodes> m_definedCodes{};
    CGlbLang m_answeringLanguage{};
    std::array<std::optional<bool>, kKeptCodes> m_codesInLanguage{};
    struct CharSetAnswer
    {
        int typeNum = 0;
        CGlbLang language{};
        bool other = false;
    };
    std::optional<CharSetAnswer> m_charSetAnswer;
};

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
    /// When given, the character's direction in place of the one its language has.
    std::optional<bool> rightToLeft;
    /// What to give the character beyond its neighbour's style, or null.
    const TXT_Attributes* attributes = nullptr;
    /// The language whose code page the character is re-encoded from when its font is an ANSI-only one.
    CGlbLang conversionLanguage{};
    /// When given, told whether the character needed more than its neighbour's style.
    bool* changed = nullptr;
    /// When given, receives the font that had to be replaced for lack of the character.
    std::optional<int>* replacedFont = nullptr;
    /// When given, what the earlier characters of a run made of their entries, which this one may take over.
    EntryReuse* reuse = nullptr;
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

enum class WalkOver
{
    MarkedCharacters,
    /// Each entry once, for when all characters are meant.
    Entries,
};

/// A walk over fills and outlines.
struct PaintWalk
{
    FillOutlineCallback onPaint = nullptr;
    /// May be null.
    GraphicFileCallback onGraphic = nullptr;
    void* context = nullptr;
    /// Whether the fills and outlines that come back are applied.
    bool apply = false;
    /// Characters without a fill or an outline of their own report their paragraph's, and else null.
    bool useParagraphDefaults = false;
};

/// Of no sizes at all, as it starts out, the smallest is above the largest.
struct TypeSizeRange
{
    static constexpr int32_t kNoSmallest = 0x1FFFFFFF;

    int32_t largest = 0;
    int32_t smallest = kNoSmallest;

    bool operator==(const TypeSizeRange&) const = default;
};

/// How characters are placed when their font is searched for other glyphs.
struct SuggestionQuery
{
    FontHandle font = nullptr;
    CGlbLang language{};
    bool rightToLeft = false;
    /// Counts only for a vertical font.
    bool vertical = false;
    /// Takes in the two characters before the range, and whole clusters. Forms are then told apart by their glyphs.
    bool widen = false;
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
    /// Tells the paragraph's text, whose controls depend on it.
    void SetRTLEnabled(bool on)
    {
        m_rtlEnabled = on;
        TellTextOfDirection();
    }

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
    /// Puts a copy of the character there, in no cluster, and does nothing else.
    CHARACTER& PlaceCharacter(int32_t index, const CHARACTER& character);
    /// Puts a blank character there once `fill` has given it its fields, in no cluster, and does nothing else.
    template <typename Fill> CHARACTER& PlaceNewCharacter(int32_t index, Fill&& fill)
    {
        CharacterStore::Owned character = m_store.MakeBlank();
        fill(*character);
        return Place(index, std::move(character));
    }
    /// Room for that many characters in all, for a caller that is about to place them one after another.
    void ReserveCharacters(int32_t count) { m_characters.Reserve(count); }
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
    /// Whether any character names the entry.
    bool HasCharactersOn(int32_t styleIndex) const
    {
        return GetCharInfo(styleIndex).refCount > (styleIndex == kBaseEntry ? 1 : 0);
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
    /// Gives each character an empty record, unless there are records. The path then decides where the characters
    /// stand: they lose their own shifts, except in a paragraph with a drop cap.
    void CreateFittedKernInfo();
    /// Null without records, and for the sentinel. In an empty array any other character gets the default record.
    KernInfo* GetFittedKernInfo(const CHARACTER& character) const;
    /// What an empty paragraph answers; placement keeps it at the path's direction where the text starts.
    KernInfo& DefaultFittedKernInfo() const { return m_defaultKernInfo; }
    /// Fills `out` from character `first` on, if there are records, and answers how many characters that covers.
    int32_t GetFittedKernInfoRange(std::span<KernInfo> out, int32_t first) const;
    /// Turns the records into the characters' own shifts and angles, further along by `extraShift`, a length. The
    /// records go even when that fails.
    bool BakeFittedKernInfo(const TXT_Attributes& paraAttrs, int32_t extraShift = 0);
    /// Drops the records unbaked, and empties the default one.
    void FreeFittedKernInfo();

    // Applying attributes. These fail when the style table is full, and leave such characters as they were.

    bool ApplyAttributes(int32_t index, const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs,
                         const ApplyOptions& options = {});
    /// Spares the fonts and languages that some characters cannot do without. The selection is partly used up.
    bool ApplyAttributesToSelected(const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs, int fallbackFont = 0);
    /// Returns every character to the paragraph's look, in the language of its counterpart in the source, and in that
    /// one's font where the paragraph's will not do. Nothing happens unless the two are equally long.
    void CopyFontsFrom(const CHARACTERARRAY& source);
    /// Reads the character's bytes in its font's code page as those of the code page that `attrs` asks for. False when
    /// it is a glyph index or either page is unknown.
    bool ReEncodeCharacter(const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs, CHARACTER& character) const;
    /// The index of an equal entry, or of this one, with a count of 0, when it had to be added. -1 when there is no
    /// room.
    int32_t FindOrAddCharInfo(std::unique_ptr<CHARINFO> entry, const TXT_Attributes& paraAttrs);

    // Searching and enumerating. A walk answers false when a callback stopped it.

    /// Narrows the range to its first run of characters that have all that `attrs` uses, or makes it invalid.
    bool MatchesAttributes(const TXT_Attributes& attrs, QmkTxt::SimpleCharRange& range) const;

    /// `asLatin` repeats the font of the entry's own category in the Latin one.
    void CharInfoToAttributes(TXT_Attributes& out, const CHARINFO& entry, bool asLatin = false) const;
    /// The same, with only those style values in use that the entry holds itself.
    void CharInfoOverridesToAttributes(TXT_Attributes& out, const CHARINFO& entry) const;
    TypeSizeRange GetLargestAndSmallestTypeSizes() const;

    /// The callback may be null.
    bool EnumerateAttributes(AttributesCallback callback, void* context, WalkOver scope) const;
    /// The attributes are reported before each stretch of one entry and direction. `withParagraph` asks for all that a
    /// character has, its paragraph's values included, in place of its entry's.
    bool EnumerateCharacters(void* context, CharacterCallback onCharacter, AttributesCallback onAttributes,
                             int rtlTypeNum, bool withParagraph) const;
    /// These two end in shaping the whole paragraph, and also answer false when that fails. The first takes null.
    bool EnumerateAndModifyAttributes(ModifyAttributesCallback callback, void* context, WalkOver scope);
    bool EnumerateAndModifyTypeSizes(void* context, TypeSizeCallback callback, WalkOver scope);
    /// Offers every inline graphic, and the fill and outline of the marked characters once for each entry, which uses
    /// up their marks. It goes on after a refusal.
    bool DoSpecialFillOutline(const PaintWalk& walk, const TXT_Attributes& paraAttrs);

    // Upkeep of the style table

    /// Also has the character's line shaped again, and its spelling checked when its language changes.
    void SetCharStyleIndex(int32_t index, int32_t styleIndex);
    void ReleaseCharInfo(int32_t styleIndex);
    /// Takes any index. An inline graphic becomes a space, and a drop cap gets an entry of its own.
    void SetCharKind(int32_t index, CharKind kind);
    void MergeEqualCharInfos();
    /// Counts the references anew and closes the gaps in the table; `trim` drops the free entries that then end it.
    void CompactCharInfos(bool trim);
    /// Completes the entries from the paragraph's character style, and joins those that then hold the same. True when
    /// it joined any.
    bool SimplifyCharacterStyles(const Styles::Style* owner, const CharacterPropertiesData& baseData);
    /// When no character is on entry 0, makes the commonest plain formatting the paragraph's, and answers true. Unless
    /// `always`, it leaves the table alone while a document is saved or loaded.
    bool PromoteDominantCharInfo(PARAGRAPH& paragraph, bool always);
    /// The reverse: the characters of entry 0 get an entry that spells out the paragraph's formatting.
    void DetachBaseCharInfo(const PARAGRAPH& paragraph);

    // Measuring and shaping

    /// Repairs style indexes and right-to-left languages, and renews the entries' measurements. True when any of that
    /// changed something, and it has then merged equal entries.
    bool ValidateCharInfoFonts(const TXT_Attributes& paraAttrs);
    /// Renews both sets of measurements from the entry's own language and font.
    void UpdateCharInfoFontData(CHARINFO& entry, const TXT_Attributes& paraAttrs) const;
    /// Renews the first set; by an estimate when the font is null. With a sample it goes by the ink of that character.
    void ComputeCharInfoExtents(FontHandle font, CHARINFO& entry, const TXT_Attributes& paraAttrs,
                                CGlbChar sample = {}) const;

    /// Validates the table, then shapes the runs that overlap the range; to the end for a negative `last`.
    bool ShapeRange(const TXT_Attributes& paraAttrs, int32_t first, int32_t last);

    /// Whether the font has other glyphs for first..last, where -1 is the end. `out` may be null.
    bool GetOpenTypeSuggestions(int32_t first, int32_t last, const SuggestionQuery& query, _IOpenTypeSuggestions* out);
    /// A value of the "rand" feature for the character.
    int32_t GetRandomOpenTypeSuggestion(int32_t index, const SuggestionQuery& query) const;

    // The logical text stream

    /// Writes the style entries in use and the characters first to last, inclusive; 1 when the port took them all.
    int RenderLogicalContent(UDIPort* port, int32_t first, int32_t last, bool withShifts);

    // Records of a text stream. Each raises the stream's count by what it moved.

    int Read16(TextStreamReader& in);
    /// `info` serves the inline graphics; the loader option is the code page that text of old versions is taken to be in.
    int Read32(TextStreamReader& in, const QmkTxt::TextReadMetaData& meta, int streamVersion, TEXTINFO& info,
               unsigned loaderOption, const Styles::StyleSheet& sheet);
    /// The paragraph's attributes give the effective font style of each entry.
    int Write16(TextStreamWriter& out, const TXT_Attributes& paraAttrs);
    int Write32(TextStreamWriter& out, int streamVersion, const TXT_Attributes& paraAttrs,
                const Styles::StyleSheet& sheet);
    /// For the readers: the entry goes at the end of the table, whatever the counts.
    void AppendLoadedCharInfo(std::unique_ptr<CHARINFO> entry);
    /// Replaces the fitted-text records by these, one a character. The characters of old streams come later.
    void SetFittedKernInfos(std::span<const KernInfo> records);
    /// No characters, none waiting and no fitted-text records; entry 0 alone, in the language.
    void ResetForRead(CGlbLang baseLanguage);
    /// Has the host's callbacks replace what a load brought; while it runs, the array reads `scratch` in place of the
    /// paragraph's attributes.
    int RemapAfterRead(void* context, const IBavinCmn_Doc* document, FontRemapCallback remapFont,
                       HandleRemapCallback remapFill, HandleRemapCallback remapOutline, const TXT_Attributes& paraAttrs,
                       TXT_Attributes& scratch, void* remapContext, int streamVersion);

    // Appending

    /// The characters keep their look. What exceeds kMaxCharacters is dropped with a warning, which is no failure.
    bool AppendCharacters(const CHARACTERARRAY& source, const TXT_Attributes& paraAttrs);
    /// Tells the user that characters were left out.
    static void ShowParagraphFullWarning();

private:
    friend struct StoredCharacterDeleter;

    CHARACTER& Place(int32_t index, CharacterStore::Owned character);
    /// The text of the paragraph answers anew whether its right-to-left controls show.
    void TellTextOfDirection() const;
    void CreateCharacter(int32_t index, const CharInsertion& insertion, CGlbLang language);
    void InsertFittedKernRecord(int32_t index);
    /// What a record that is about to be inserted would have before it, or at the start after it.
    KernInfo KernInfoBeside(int32_t index) const;
    /// Entry 0 holds nothing but a language. This is an entry that holds what it stands for.
    std::unique_ptr<CHARINFO> SpellOutBaseEntry(const TXT_Attributes& paraAttrs) const;
    std::vector<int32_t> AllStyleIndexes() const;
    void RecountCharInfos();
    /// Moves the characters of each entry i to entry `targets[i]`.
    void RedirectCharInfos(std::span<const int32_t> targets);
    /// Puts the character on entry 0 when its own does not exist, and then answers true.
    bool RepairStyleIndex(CHARACTER& character);

    PARAGRAPH* m_owner;
    SHAREDDATA* m_sharedData;
    const TXT_Attributes* m_attributesOverride = nullptr;

    std::vector<std::unique_ptr<CHARINFO>> m_charInfos;
    /// Outlives the characters that it holds.
    CharacterStore m_store{*this};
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

inline int32_t CHARACTER::GetIndex() const
{
    return m_container ? m_container->IndexOfSlot(m_slot) : QmkTxt::kNoIndex;
}
