// Typed web and mail addresses become hot links that the host registers.

#include <QmkTxt/Attributes.h>
#include <QmkTxt/HostCallback.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "language/TypeAssist.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr CGlbChar kDot{U'.'};
constexpr CGlbChar kAt{U'@'};
constexpr char16_t kWebPrefix[] = u"http://";
constexpr char16_t kMailPrefix[] = u"mailto:";

/// Where the reading of an address stands after a character.
enum class AddressState
{
    // Characters that cannot belong to an address are skipped in this state, so a range may begin
    // with blanks.
    Start,
    /// Nothing that follows can make an address.
    Dead,
    AfterWwwDot,
    FirstLabel,
    AfterDot,
    // Shared by web addresses and by mail domains of three labels or more.
    AfterFurtherDot,
    AfterWebAddress,
    LaterWebLabel,
    NamePart,
    AfterAt,
    FirstDomainLabel,
    AfterDomainDot,
    LaterDomainLabel,
};

bool IsAddressChar(CGlbChar ch)
{
    return ch.IsValidUrlChar();
}

/// The next state for a character; `afterDot` tells whether the character before it was a dot.
AddressState Next(AddressState state, CGlbChar ch, bool afterDot)
{
    const bool address = IsAddressChar(ch);
    const bool dot = ch == kDot;
    const bool at = ch == kAt;
    using S = AddressState;
    switch (state) {
    case S::Start: return address ? S::NamePart : S::Start;
    case S::Dead: return S::Dead;
    case S::AfterWwwDot: return dot || at || !address ? S::Dead : S::FirstLabel;
    case S::FirstLabel: return dot ? S::AfterDot : at ? S::AfterAt : address ? S::FirstLabel : S::Dead;
    case S::AfterDot: return at || !address ? S::Dead : S::LaterWebLabel;
    case S::AfterFurtherDot: return !address || dot || at ? S::Dead : S::LaterWebLabel;
    // Foreign characters after a web address are accepted, but a further address character is not.
    // A mail domain of two labels has no such state: there the first foreign character is fatal.
    case S::AfterWebAddress: return address ? S::Dead : S::AfterWebAddress;
    case S::LaterWebLabel:
        if (at)
            return afterDot ? S::Dead : S::AfterAt;
        return dot ? S::AfterFurtherDot : address ? S::LaterWebLabel : S::AfterWebAddress;
    case S::NamePart:
        if (at)
            return afterDot ? S::Dead : S::AfterAt;
        return address ? S::NamePart : S::Dead;
    case S::AfterAt: return at || dot || !address ? S::Dead : S::FirstDomainLabel;
    case S::FirstDomainLabel: return at || !address ? S::Dead : dot ? S::AfterDomainDot : S::FirstDomainLabel;
    case S::AfterDomainDot: return at || dot || !address ? S::Dead : S::LaterDomainLabel;
    case S::LaterDomainLabel: return at || !address ? S::Dead : dot ? S::AfterFurtherDot : S::LaterDomainLabel;
    }
    return S::Dead;
}

/// The letters of a web address's leading "www", in either case.
constexpr int32_t kWwwLength = 3;

bool IsLowerW(CGlbChar ch)
{
    // A glyph index is ruled out first, as its number is no character code.
    return !ch.IsGlyphIndex() && ch.CharLowerW().Code() == u'w';
}

} // namespace

AddressKind PARAGRAPH::ClassifyAddress(int32_t first, int32_t last) const
{
    const int32_t count = NumCharacters();
    if (first < 0 || last < 0 || first > last || last >= count)
        return AddressKind::None;
    const auto at = [&](int32_t index) { return GetCharacter(index).GetGlbChar(); };

    AddressState state = AddressState::Start;
    // A domain with more labels reads like a web address after its '@', but it is a mail address.
    bool pastAt = false;
    const auto wwwDotAt = [&](int32_t i) {
        // The limits are the paragraph's, not `last`, and keep the look-ahead from reading past
        // its end.
        if (i + kWwwLength >= count || int64_t{first} + kWwwLength >= count - 1)
            return false;
        for (int32_t k = 0; k < kWwwLength; ++k)
            if (!IsLowerW(at(i + k)))
                return false;
        return at(i + kWwwLength) == kDot;
    };
    for (int32_t i = first; i <= last && state != AddressState::Dead; ++i) {
        if (state == AddressState::Start && wwwDotAt(i)) {
            state = AddressState::AfterWwwDot;
            // The loop's own step then passes the dot.
            i += kWwwLength;
            continue;
        }
        const CGlbChar ch = at(i);
        state = Next(state, ch, i > 0 && at(i - 1) == kDot);
        pastAt = pastAt || (ch == kAt && state == AddressState::AfterAt);
    }
    switch (state) {
    case AddressState::AfterWebAddress:
    case AddressState::LaterWebLabel: return pastAt ? AddressKind::Mail : AddressKind::Web;
    case AddressState::LaterDomainLabel: return AddressKind::Mail;
    default: return AddressKind::None;
    }
}

void PARAGRAPH::ApplyAutoHyperlink(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed,
                                   TypeAssistMode mode)
{
    if (mode == TypeAssistMode::EndOfEdit || position < 2 || position >= NumCharacters())
        return;
    const auto isAddress = [&](int32_t index) { return IsAddressChar(GetCharacter(index).GetGlbChar()); };
    int32_t e = position;
    while (e >= 1 && !isAddress(e))
        --e;
    if (e < 1)
        return;
    int32_t s = e;
    while (s > 0 && isAddress(s - 1))
        --s;
    if (e - s < 1)
        return;
    const AddressKind kind = ClassifyAddress(s, e);
    if (kind == AddressKind::None)
        return;

    BvnStringT url = kind == AddressKind::Web ? kWebPrefix : kMailPrefix;
    for (int32_t i = s; i <= e; ++i)
        url += GetCharacter(i).GetGlbChar().GetUnicode().View();
    // The request only points into `url`, so the string must outlive the call to the host.
    TXT_HyperlinkRequest request{.document = _GetText().GetDocument(), .url = url.c_str()};
    // An answer of 0 means no link. Leaving here, before the undo record and the attributes, keeps
    // the paragraph as it was.
    if (GetTextInfo().AskHost(TXT_HostRequest::RegisterHyperlink, &request) == 0)
        return;

    // Has to precede the attribute change, so that undo can capture the state before it.
    RecordTypeAssistUndo(undo, paragraphIndex);
    TXT_Attributes link;
    link.SetUseHotLink(true);
    link.SetHotLink(BvnPlatform::FormatInt(request.link).c_str());
    // SetCharacterAttributes works through the character marks, so earlier marks are cleared lest
    // they become part of the link. They are not restored afterwards.
    ClearCharMarks();
    MarkCharsInRange(s, e);
    SetCharacterAttributes(link);
    ClearCharMarks();
    // Only ever set to true; the caller must initialise it.
    if (changed)
        *changed = true;
}
