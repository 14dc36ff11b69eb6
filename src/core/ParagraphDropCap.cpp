#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/Formatter.h"

namespace {

bool WantsDropCap(const PARAGRAPH& paragraph)
{
    const TXT_Attributes* shared = paragraph.GetSharedData().SharedAttributes();
    return (shared && shared->UseDropCap() ? *shared : paragraph.GetAttributes()).GetDropCapOn() &&
           paragraph.GetCharacter(0).GetScript(LookMode::Shown) == SCRIPT::None;
}

} // namespace

bool PARAGRAPH::GetDropCapHangingIndent() const
{
    return HasDropCap() && m_attributes.GetHangingIndent();
}

int32_t PARAGRAPH::GetLinesToDrop() const
{
    const TXT_Attributes* shared = GetSharedData().SharedAttributes();
    const bool sharedSets = shared && shared->GetParagraphUseFlags().HasAny(ParagraphUse::DropCap);
    return (sharedSets ? *shared : m_attributes).GetLinesToDrop();
}

int32_t PARAGRAPH::GetDropCapCharCount() const
{
    if (!HasDropCap())
        return 0;
    if (const auto& cluster = GetCharacter(0).GetGlyphCluster(); cluster && m_shaped) {
        int32_t count = 1;
        while (HasCharacter(count) && GetCharacter(count).GetGlyphCluster() == cluster)
            ++count;
        return count;
    }

    const QmkTxt::WFormatter& formatter = _GetText()._Formatter();
    const std::vector<int32_t>& runEnds = m_chars.GetRunEnds();
    const int32_t firstRunEnd = runEnds.empty() ? formatter.BuildRunEnds(m_chars).front() : runEnds.front();
    return formatter.GetDropCapCharCount(m_chars, firstRunEnd);
}

bool PARAGRAPH::UpdateDropCapChar(DropCapMode mode)
{
    if (m_shared->artistic || IsEmpty())
        return false;

    const bool had = HasDropCap();
    const bool wanted = mode == DropCapMode::FollowStyle && WantsDropCap(*this);
    if (wanted && GetCharacter(0).IsKind(CharKind::Plain))
        m_chars.SetCharKind(0, CharKind::DropCap);
    else if (had && !wanted)
        m_chars.SetCharKind(0, CharKind::Plain);
    return had || HasDropCap();
}

bool PARAGRAPH::ApplyDropCapAttributes(DropCapMode mode, int32_t& savedSize)
{
    const bool had = HasDropCap();
    if (!UpdateDropCapChar(mode))
        return false;

    int32_t size = savedSize;
    POINT shift;
    if (!had) {
        size = savedSize = GetCharacter(0).GetTypeSize(LookMode::Shown);
        _GetText()._Formatter().GetDropCapMetrics(GetCharacter(0), size, shift);
    } else if (savedSize == 0) {
        size = (HasCharacter(1) ? GetCharacter(1) : m_chars.GetSentinel()).GetTypeSize(LookMode::Shown);
    }

    const CGlbLang language = m_chars.GetAtClamped(1).GetGlbLang();
    TXT_Attributes record;
    record.SetTypeSize(language, size);
    record.SetUseTypeSize(language, true);
    record.SetKernIsAbsolute(true);
    record.SetCharHShift(shift.x);
    record.SetUseCharHShift(true);
    record.SetCharVShift(shift.y);
    record.SetUseCharVShift(true);
    m_chars.ApplyAttributes(0, record, m_attributes);
    ValidateFonts();
    return true;
}
