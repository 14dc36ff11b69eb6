#pragma once

#include <memory>
#include <vector>

#include <QmkTxt/Frame.h>

class TextImp;
namespace Transient {
class TransientCurve;
}

class WFrame final : public QmkTxt::IFrame
{
public:
    /// Takes the record over, path and all, and leaves it cleared.
    WFrame(TextImp& text, FRAMEDATA& data);

    QmkTxt::Text& GetText() const override;
    TextImp& _GetText() const { return *m_text; }
    int32_t Index() const;

    bool IsUpright() const override { return m_upright; }
    int32_t GetAngle() const override { return m_angle; }
    /// To be called after the transformation has changed.
    void UpdateOrientation();

    bool IsFittedToPath(bool* openPath = nullptr) const override;
    bool GetRectangle(SIZE& size, int32_t& skew) const override;
    QmkTxt::FrameBox GetBoundingBox(const QmkTxt::FrameBoxOptions& options = {}) const override;

    bool Format(bool invalidate = false) const override;
    bool HasText() const override;
    std::optional<QmkTxt::FrameContent> GetRanges(QmkTxt::LineScope scope) const override;
    /// What the frame shows and, for the last frame, whatever overflows it.
    QmkTxt::CharRange GetRangeWithOverflow() const;
    std::unique_ptr<QmkTxt::Text> DuplicateText(QmkTxt::IDuplicationContext& context) const override;
    void Tokenize(const std::vector<std::u16string>& tokens, std::vector<QmkTxt::TokenPos>& out) const override;

    /// The outline and column guides shown for the frame while it is edited; they go when the list lets them go.
    std::vector<std::shared_ptr<Transient::TransientCurve>>& BorderCurves() const { return m_borderCurves; }

private:
    friend class FRAMEARRAY;

    RECT UntransformedBox(const QmkTxt::FrameBoxOptions& options) const;

    TextImp* m_text;
    bool m_upright = true;
    int32_t m_angle = 0;
    mutable std::vector<std::shared_ptr<Transient::TransientCurve>> m_borderCurves;
};

/// Owns the frames of a text, or of a snapshot of one. Indexes are the caller's to keep in range.
class FRAMEARRAY final : public QmkTxt::IFrameContainer
{
public:
    explicit FRAMEARRAY(TextImp& parent) : m_parent(&parent) {}
    /// The context decides whether the copies keep their paths, and learns which frame became which.
    FRAMEARRAY(TextImp& parent, const FRAMEARRAY& source, QmkTxt::IDuplicationContext& context);
    FRAMEARRAY(const FRAMEARRAY&) = delete;
    /// Replaces the frames by copies, paths included. Nothing else changes.
    FRAMEARRAY& operator=(const FRAMEARRAY& source);

    /// Replaces the frames by copies made through the context.
    void Copy(const FRAMEARRAY& source, QmkTxt::IDuplicationContext& context);
    /// Puts copies of the other's frames behind, or before, these.
    void Append(const FRAMEARRAY& other) { InsertCopies(GetSize(), other); }
    void Insert(const FRAMEARRAY& other) { InsertCopies(0, other); }
    /// The frames change arrays, and with that texts.
    void SwapContents(FRAMEARRAY& other);

    /// Makes a frame of the record, which is left cleared.
    WFrame& BasicInsert(int32_t index, FRAMEDATA& data);
    WFrame& InsertDuplicate(int32_t index, const WFrame& source, QmkTxt::IDuplicationContext& context);
    WFrame& Insert(int32_t index, std::unique_ptr<WFrame> frame);
    std::unique_ptr<WFrame> Remove(int32_t index);
    void RemoveAndFree(int32_t index) { Remove(index); }

    int32_t GetSize() const override { return static_cast<int32_t>(m_frames.size()); }
    const WFrame& Frame(int32_t index) const override { return *m_frames[index]; }
    WFrame& operator[](int32_t index) const { return *m_frames[index]; }
    auto begin() const { return m_frames.begin(); }
    auto end() const { return m_frames.end(); }

    int32_t GetIndex(QmkTxt::FrameID id) const override;
    bool IDExists(QmkTxt::FrameID id) const override;
    QmkTxt::FrameID GetID(int32_t index) const override;
    /// Null only when there are no frames.
    WFrame* FrameFromID(QmkTxt::FrameID id) const;
    /// -1 for a frame that is not here.
    int32_t IndexOf(const WFrame& frame) const;

    int32_t GetColumnOrigin(int32_t frame, int column) const { return Frame(frame).GetColumnOrigin(column); }
    TextImp& _ParentText() const { return *m_parent; }

    /// Whether the frames were last drawn as too small for their text.
    bool IsRenderOverflowed() const { return m_renderOverflowed; }
    void SetRenderOverflowed(bool overflowed) { m_renderOverflowed = overflowed; }

private:
    void InsertCopies(int32_t index, const FRAMEARRAY& other);
    void Clear();

    std::vector<std::unique_ptr<WFrame>> m_frames;
    TextImp* m_parent;
    bool m_renderOverflowed = false;
};
