#pragma once

#include <memory>
#include <vector>

#include <QmkTxt/FormattedLine.h>
#include <QmkTxt/RenderLayer.h>

class CHARACTER;
class WGlyphRun;
struct MATRIX;

namespace QmkTxt {
class IRenderDev;
}

/// Something that is drawn with one glyph run but is not its glyphs. It keeps its run alive, and has no update box of
/// its own: what it covers is added to the run's.
class WRunDecorator : public BvnUtl::Duplicatable
{
public:
    /// Each kind makes a copy of itself. Without a context the copy shares the run.
    WRunDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override = 0;

    const std::shared_ptr<WGlyphRun>& GetGlyphRun() const { return m_run; }

    virtual bool Draw(QmkTxt::IRenderDev& device) = 0;
    virtual QmkTxt::RenderLayer GetLayer() const { return QmkTxt::RenderLayer::Strokes; }

    virtual bool IsVisibleIn(const RECT& redrawn) const;
    virtual void ResetBBox();
    /// Grows the update box by what the decorator covers.
    virtual void UnionBBox();
    virtual void UnionBBoxWith(const RECT& rect);

    /// The characters that a clickable decorator stands for, when the point hits it.
    virtual std::optional<QmkTxt::CharRange> HitTest(POINT point, int32_t tolerance) const;
    /// The line has been laid out or placed again, so the run may have moved.
    virtual void OnRunMoved() {}

    /// A drop cap's includes its glyph offsets.
    POINT GetRunStartPoint() const;
    POINT GetRunGlyphOrigin() const;

    /// The space, or a double-byte one.
    static bool IsSpace(const CHARACTER& character);
    /// A space, or a character below the space that is not a glyph index. Strokes and squiggles leave these out at the
    /// end of a line, and between words.
    static bool IsBlank(const CHARACTER& character);

protected:
    /// First and last index of the run's clusters that a stroke or squiggle covers.
    struct ClusterSpan
    {
        int32_t first = 0;
        int32_t last = -1;
    };

    /// What lines under and through text are measured by: the em, and the baseline point they start from.
    struct EmAndOrigin
    {
        int32_t em = 0;
        POINT origin;
    };

    /// Whether the transform of the frame that holds the run's line is part of the run's.
    enum class WithFrame
    {
        No,
        Yes,
    };

    explicit WRunDecorator(std::shared_ptr<WGlyphRun> run) : m_run(std::move(run)) {}


    /// The whole run, less the blanks at the end of its line.
    ClusterSpan GetDecoratedClusterRange() const;
    /// Where the next stretch of strokes or squiggles from `start` up to `last` begins, its leading blanks passed over
    /// when `wordsOnly`, and where it must end at the latest. Nothing when no cluster is left.
    std::optional<ClusterSpan> SegmentBounds(int32_t start, int32_t last, bool wordsOnly) const;
    /// A drop cap is measured at the size it is drawn; other text at its size before effects such as superscript.
    EmAndOrigin GetEmSizeAndOrigin() const;
    /// Turns the run's characters by its angle about its start, or places them on their path.
    MATRIX GetRunTransform(WithFrame frame) const;
    /// The identity when the line is gone.
    const MATRIX& GetFrameTransform() const;

    /// What Duplicate answers: a copy of `self`, over the context's copy of its run.
    template <class Decorator>
    static Decorator* CopyOf(const Decorator& self, BvnUtl::IDuplicationContext* context)
    {
        auto copy = std::make_unique<Decorator>(self);
        copy->FollowRun(self, context);
        return copy.release();
    }

    WGlyphRun& Run() const { return *m_run; }

private:
    void FollowRun(const WRunDecorator& source, BvnUtl::IDuplicationContext* context);

    std::shared_ptr<WGlyphRun> m_run;
};

class WRunDecoratorArray final : public QmkTxt::IRunDecoratorContainer
{
public:
    WRunDecoratorArray Duplicate(BvnUtl::IDuplicationContext& context) const;

    int32_t GetCount() const override { return static_cast<int32_t>(m_decorators.size()); }
    bool IsEmpty() const { return m_decorators.empty(); }
    WRunDecorator& GetAt(int32_t index) const override { return *m_decorators[index]; }
    auto begin() const { return m_decorators.begin(); }
    auto end() const { return m_decorators.end(); }

    /// Null adds nothing.
    void Add(std::shared_ptr<WRunDecorator> decorator)
    {
        if (decorator)
            m_decorators.push_back(std::move(decorator));
    }
    void Clear() { m_decorators.clear(); }

private:
    std::vector<std::shared_ptr<WRunDecorator>> m_decorators;
};
