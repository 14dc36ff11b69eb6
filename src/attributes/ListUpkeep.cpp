// How a paragraph's list settings follow its text, and its bullet character follows those.

#include <cmath>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/LevelStyle.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

using namespace QmkTxt;

namespace {

// Derives a paragraph's level list settings from its text and a record, and makes the bullet
// character follow them. SyncLevelListStyle builds the settings, merges them when they differ, has
// UpdateBulletCharacter renew the bullet, and hands a changed list style on to other paragraphs of
// the list. The merge has to come before the bullet update, which reads the paragraph's
// attributes. While a paragraph has a bullet, it is character 0, and the text starts at character
// 1.
constexpr CGlbLang kLatin = CharacterStyle::Latin;
/// A relative shift of a bullet is in percent of its type size.
constexpr double kPercent = 100;

// Gives the settings a handle of their own, so that changing them cannot reach the character or
// record they came from. Null stays null.
template <typename Handle>
std::shared_ptr<Handle> CopyOf(const Handle* handle)
{
    return handle ? std::make_shared<Handle>(*handle) : nullptr;
}

bool HasABlankBullet(const TXT_Attributes& attributes)
{
    for (int level = 0; level < kListLevelCount; ++level) {
        // Codes below the space, zero among them, count as blank too, and one blank level is
        // enough.
        if (attributes.GetBulletChar(level) <= SPACE)
            return true;
    }
    return false;
}

// Paint found here is only the starting point: FormatLevel runs after it and lets the record's own
// fill and outline win.
void PaintLevelLikeText(TXT_Attributes& list, int level, const PARAGRAPH& paragraph, const TXT_Attributes* record)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    if (paragraph.IsEmpty()) {
        list.SetBulletFill(level, CopyOf(own.GetCharFill()));
    } else if (paragraph.NumCharacters() == 1 && paragraph.HasBullet()) {
        // What is typed next takes the colour of the lone bullet.
        const WFillHandle* fill = own.UseBulletFill(level) ? own.GetBulletFill(level) : own.GetCharFill();
        list.SetBulletFill(level, CopyOf(fill));
        list.SetCharFill(CopyOf(fill), paragraph.GetStyleSheet());
    } else if (!list.UseBulletFill(level) || (record && !record->UseBulletFill(level))) {
        // A fill that the level already has stays only when there is no record, or when the record
        // uses a fill for this level itself.
        list.SetBulletFill(level, CopyOf(paragraph.GetCharacter(0).GetFill(LookMode::Stored)));
    }

    // An outline already in use stays. Otherwise character 1 gives it, if there is one, and the
    // paragraph's own attributes do so when the level still has none in use.
    if (!list.UseBulletOutline(level) && paragraph.HasCharacter(1))
        list.SetBulletOutline(level, CopyOf(paragraph.GetCharacter(1).GetOutline(LookMode::Stored)));
    if (!list.UseBulletOutline(level))
        list.SetBulletOutline(level, CopyOf(own.GetCharOutline()));
}

// Picks the size from three places in order: a size that the record's list style sets for this
// level, the record's Latin type size, and last the size the bullet has now. A record with only a
// Latin size of 24 gives 24.
int32_t BulletSizeFrom(const TXT_Attributes& record, int level, const TXT_Attributes& own)
{
    const Styles::Style* font =
        ResolveLevelStyle(record.GetParagraphStyle(), level).GetSubstyle(Paragraph_BulletFontInfo);
    if (record.UseLevelListStyle() && font && font->DoesOverrideProperty(Font_TypeSize))
        return record.GetBulletTypeSizeProp(level);
    return record.UseTypeSize(kLatin) ? record.GetTypeSize(kLatin) : own.GetBulletTypeSize(level);
}

// A relative shift is a percentage of the bullet's size, rounded to the nearest whole number: size
// 200 with a shift of 25 gives 50. If the record adds its shift and the level already has 10, the
// result is 60.
int32_t BulletShiftFrom(const TXT_Attributes& record, int level, const TXT_Attributes& list)
{
    double shift = record.GetCharVShift();
    if (!record.GetKernIsAbsolute())
        shift = std::floor(list.GetBulletTypeSizeProp(level) * shift / kPercent + 0.5);
    return BvnMath::TruncateToInt32(record.GetAddKern() ? shift + list.GetBulletVShift(level) : shift);
}

/// A bullet takes character formatting through its level.
void FormatLevel(TXT_Attributes& list, int level, const PARAGRAPH& paragraph, const TXT_Attributes& record,
                 bool allowMultiColor)
{
    // The size is set first, because BulletShiftFrom reads it from the list for a relative shift.
    list.SetBulletTypeSize(level, BulletSizeFrom(record, level, paragraph.GetAttributes()));
    if (record.UseCharFill()) {
        const WFillHandle* fill = record.GetCharFill();
        list.SetBulletFill(level, CopyOf(fill));
        // Without an edit mode the multicolour setting is left alone. A null fill counts as not
        // multicoloured.
        if (paragraph.GetSharedData().editMode != EditMode::None)
            list.SetBulletMultiColor(level, allowMultiColor && fill && fill->GetPLMFill()->IsMultiColor());
    }
    if (record.UseCharOutline())
        list.SetBulletOutline(level, CopyOf(record.GetCharOutline()));
    if (record.UseCharVShift())
        list.SetBulletVShift(level, BulletShiftFrom(record, level, list));
}

TXT_Attributes ListSettingsFor(const PARAGRAPH& paragraph, const TXT_Attributes* record, bool allowMultiColor)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    TXT_Attributes list;
    list.SetUseLevelListStyle(true);
    // Blank bullets are mended where they come from: a record's list replaces the paragraph's, so the paragraph's
    // blanks say nothing about it, and its blanks must not reach the paragraph.
    const TXT_Attributes& source = record && record->UseLevelListStyle() ? *record : own;
    list.CopyLevelListStyleFrom(source);
    if (HasABlankBullet(source))
        list.SetLevelListStyleToDefaults();
    list.SetUseLevelOn(record && record->UseLevelOn());
    // UseLevelOn can only be true here when there is a record, so it may be dereferenced.
    // Otherwise the paragraph's own state is stored, and the comparison in SyncLevelListStyle sees
    // no change.
    list.SetLevelOn(list.UseLevelOn() ? record->GetLevelOn() : own.GetLevelOn());

    for (int level = 0; level < kListLevelCount; ++level) {
        PaintLevelLikeText(list, level, paragraph, record);
        if (record)
            FormatLevel(list, level, paragraph, *record, allowMultiColor);
        // Horizontal shift and angle are not handed to bullets; of the shifts, only the vertical
        // one set by FormatLevel remains.
        list.SetBulletHShift(level, 0);
        list.SetBulletAngle(level, 0);
    }
    return list;
}

// Gives the list style to the other paragraphs in the same list. The settings come by value, since
// some of their flags are turned off before they are passed on.
void HandOnToList(const PARAGRAPH& from, TXT_Attributes list)
{
    // Each paragraph that is reached comes here again, and would walk the list from within the walk.
    thread_local bool walking = false;
    const LEVELLIST* entries = from.Level() ? from.Level()->_GetLevelList() : nullptr;
    if (walking || !entries)
        return;
    const BvnPlatform::ScopedValue outermost(walking, true);
    const DeferredRenumbering renumbering(from._GetText()._LevelLists());

    // The paragraphs are collected before any is changed, because a change can take a paragraph
    // out of the list being read.
    std::vector<PARAGRAPH*> others;
    for (int32_t index = 0; index < entries->GetCount(); ++index)
        others.push_back(entries->GetAt(index)._GetParagraph());
    // Each paragraph keeps its own choice of having a bullet, and its own text colour, which
    // PaintLevelLikeText may have put into these settings.
    list.SetUseLevelOn(false);
    list.SetUseCharFill(false);
    for (PARAGRAPH* other : others) {
        const TXT_Attributes& theirs = other->GetAttributes();
        // Paragraphs that merely inherit their list style are left to go on inheriting it.
        if (other != &from && theirs.DoesOverrideLevelListStyle() && !theirs.IsLevelListStyleEqual(list))
            other->SetParagraphAttributes(list);
    }
}

/// Joins the previous paragraph's list, or starts one. False for a paragraph that is not in its text.
bool JoinAList(PARAGRAPH& paragraph)
{
    const int32_t index = paragraph.Index(false);
    if (index < 0)
        return false;
    TextImp& text = paragraph._GetText();
    // The first paragraph, one whose predecessor is in no list, and a failed insertion all end in
    // a new list with this paragraph as its entry.
    const LEVEL* previous = index > 0 ? text._Paragraph(index - 1).Level() : nullptr;
    std::shared_ptr<LEVEL> entry = previous ? previous->InsertAfter(paragraph) : nullptr;
    paragraph.SetLevel(entry ? std::move(entry) : text._LevelLists().CreateList()->Append(paragraph));
    return true;
}

CGlbChar VisibleBullet(const TXT_Attributes& attributes, int level)
{
    // A space would leave nothing to see, so the level's default bullet takes its place; any other
    // code is used unchanged.
    if (attributes.GetBulletChar(level) != SPACE)
        return attributes.GetBulletChar(level);
    WTXT_LevelListStyle defaults;
    defaults.SetToDefaults(false);
    return defaults.GetLevelStyle(level).GetBulletChar();
}

TXT_Attributes LookOfBullet(const PARAGRAPH& paragraph, int level, bool withBackFill)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    TXT_Attributes look;
    const TXT_FontInfo::Font font{own.GetBulletTypeNum(level), own.GetBulletTypeSize(level),
                                  own.GetBulletTypeStyle(level)};
    // One font serves all three script groups, so the bullet looks the same whichever group its
    // character belongs to.
    look.SetFontInfo({.latin = font, .farEast = font, .rtl = font});
    look.SetCharAngle(own.GetBulletAngle(level));
    look.SetCharHShift(own.GetBulletHShift(level));
    look.SetCharVShift(own.GetBulletVShift(level));
    look.EnableFontInfoAttrs(true);

    // Character 1 is the first text character only because the bullet already stands at 0 when
    // this is called.
    const CHARACTER* text = paragraph.HasCharacter(1) ? &paragraph.GetCharacter(1) : nullptr;
    const WFillHandle* textFill = text ? text->GetFill(LookMode::Stored) : own.GetCharFill();
    const WOutlineHandle* textOutline = text ? text->GetOutline(LookMode::Stored) : own.GetCharOutline();
    // The level's own paint wins, then that of the first text character, then the paragraph's.
    look.SetCharFill(CopyOf(own.UseBulletFill(level) ? own.GetBulletFill(level) : textFill), paragraph.GetStyleSheet());
    look.SetCharOutline(CopyOf(own.UseBulletOutline(level) ? own.GetBulletOutline(level) : textOutline));
    if (text && withBackFill)
        text->CopyBackFillTo(look, LookMode::Stored);
    return look;
}

} // namespace

bool PARAGRAPH::SyncLevelListStyle(const TXT_Attributes* record, bool allowMultiColor)
{
    if (m_shared->artistic)
        return true;

    const TXT_Attributes list = ListSettingsFor(*this, record, allowMultiColor);
    // Back fill is not part of the list settings, so it goes straight onto the bullet character.
    if (record && record->UseCharBackFill() && HasBullet()) {
        TXT_Attributes backFill;
        backFill.CopyCharBackFill(*record, false, nullptr, m_styleSheet);
        m_chars.ApplyAttributes(0, backFill, m_attributes, {.force = true});
    }

    // Compared before the merge, after which the difference could no longer be seen.
    const bool restyled = !list.IsLevelListStyleEqual(m_attributes);
    if (!restyled && list.GetLevelOn() == m_attributes.GetLevelOn())
        return false;
    MergeAttributes(list);
    const bool bulletChanged = UpdateBulletCharacter();
    if (restyled && m_attributes.DoesOverrideLevelListStyle())
        HandOnToList(*this, list);
    return bulletChanged;
}

// Returns true when a bullet was removed, or was put in or renewed; false when there was none to
// remove, or when none could be put in.
bool PARAGRAPH::UpdateBulletCharacter(bool suppress)
{
    if (m_shared->artistic)
        return false;

    const bool hadBullet = HasBullet();
    // Suppressing takes away the character but keeps the paragraph's place in its list; only a
    // level that is off gives that up too.
    if (suppress || !m_attributes.GetLevelOn()) {
        if (hadBullet) {
            m_chars.RemoveAndFree(0);
            UpdateDropCapChar();
            // What follows the bullet starts the paragraph now, and is drawn as its start.
            if (m_shaped)
                ShapeRange(0, 0);
        }
        // It would otherwise go on using up a number.
        if (!m_attributes.GetLevelOn())
            RemoveFromLevelList();
        return hadBullet;
    }

    // A full paragraph has no room for a new bullet, while one that already has its bullet needs
    // none. A list is joined only after that check, so a refused bullet leaves no list entry
    // behind.
    if ((!hadBullet && NumCharacters() >= CHARACTERARRAY::kMaxCharacters) || (!m_level && !JoinAList(*this)))
        return false;
    const int level = GetLevelIndent();
    const CGlbChar code = VisibleBullet(m_attributes, level);
    if (!hadBullet) {
        // The drop cap is taken off before the insertion, which moves every character up by one.
        UpdateDropCapChar(DropCapMode::Off);
        m_chars.InsertChar(0, m_attributes, {.code = code, .kind = CharKind::Bullet, .language = kLatin});
        m_shaped = false;
    }
    // The style index is kept to tell afterwards whether the new look differs from the old.
    const int32_t styleBefore = GetCharacter(0).GetStyleIndex();
    GetCharacter(0).SetGlbChar(code);
    m_chars.ApplyAttributes(0, LookOfBullet(*this, level, hadBullet), m_attributes);
    // A bullet that takes another look, such as the size of the text after it, is shaped again with it.
    if (GetCharacter(0).GetStyleIndex() != styleBefore)
        m_shaped = false;
    return true;
}
