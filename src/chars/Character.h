#pragma once

#include <QmkFnt/OpenType.h>
#include <QmkTxt/Character.h>
#include <Styles/PropertyKey.h>
#include <Windows/Types.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/SlotPtr.h"

class CHARACTERARRAY;
class CHARINFO;
class CharacterStyle;
class EmbeddedGraphic;
class FieldData;
class PARAGRAPH;
class TXT_Attributes;
class WGlyphCluster;
class WGlyphClusterFontInfo;
struct StoredCharacterDeleter;

/// Streams hold these values in four bits. One that has no name here behaves as Plain.
enum class CharKind : uint8_t
{
    Plain = 0,
    /// The generated bullet or number at the start of a list paragraph.
    Bullet = 1,
    DropCap = 2,
    /// Shows its font's glyph whatever its code, and lends its style to no neighbour.
    Symbol = 3,
    FieldMarker = 4,
    /// Belongs to the text that a field shows.
    FieldMember = 6,
    EmbeddedGraphic = 7,
};

/// Streams hold these values in four signed bits. From Ignored on, a state is marked on screen.
enum class SpellState : int8_t
{
    Accepted = 0,
    /// The word held the caret when it was last looked at.
    Pending = 1,
    Unchecked = 2,
    Ignored = 3,
    Repeated = 4,
    Misspelled = 5,
    Questionable = 6,
};

/// A character in one of these states still waits for spell checking to look at it.
constexpr bool AwaitsSpellCheck(SpellState state)
{
    return state == SpellState::Unchecked || state == SpellState::Pending;
}

/// One character of a paragraph. It does not hold its look, but names an entry of its container's style table.
class CHARACTER final : public QmkTxt::ICharacter
{
public:
    using Slot = WSlotPtr<CHARACTER, StoredCharacterDeleter>;

    /// Kerning is kept in twentieths of a space.
    static constexpr int32_t kPercentPerKerningStep = 5;

    /// A blank character on entry 0. It is not inserted, and counts no reference.
    explicit CHARACTER(CHARACTERARRAY* container = nullptr) : m_container(container) {}
    /// A stand-in for the source: it has the same place and cluster, but the cluster does not list it.
    CHARACTER(const CHARACTER& source) = default;
    CHARACTER& operator=(const CHARACTER&) = delete;
    ~CHARACTER() override;

    /// The copy has no place and no cluster. Its container is the source's, or with a context the copy of that.
    CHARACTER* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    void CopyFields(const CHARACTER& source, BvnUtl::IDuplicationContext* context);

    // Its place

    CHARACTERARRAY* GetContainer() const { return m_container; }
    bool HasContainer() const { return m_container != nullptr; }
    void SetContainer(CHARACTERARRAY* container) { m_container = container; }
    void SetSlot(const Slot* slot) { m_slot = slot; }
    /// -1 for a character that is in no array. Defined with the array, for it is asked for every cluster of a line.
    inline int32_t GetIndex() const;

    const QmkTxt::IParagraph& GetParagraph() const override;
    PARAGRAPH& _Paragraph() const;

    // What it stores

    CGlbChar GetGlbChar() const override { return m_code; }
    void SetGlbChar(CGlbChar code) { m_code = code; }

    CharKind Kind() const { return m_state.kind; }
    /// Only stores it; CHARACTERARRAY::SetCharKind also looks after the entry.
    void SetKind(CharKind kind) { m_state.kind = kind; }
    bool IsKind(CharKind kind) const { return m_state.kind == kind; }
    bool IsBullet() const override { return IsKind(CharKind::Bullet); }
    bool IsDropCap() const override { return IsKind(CharKind::DropCap); }
    bool IsKind3() const override { return IsKind(CharKind::Symbol); }
    bool IsFieldMarker() const override { return IsKind(CharKind::FieldMarker); }
    bool IsFieldMember() const override { return IsKind(CharKind::FieldMember); }
    bool IsFieldCharacter() const { return IsFieldMarker() || IsFieldMember(); }
    bool IsEmbeddedGraphic() const override { return IsKind(CharKind::EmbeddedGraphic); }

    int32_t GetStyleIndex() const { return m_state.styleIndex; }
    /// Only stores it; CHARACTERARRAY::SetCharStyleIndex also counts the references.
    void SetStyleIndex(int32_t index) { m_state.styleIndex = static_cast<uint16_t>(index); }
    bool HasSameStyle(const CHARACTER& other) const
    {
        return m_container == other.m_container && GetStyleIndex() == other.GetStyleIndex();
    }

    /// From -2048 to 2047; the setter keeps the low twelve bits.
    int32_t GetKerning() const { return m_state.kerning; }
    void SetKerning(int32_t twentieths) { m_state.kerning = static_cast<int16_t>(twentieths); }
    int32_t GetKernPercent() const override { return GetKerning() * kPercentPerKerningStep; }

    SpellState GetSpellState() const { return m_state.spellState; }
    /// A state that waits for spell checking also tells the character's paragraph so.
    void SetSpellState(SpellState state);

    /// Two bits that streams carry and nothing interprets.
    uint8_t GetAuxiliaryState() const { return m_state.auxiliary; }
    void SetAuxiliaryState(uint8_t state) { m_state.auxiliary = state; }

    /// The logical attributes that shaping reported.
    void SetByteFlags(uint8_t flags) { m_state.byteFlags = flags; }
    /// The caret may stop before this character.
    bool GetByteFlag2() const { return (m_state.byteFlags & kCaretStop) != 0; }

    bool IsRTL() const override { return m_state.rightToLeft; }
    void SetRTL(bool on) { m_state.rightToLeft = on; }
    bool IsMarked() const override { return m_state.marked; }
    void SetMarked(bool on) { m_state.marked = on; }
    bool IsNodeSelected() const override { return m_state.nodeSelected; }
    void SetNodeSelected(bool on) { m_state.nodeSelected = on; }
    void ToggleNodeSelected() { SetNodeSelected(!IsNodeSelected()); }
    /// Takes part in the next application of attributes to the selected characters.
    bool IsSelected() const { return m_state.selected; }
    void SetSelected(bool on) { m_state.selected = on; }
    /// The application that is under way has dealt with it.
    bool IsApplied() const { return m_state.applied; }
    void SetApplied(bool on) { m_state.applied = on; }

    // What kind of character it is

    bool IsBreakingSpace() const override { return IsBreakingSpaceEx(false); }
    bool IsBreakingSpaceEx(bool fieldsToo) const
    {
        return m_code <= SPACE && !IsBullet() && !IsKind3() && !IsEmbeddedGraphic() &&
               (fieldsToo || !IsFieldCharacter());
    }
    /// Beware of the name: true for a character that draws something.
    bool IsWhiteSpace() const;
    bool IsDBSpace() const { return m_code.Code() == DBYTE_SPACE.Code() && m_code.IsDBSpace(GetGlbLang()); }
    bool IsFormattingCode() const { return m_code.IsFormattingCodeChar(IsKind3()); }
    bool IsSymbolFont() const;
    /// In a right-to-left language, and neither a left-to-right letter nor a digit.
    bool IsRTLByClass() const;
    /// An ASCII character never is, and most characters are answered without a look at their language.
    bool IsFarEast() const { return !m_code.IsAscii() && IsFarEastBeyondAscii(); }

    bool IsShownAsCapital(std::optional<EFFECT> effect = {}) const override;
    bool IsUpperCase() const override;
    bool HasCase() const override { return GetUpperCase() != GetLowerCase(); }
    CGlbChar GetUpperCase() const override { return m_code.CharUpperLinguistic(GetGlbLang()); }
    CGlbChar GetLowerCase() const override { return m_code.CharLowerLinguistic(GetGlbLang()); }
    void MakeUpperCase() { m_code = GetUpperCase(); }
    void MakeLowerCase() { m_code = GetLowerCase(); }

    // The glyphs that show it

    const std::shared_ptr<WGlyphCluster>& GetGlyphCluster() const { return m_cluster; }
    /// Moves the character from its old cluster's list to the new one's. With `keep` both lists stay as they are.
    void SetGlyphCluster(std::shared_ptr<WGlyphCluster> cluster, bool keep = false);
    /// Takes the context's copy of the source's cluster.
    void RemapGlyphCluster(const CHARACTER& source, BvnUtl::IDuplicationContext& context);
    /// The character's index if every cluster of its line stood for one character: where it is shown.
    int32_t GetClusterFirstIndex() const;
    /// The other way round: the first character of the cluster that is shown at this one's index, or -1.
    int32_t GetClusterLastIndex() const;
    /// The cluster's, or a new one while there is no cluster.
    std::shared_ptr<WGlyphClusterFontInfo> CreateGlyphClusterFontInfo() const;

    // Where its look comes from, in this order. Entry 0 has no say in most of it.

    const TXT_Attributes* GetSharedAttributes() const;
    CHARINFO& GetOwnEntry() const;
    const TXT_Attributes& GetParagraphAttributes() const;

    // Its look

    CGlbLang GetGlbLang() const override;

    int GetTypeNum(LookMode mode, ForLanguage lang = {}) const override;
    int32_t GetTypeSize(LookMode mode, ForLanguage lang = {}) const override;
    uint32_t GetWeight(LookMode mode, ForLanguage lang = {}) const override;
    bool GetItalic(LookMode mode, ForLanguage lang = {}) const override;
    UNDERLINE GetUnderline(LookMode mode, ForLanguage lang = {}) const override;
    OVERLINE GetOverline(LookMode mode, ForLanguage lang = {}) const override;
    STRIKEOUT GetStrikeOut(LookMode mode, ForLanguage lang = {}) const override;
    SCRIPT GetScript(LookMode mode, ForLanguage lang = {}) const override;
    EFFECT GetEffect(LookMode mode, ForLanguage lang = {}) const override;
    const VariableAxisMap& GetVariableAxes(LookMode mode, ForLanguage lang = {}) const;
    FONTSTYLE GetFontStyle(LookMode mode, ForLanguage lang = {}) const override;
    /// The same. True when the shared attributes had a say in one of the style's fields.
    bool BuildFontStyle(FONTSTYLE& style, LookMode mode, ForLanguage lang = {}) const;
    uint32_t GetCodePage(LookMode mode) const override;
    uint32_t GetUnvalidatedCodePage(LookMode mode) const;
    std::vector<opentype_feature_record> GetOpenTypeFeatureRecords() const;
    /// The value that the entry holds itself, else the paragraph's.
    int32_t GetIntProperty(Styles::PropertyKey key) const;

    int32_t GetCharHShift(ShiftPart part, LookMode mode) const override;
    int32_t GetCharVShift(ShiftPart part, LookMode mode) const override;
    int32_t GetCharAngle(ShiftPart part, LookMode mode) const override;

    int32_t GetFontMetric0() const override;
    int32_t GetFontMetric1() const override;
    int32_t GetFontMetric2() const override;
    int32_t GetFontMetric3() const override;
    int32_t GetFontMetric4() const override;

    WFillHandle* GetFill(LookMode mode) const override;
    WOutlineHandle* GetOutline(LookMode mode) const override;
    /// The paragraph's counts only under a formatter that paints it behind characters.
    WFillHandle* GetBackFill(LookMode mode) const override;
    /// What a hot link or an anchor is to stand out with, or null.
    WFillHandle* GetHighlightFill() const;
    /// The back fill too.
    bool HasSameFillAndOutline(const CHARACTER& other) const;

    const char16_t* GetAnchor(LookMode mode) const override;
    const char16_t* GetHotLink(LookMode mode) const override;
    const EmbeddedGraphic* GetGraphic() const;
    FieldData* GetFieldData() const;
    /// The size of an inline graphic: as high as a capital of the font. Without a graphic the width is 0.
    SIZE GetExactExtents(LookMode mode) const;

    Styles::Style* GetAppliedStyleset(LookMode mode) const override;
    Styles::Style* GetAppliedCharacterStyle(LookMode mode) const override;
    const Styles::Style& GetStyleset() const override;
    const Styles::Style& GetEntryStyleset() const override;

    // Reading the look back

    /// Stores what the character does not merely inherit from a named style. Only the flags of fills, outline and
    /// attachments are changed.
    void GetAttributes(TXT_Attributes& out, bool withKernOffsets) const;
    /// Each shares the handle with the target, and answers whether there is one.
    bool CopyFillTo(CharacterStyle& target, LookMode mode) const;
    bool CopyOutlineTo(CharacterStyle& target, LookMode mode) const;
    bool CopyBackFillTo(CharacterStyle& target, LookMode mode) const;

private:
    bool IsFarEastBeyondAscii() const;
    static constexpr uint8_t kCaretStop = 1 << 2;

    struct State
    {
        uint16_t styleIndex : 12 = 0;
        int16_t kerning : 12 = 0;
        CharKind kind = CharKind::Plain;
        SpellState spellState = SpellState::Unchecked;
        uint8_t byteFlags = kCaretStop;
        uint8_t auxiliary : 2 = 0;
        bool marked : 1 = false;
        bool nodeSelected : 1 = false;
        bool selected : 1 = false;
        bool applied : 1 = false;
        bool rightToLeft : 1 = false;
    };

    std::shared_ptr<IBvnGlyphCluster> ShareGlyphCluster() const override;

    CGlbChar m_code;
    State m_state;
    CHARACTERARRAY* m_container;
    const Slot* m_slot = nullptr;
    std::shared_ptr<WGlyphCluster> m_cluster;
};
