#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QmkTxt/FormattedLine.h>

class WGlyphRun;

/// The glyph runs of a line. They follow a move of the line only when they are next read.
class WRunArray final : public QmkTxt::IRunContainer
{
public:
    WRunArray Duplicate(BvnUtl::IDuplicationContext& context) const;

    int32_t GetCount() const override { return static_cast<int32_t>(m_runs.size()); }
    bool IsEmpty() const { return m_runs.empty(); }
    const IBvnGlyphRun& GetRun(int32_t index) const override;
    WGlyphRun& _GetRun(int32_t index) const { return *All()[index]; }
    std::span<const std::shared_ptr<WGlyphRun>> All() const
    {
        if (m_pendingY)
            ApplyPendingOrigin();
        return m_runs;
    }
    int32_t GetRunValue(int32_t index) const override { return m_continuations[index]; }

    /// The run must have its first cluster.
    void Add(std::shared_ptr<WGlyphRun> run);
    void Clear() { *this = {}; }

    void SetPendingOrigin(POINT origin)
    {
        m_pendingX = origin.x;
        m_pendingY = origin.y;
    }
    void SetPendingY(int32_t y) { m_pendingY = y; }

private:
    void ApplyPendingOrigin() const;

    std::vector<std::shared_ptr<WGlyphRun>> m_runs;
    std::vector<int32_t> m_continuations;
    mutable std::optional<int32_t> m_pendingX;
    mutable std::optional<int32_t> m_pendingY;
};
