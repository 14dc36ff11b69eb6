/*
 * A cluster for a generated character, such as a hyphen, that stands after a host character. It
 * owns the generated character, while its angle, glyph offsets and, for a dash, style are read
 * from the host's cluster at each call, so they follow changes there. Without a host cluster its
 * own values serve. The host and the generated character can each be set once; later calls change
 * nothing.
 */
#include <QmkTxt/FormattedLine.h>

#include "chars/CharacterArray.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

WOrphanGlyphCluster::WOrphanGlyphCluster() = default;

WOrphanGlyphCluster::WOrphanGlyphCluster(POINT origin, ClusterTraits traits, std::span<const ShapedGlyph> glyphs,
                                         const Font& font)
    : WGlyphCluster(origin, traits, glyphs, font)
{}

WOrphanGlyphCluster::~WOrphanGlyphCluster() = default;

WOrphanGlyphCluster* WOrphanGlyphCluster::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return DuplicateAs<WOrphanGlyphCluster>(context);
}

std::shared_ptr<BvnUtl::IDuplicatable> WOrphanGlyphCluster::DuplicatePtr(BvnUtl::IDuplicationContext* context) const
{
    return MapAndCopyTo(std::make_shared<WOrphanGlyphCluster>(), context);
}

void WOrphanGlyphCluster::CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const
{
    auto& copy = dynamic_cast<WOrphanGlyphCluster&>(target);
    // The host is carried over only along with a generated character, and both need a context.
    if (context && m_generated) {
        copy.m_generated.reset(m_generated->Duplicate(context));
        copy.m_host = context->FindMappedInstance(m_host);
    }
    WGlyphCluster::CopyTo(target, context);
}

void WOrphanGlyphCluster::SetGeneratedCharacter(std::unique_ptr<CHARACTER> character)
{
    // The base class was given a plain pointer to the first character, so that one is kept and a
    // later one is discarded.
    if (m_generated)
        return;
    m_generated = std::move(character);
    AddCharacter(m_generated.get());
}

void WOrphanGlyphCluster::SetHost(const CHARACTER& host)
{
    // The host is not owned and must outlive its use here.
    if (!m_host)
        m_host = &host;
}

const WGlyphCluster* WOrphanGlyphCluster::HostCluster() const
{
    return m_host ? m_host->GetGlyphCluster().get() : nullptr;
}

CHARACTER* WOrphanGlyphCluster::GetCharacter(int32_t index) const
{
    CHARACTER* character = WGlyphCluster::GetCharacter(index);
    const WGlyphCluster* host = HostCluster();
    if (character->GetGlbChar() == GLBCHAR_NORM_DASH && host && host->GetFirstCharacter())
        character->SetStyleIndex(host->GetFirstCharacter()->GetStyleIndex());
    return character;
}

double WOrphanGlyphCluster::GetCharIndexAsDouble(int32_t /*index*/) const
{
    // Half a step puts it between the host and the next character: after host 7 it is 7.5.
    return m_host ? m_host->GetIndex() + 0.5 : 0.0;
}

int32_t WOrphanGlyphCluster::GetAngle() const
{
    const WGlyphCluster* host = HostCluster();
    return host ? host->GetAngle() : WGlyphCluster::GetAngle();
}

// Its place is at the end of the host as that would lie unturned; this takes it to the end of the turned host.
POINT WOrphanGlyphCluster::Origin() const
{
    const WGlyphCluster* host = HostCluster();
    if (!host)
        return {WGlyphCluster::GetX(), WGlyphCluster::GetY()};
    const POINT end = host->TurnedWidth();
    // A host at (0, 0) of width 500, turned to end at (0, 500), gives (-500, 500); added to the
    // unturned end at (500, 0), that is (0, 500).
    return {BvnMath::ClampToInt32(int64_t{host->GetX()} + end.x - host->GetWidth()),
            BvnMath::ClampToInt32(int64_t{host->GetY()} + end.y)};
}

int32_t WOrphanGlyphCluster::GetGlyphOffsetX() const
{
    const WGlyphCluster* host = HostCluster();
    return host ? host->GetGlyphOffsetX() : WGlyphCluster::GetGlyphOffsetX();
}

int32_t WOrphanGlyphCluster::GetGlyphOffsetY() const
{
    const WGlyphCluster* host = HostCluster();
    return host ? host->GetGlyphOffsetY() : WGlyphCluster::GetGlyphOffsetY();
}

bool WOrphanGlyphCluster::HitTest(POINT /*origin*/, POINT /*point*/, bool /*reversed*/, QmkTxt::CharHit& nearest) const
{
    const std::shared_ptr<WGlyphClusterList> list = GetList();
    // Alone in its list, it takes any point as a hit on character 0; otherwise nearest stays
    // untouched.
    if (!list || list->GetCount() != 1)
        return false;
    nearest.character = 0;
    nearest.after = false;
    return true;
}
