/*
 * Copies a character, passes its spelling state on to the paragraph, and answers questions about
 * its code that depend on its language or font. The character stores neither of these itself, so
 * most answers need a container to look them up in.
 */
#include "chars/Character.h"

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"

#include <QmkFnt/FontManager.h>
#include <Windows/CharacterTypes.h>

static_assert(sizeof(CHARACTER) <= 56, "every character of every text pays for this");

CHARACTER* CHARACTER::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    auto copy = std::make_unique<CHARACTER>();
    copy->CopyFields(*this, context);
    // Ownership passes to the caller.
    return copy.release();
}

void CHARACTER::CopyFields(const CHARACTER& source, BvnUtl::IDuplicationContext* context)
{
    m_code = source.m_code;
    m_state = source.m_state;
    SetGlyphCluster(nullptr);
    m_container = context ? context->FindMappedInstance(source.m_container) : source.m_container;
    // Registered so that whatever is copied later in the same context can find this copy.
    if (context)
        context->MapInstance(&source, this);
}

void CHARACTER::SetSpellState(SpellState state)
{
    m_state.spellState = state;
    // A character without a container just stores the state.
    if (m_container && AwaitsSpellCheck(state))
        m_container->GetParagraph().NoteSpellingWaiting();
}

const QmkTxt::IParagraph& CHARACTER::GetParagraph() const
{
    return _Paragraph();
}

PARAGRAPH& CHARACTER::_Paragraph() const
{
    return m_container->GetParagraph();
}

bool CHARACTER::IsWhiteSpace() const
{
    // A symbol font may draw a glyph at the no-break space.
    return m_code > SPACE && (m_code != GLBCHAR_NONBREAKSPACE || IsSymbolFont());
}

bool CHARACTER::IsSymbolFont() const
{
    return NVKIsSymbolFont(GetTypeNum(LookMode::Stored));
}

bool CHARACTER::IsRTLByClass() const
{
    if (!GetGlbLang().IsRTL())
        return false;
    // A glyph index has no character class to look up, so the language decides.
    if (m_code.IsGlyphIndex())
        return true;
    const uint16_t type = GetStringTypeW(CT_CTYPE2, m_code.CodePoint());
    return type != C2_LEFTTORIGHT && type != C2_EUROPENUMBER && type != C2_ARABICNUMBER;
}

bool CHARACTER::IsFarEastBeyondAscii() const
{
    return !m_code.IsGlyphIndex() && GetGlbLang().IsFarEast() && _Paragraph().IsTextInfoInitialised();
}

bool CHARACTER::IsShownAsCapital(std::optional<EFFECT> effect) const
{
    return (effect ? *effect : GetEffect(LookMode::Shown)) == EFFECT::AllCaps || IsUpperCase();
}

bool CHARACTER::IsUpperCase() const
{
    // A digit equals both its forms, so the second test excludes it.
    return m_code == GetUpperCase() && m_code != GetLowerCase();
}
