#pragma once

#include <BvnMath/Angle.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/Glyphs.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "glyphs/GlyphClusterData.h"

class CHARACTER;
class WGlyphClusterList;
class WGlyphRun;
class WOrphanGlyphCluster;
struct MATRIX;
enum class CharKind : uint8_t;
namespace QmkTxt {
struct CharHit;
}

/// The side on which an enhanced caret shows the text that it belongs to.
enum class CaretFoot
{
    Right,
    None,
    Left,
};

struct CaretCurve
{
    QmkCrv::Polycurve outline;
    POINT hotSpot;
};

/// The glyphs that show one or more characters.
///
/// What it looks like is a shared record, so a change of glyphs costs a search of the pool. Where it stands is its own,
/// and costs nothing to change.
class WGlyphCluster : public IBvnGlyphCluster
{
public:
    using Font = WGlyphClusterData::Font;

    WGlyphCluster() = default;
    WGlyphCluster(POINT origin, ClusterTraits traits, std::span<const ShapedGlyph> glyphs = {}, const Font& font = {});
    /// With a record from the pool.
    WGlyphCluster(POINT origin, ClusterRecord data) : m_data(std::move(data)), m_origin(origin) {}
    WGlyphCluster(const WGlyphCluster&) = delete;
    WGlyphCluster& operator=(const WGlyphCluster&) = delete;

    /// The copy shows those of the characters that the context has copies of; without a context, none.
    WGlyphCluster* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    std::shared_ptr<IDuplicatable> DuplicatePtr(BvnUtl::IDuplicationContext* context) const override;
    void CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const override;
    /// A plain cluster of the same characters, in no list and no run.
    std::shared_ptr<WGlyphCluster> CloneSharingData() const;

    /// Null unless it shows a character that is not in the text.
    virtual WOrphanGlyphCluster* AsOrphan() { return nullptr; }

    // ---- Its characters, which it does not own. A change empties its list and has the line broken again.

    int32_t GetCharacterCount() const final { return static_cast<int32_t>(Characters().size()); }
    virtual CHARACTER* GetCharacter(int32_t index) const { return Characters()[index]; }
    const IBvnCharacter& Character(int32_t index) const final;
    /// Null without characters.
    CHARACTER* GetFirstCharacter() const { return m_firstCharacter; }
    /// The lowest index; -1 without characters.
    int32_t GetFirstCharIndex() const;
    /// The highest; 0 without characters.
    int32_t GetLastCharIndex() const;
    virtual double GetCharIndexAsDouble(int32_t index) const;
    bool IsMultiCharacterNotStartingWith(const CHARACTER* character) const
    {
        return HasSeveralCharacters() && m_firstCharacter != character;
    }
    /// A cluster without a font takes the character's.
    void AddCharacter(CHARACTER* character);
    void RemoveCharacter(const CHARACTER* character);

    bool HasMarkedCharacter() const;
    bool HasNodeSelectedCharacter() const;
    /// `end` is not part of the range.
    bool HasCharacterInRange(int32_t first, int32_t end) const;
    bool HasCharacterOfKind(CharKind kind) const;
    void SetNodeSelected(bool on);
    void ToggleNodeSelected();

    // ---- Its line

    /// Null once the list is gone: the list does not outlive its line and its trials, and lets go of its clusters.
    virtual std::shared_ptr<WGlyphClusterList> GetList() const;
    /// With `detach` the old list is emptied, and its line broken again.
    virtual void SetList(const std::shared_ptr<WGlyphClusterList>& list, bool detach = false);
    /// The list that this cluster names, without taking a share of it; null for a generated cluster.
    const WGlyphClusterList* ListedIn() const { return m_list; }
    /// Whether GetList would find a list, without taking a share of the list that a cluster of the text names.
    bool IsListed() const { return m_list || GetList(); }
    bool IsExcluded() const;
    std::shared_ptr<WGlyphRun> GetRun() const;
    void SetRun(const std::shared_ptr<WGlyphRun>& run) { m_run = run.get(); }
    /// A run that goes lets go of its clusters.
    void ForgetRun(const WGlyphRun* run)
    {
        if (m_run == run)
            m_run = nullptr;
    }

    // ---- Its glyphs

    const WGlyphClusterData& GetData() const { return *m_data; }
    bool HasSameShape(const WGlyphCluster& other) const;

    int32_t GetGlyphCount() const final { return static_cast<int32_t>(m_data->Glyphs().size()); }
    const WGlyph& GetGlyph(int32_t index) const final { return m_data->Glyphs()[index]; }
    void SetGlyphAdvance(int32_t index, int32_t advance);
    /// Behind the glyphs of its own, as one of them.
    void InsertGlyph(ShapedGlyph glyph);
    void InsertNewGlyph(uint32_t index, int32_t advance = 0, int32_t offsetX = 0, int32_t offsetY = 0)
    {
        InsertGlyph({index, advance, offsetX, offsetY});
    }
    void AddLeadingGlyph(ShapedGlyph glyph, int32_t count = 1) { AddLeadingGlyphs(Repeated(glyph, count)); }
    void AddTrailingGlyph(ShapedGlyph glyph, int32_t count = 1) { AddTrailingGlyphs(Repeated(glyph, count)); }
    void AddLeadingGlyphs(std::span<const ShapedGlyph> glyphs);
    void AddTrailingGlyphs(std::span<const ShapedGlyph> glyphs);
    void RemoveAddedGlyphs();
    void RemoveOwnGlyphs();

    const Font& GetFontInfo() const { return m_data->GetFontInfo(); }
    /// Only the first font counts.
    void SetFontInfo(const Font& font);

    GlyphDirection GetDirection() const final { return m_data->Shape().traits.direction; }
    bool IsRightToLeft() const { return GetDirection() == GlyphDirection::RightToLeft; }
    void SetDirection(GlyphDirection direction);
    /// Bullets and optional hyphens are never stretched.
    SCRIPT_JUSTIFY GetJustificationClass() const;
    bool IsDiacritic() const { return m_data->Shape().traits.diacritic; }

    // These need a character and a font.
    uint32_t GetKashidaGlyphIndex() const final { return GetKashida().index; }
    int32_t GetKashidaAdvance() const { return GetKashida().advance; }
    ShapedGlyph GetKashida() const;
    /// A new cluster that shows another character in this font.
    std::shared_ptr<WGlyphCluster> ClusterInOwnFont(CGlbChar ch, CGlbLang language) const;

    // ---- Its place

    int32_t GetGlyphsAdvance() const final { return m_data->GetGlyphsAdvance(); }
    int32_t GetWidth() const final
    {
        return BvnMath::ClampToInt32(int64_t{GetGlyphsAdvance()} + m_layout.leadingSpacing + m_layout.trailingSpacing +
                                     m_layout.leadingJustification + m_layout.trailingJustification);
    }
    int32_t GetAdvance() const final { return BvnMath::ClampToInt32(int64_t{GetWidth()} + AdvanceAdjustment()); }
    /// Keeps the difference from the width, so the advance follows later changes of that.
    void SetAdvance(int32_t advance);

    int32_t GetLeadingSpacing() const final { return m_layout.leadingSpacing; }
    void SetLeadingSpacing(int32_t spacing) { m_layout.leadingSpacing = spacing; }
    int32_t GetTrailingSpacing() const final { return m_layout.trailingSpacing; }
    void SetTrailingSpacing(int32_t spacing) { m_layout.trailingSpacing = spacing; }
    int32_t GetLeadingJustification() const final { return m_layout.leadingJustification; }
    void SetLeadingJustification(int32_t space) { m_layout.leadingJustification = space; }
    int32_t GetTrailingJustification() const final { return m_layout.trailingJustification; }
    void SetTrailingJustification(int32_t space) { m_layout.trailingJustification = space; }

    int32_t GetAngle() const override;
    int32_t GetX() const override { return m_origin.x; }
    void SetX(int32_t x) { m_origin.x = x; }
    int32_t GetY() const override { return m_origin.y; }
    void SetY(int32_t y) { m_origin.y = y; }
    /// Moves the glyphs within the cluster.
    virtual int32_t GetGlyphOffsetX() const { return m_uncommon ? m_uncommon->glyphOffset.x : 0; }
    void SetGlyphOffsetX(int32_t x);
    virtual int32_t GetGlyphOffsetY() const { return m_uncommon ? m_uncommon->glyphOffset.y : 0; }
    void SetGlyphOffsetY(int32_t y);
    int32_t GetAbsoluteX() const { return BvnMath::ClampToInt32(int64_t{GetX()} + GetGlyphOffsetX()); }
    int32_t GetAbsoluteY() const { return BvnMath::ClampToInt32(int64_t{GetY()} + GetGlyphOffsetY()); }

    /// Back to what shaping made: only its own glyphs and its origin stay.
    void ResetLayout();

    // ---- Its geometry

    RECT GetGlyphBBox() const final;
    RECT GetBBox() const final;
    QmkCrv::Polycurve GetOutline() const final;
    /// From its origin to its end, along its angle.
    POINT TurnedWidth() const;
    /// The font's, but a drop cap's are those of its ink.
    void GetAscentDescent(int32_t& ascent, int32_t& descent) const final;

    /// Takes the character whose start is nearest to the point, the characters sharing the width evenly, unless that is
    /// farther than `nearest`. Distances are squared. `reversed` is for a mirrored line.
    virtual bool HitTest(POINT origin, POINT point, bool reversed, QmkTxt::CharHit& nearest) const;
    /// `pixel` is the size of a device pixel after the transform. It needs a character.
    CaretCurve GetCaretCurve(CaretFoot foot, BvnMath::Vector pixel, const MATRIX& transform) const;

protected:
    template <class Cluster>
    Cluster* DuplicateAs(BvnUtl::IDuplicationContext* context) const
    {
        auto copy = std::make_unique<Cluster>();
        if (context)
            context->MapInstance(this, copy.get());
        CopyTo(*copy, context);
        return copy.release();
    }

private:
    bool HasSeveralCharacters() const { return m_uncommon && !m_uncommon->allCharacters.empty(); }
    std::span<CHARACTER* const> Characters() const
    {
        return HasSeveralCharacters() ? std::span<CHARACTER* const>(m_uncommon->allCharacters)
                                      : std::span<CHARACTER* const>(&m_firstCharacter, m_firstCharacter ? 1 : 0);
    }
    void ListCharacter(CHARACTER* character);
    void CopyLookTo(WGlyphCluster& target) const;

    /// What fitting it into a line has done to it.
    struct Layout
    {
        int32_t leadingSpacing = 0;
        int32_t trailingSpacing = 0;
        int32_t leadingJustification = 0;
        int32_t trailingJustification = 0;
    };

    /// What few clusters have. Kept apart, since there is a cluster for nearly every character of a text.
    struct Uncommon
    {
        /// Empty for a single character, else all of them, the first one first.
        std::vector<CHARACTER*> allCharacters;
        /// Part of the layout too.
        int32_t advanceAdjustment = 0;
        POINT glyphOffset;
    };

    int32_t AdvanceAdjustment() const { return m_uncommon ? m_uncommon->advanceAdjustment : 0; }
    Uncommon& MakeUncommon();
    void ResetUncommonLayout();

    static std::vector<ShapedGlyph> Repeated(ShapedGlyph glyph, int32_t count);
    void SetData(const ClusterShape& shape) { m_data = WGlyphClusterData::Intern(shape, GetFontInfo()); }
    void ShowSymbol(CGlbChar symbol, const CHARACTER& character);
    void InsertGlyphs(ClusterShape shape, size_t position, std::span<const ShapedGlyph> glyphs);
    void RequestRebreak() const;

    ClusterRecord m_data;
    CHARACTER* m_firstCharacter = nullptr;
    // Plain pointers, since there is a cluster for nearly every character: the list and the run clear them when they
    // go, and both are owned by shared pointers.
    WGlyphClusterList* m_list = nullptr;
    WGlyphRun* m_run = nullptr;
    POINT m_origin;
    Layout m_layout;
    /// Null for the usual cluster.
    std::unique_ptr<Uncommon> m_uncommon;
};

/// Shows a character that the text does not contain, such as the hyphen at the end of a line. It owns that character,
/// and follows the cluster of a host character wherever that is shifted or turned.
class WOrphanGlyphCluster final : public WGlyphCluster
{
public:
    WOrphanGlyphCluster();
    WOrphanGlyphCluster(POINT origin, ClusterTraits traits, std::span<const ShapedGlyph> glyphs = {},
                        const Font& font = {});
    ~WOrphanGlyphCluster() override;

    WOrphanGlyphCluster* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    std::shared_ptr<IDuplicatable> DuplicatePtr(BvnUtl::IDuplicationContext* context) const override;
    void CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const override;

    WOrphanGlyphCluster* AsOrphan() override { return this; }

    // Of each only the first counts.

    /// The character must not hold this cluster.
    void SetGeneratedCharacter(std::unique_ptr<CHARACTER> character);
    /// A line is laid out anew whenever its characters change, so the host outlives the line that shows this.
    void SetHost(const CHARACTER& host);

    /// A hyphen is kept in the style of its host.
    CHARACTER* GetCharacter(int32_t index) const override;
    /// Halfway between the host and the next character.
    double GetCharIndexAsDouble(int32_t index) const override;

    std::shared_ptr<WGlyphClusterList> GetList() const override { return m_weakList.lock(); }
    void SetList(const std::shared_ptr<WGlyphClusterList>& list, bool /*detach*/ = false) override
    {
        m_weakList = list;
    }

    int32_t GetAngle() const override;
    int32_t GetX() const override { return Origin().x; }
    int32_t GetY() const override { return Origin().y; }
    int32_t GetGlyphOffsetX() const override;
    int32_t GetGlyphOffsetY() const override;

    /// It is hit only when it is all that its line has.
    bool HitTest(POINT origin, POINT point, bool reversed, QmkTxt::CharHit& nearest) const override;

private:
    const WGlyphCluster* HostCluster() const;
    POINT Origin() const;

    std::unique_ptr<CHARACTER> m_generated;
    const CHARACTER* m_host = nullptr;
    /// The list holds this cluster, among those that it excludes.
    std::weak_ptr<WGlyphClusterList> m_weakList;
};
