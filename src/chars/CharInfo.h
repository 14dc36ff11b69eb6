#pragma once

#include <QmkTxt/CharacterProperties.h>
#include <Styles/Style.h>

#include <cstdint>
#include <memory>

class CHARACTERARRAY;

/// What layout needs to know of an entry's font without making it.
struct CharInfoMetrics
{
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t hyphenWidth = 0;
    int32_t spaceWidth = 0;
    int32_t leaderWidth = 0;

    bool operator==(const CharInfoMetrics&) const = default;
};

class WFillHandle;
class WOutlineHandle;

/// A fill or outline that a stream brought and the load has yet to bind: the object itself or, in the oldest forms,
/// the number that the host gave it.
template <typename Handle>
struct LoadedHandle
{
    std::shared_ptr<Handle> object;
    uint32_t identity = 0;

    bool IsEmpty() const { return !object && identity == 0; }
};

/// The bookkeeping of an entry, which says nothing about its formatting.
struct CharInfoState
{
    /// The characters that name the entry, and one more for entry 0.
    int32_t refCount = 0;
    /// Set while the validation of the table has yet to come to this entry.
    bool fontCheckPending = false;
    /// Renewed before every shaping.
    CharInfoMetrics metrics;
    /// As last computed from the entry's own language and font.
    CharInfoMetrics ownMetrics;
    /// CHARINFO::Hash as last computed, or 0. One that is out of date only delays the merging of equal entries.
    size_t knownHash = 0;
    /// What a reader found and left for the remap after the load to bind.
    LoadedHandle<WFillHandle> loadedFill;
    LoadedHandle<WOutlineHandle> loadedOutline;
    LoadedHandle<WFillHandle> loadedBackFill;

    bool IsFree() const { return refCount < 1; }
};

/// An entry of a paragraph's style table: the formatting that some of its characters share.
class CHARINFO final : public CharacterProperties, public CharInfoState
{
public:
    /// Holds and uses nothing.
    CHARINFO();
    /// Takes the source's count too.
    CHARINFO(const CHARINFO& source, QmkTxt::IDuplicationContext* context = nullptr);

    void CopyFrom(const CHARINFO& source, QmkTxt::IDuplicationContext* context);
    /// The applied stylesets stay where they are.
    void Swap(CHARINFO& other);
    /// Empties the character style, and makes the styleset, which may be null, the applied one.
    void ResetStyle(const Styles::Style* appliedStyleset);

    /// Whether both give their characters the same look and attachments. Only the font of each one's own language
    /// counts.
    bool IsEqual(const CHARINFO& other) const;
    /// The same for equal entries, and never 0.
    size_t Hash() const;

    /// Whether the entry has a value, itself or from a named style. Without one its characters follow their paragraph.
    bool HoldsFontProperty(CGlbLang category, QmkTxt::FontProperty property) const;
    /// That of its own language, if the entry uses and holds one.
    int TypeNumOr(int inherited) const;
    int32_t TypeSizeOr(int32_t inherited) const;

    Styles::Style& GetCharacterStyle() override { return *m_characterStyle; }
    const Styles::Style& GetCharacterStyle() const override { return *m_characterStyle; }

    /// The entry's own styleset, which holds the character style.
    const Styles::Style& GetStyleset() const { return m_styleset; }
    /// Whoever may have added, removed or replaced a substyle must call UpdateSubstyleCache before any other use.
    Styles::Style& MutableStyleset() { return m_styleset; }
    Styles::Style* GetAppliedStyleset() const { return m_styleset.GetParent(); }
    /// Also drops the paragraph and frame substyles, which mean nothing to a character.
    void UpdateSubstyleCache() override;

private:
    Styles::Style m_styleset{nullptr, Styles::StyleCategoryName};
    Styles::Style* m_characterStyle = nullptr;
};

/// Whether both ask, each for its own language, for the same face in any character set, at one size and with one
/// setting of its axes.
bool TXTUTL_IsSameFontIgnoringCharset(const CharacterProperties& a, const CharacterProperties& b);

/// Merges the source into an entry that is, or is to be, the owner's. A source that uses no language stands for the
/// owner's base language. Without `keepTarget` the entry is emptied first, all but its count.
void TXTUTL_MergeCharacterProperties(const CHARACTERARRAY& owner, CHARINFO& target, const CharacterProperties& source,
                                     bool keepTarget);
