/*
 * Writes one paragraph to a port in a fixed order: a begin record, the style entries, the
 * characters in batches, and an end record. PARAGRAPH::RenderLogicalContent drives this and leaves
 * the entries and characters to CHARACTERARRAY::RenderLogicalContent. The helpers before each of
 * them fill records that hold raw pointers, partly into the message struct around them, so a
 * message must stay alive and unmoved until its record has been sent. Characters name their style
 * by number, which is why the entries go out first. A failure at any step comes back as 0.
 */
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/OpenType.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/TextStreamRecords.h>

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "chars/CharacterArray.h"
#include "core/Paragraph.h"

#include <algorithm>
#include <optional>
#include <vector>

// One paragraph of the logical text stream: its settings, the style entries its characters name, and the characters.

namespace {

/// The host takes the characters in batches of at most this many.
constexpr int kBatch = 50;

/// A catalogue feature with its style key, looked up once.
struct CatalogueFeature
{
    OPENTYPE_TAG tag;
    Styles::OpenType::FeatureKey key;
    int32_t defaultValue;
};

const std::vector<CatalogueFeature>& Catalogue()
{
    // The lambda runs on the first call only, so a feature that joins the catalogue later is not
    // seen here.
    static const std::vector<CatalogueFeature> features = [] {
        std::vector<CatalogueFeature> all;
        // The map's key serves only to find the style property; the tag that is sent is made from
        // the feature's name.
        for (const auto& [tag, feature] : GAPIOpenTypeFeatures::Instance().GetSupportedOpenTypeFeatures())
            all.push_back({GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(feature.name),
                           GetOpenTypeFeatureStyleProperty(tag), feature.defaultValue});
        return all;
    }();
    return features;
}

/// The fill and outline that the records point to, owned by the writer.
struct OwnedPaint
{
    std::optional<PLM_FILL> fill;
    std::optional<PLM_OUTLINE> outline;

    // A null handle leaves its member empty, and the record then gets a null pointer. The fill
    // goes through PLMCopyFill, the outline through plain assignment.
    void Take(const WFillHandle* fillHandle, const WOutlineHandle* outlineHandle)
    {
        if (fillHandle)
            PLMCopyFill(fill.emplace(), *fillHandle->GetPLMFill());
        if (outlineHandle)
            outline = *outlineHandle->GetPLMOutline();
    }
    // Points into this object, so it holds only while the object stays where it is; take it after
    // Take, since before that it is null.
    const PLM_FILL* Fill() const { return fill ? &*fill : nullptr; }
    const PLM_OUTLINE* Outline() const { return outline ? &*outline : nullptr; }
};

// The record is returned by value, but its fill and outline still point into firstCharPaint, which
// has to outlive it. Every level shares that one paint.
PLM_TXT_LevelInfo LevelRecord(const TXT_Attributes& attributes, int level, const OwnedPaint& firstCharPaint)
{
    PLM_TXT_LevelInfo record;
    record.font.latin.typeNum = attributes.GetBulletTypeNumProp(level);
    record.font.latin.typeSize = attributes.GetBulletTypeSizeProp(level);
    record.font.latin.typeStyle = attributes.GetBulletTypeStyleProp(level);
    record.bulletChar = attributes.GetBulletCharProp(level);
    record.vShift = attributes.GetBulletVShift(level);
    record.hShift = attributes.GetBulletHShift(level);
    record.angle = attributes.GetBulletAngle(level);
    record.fill = firstCharPaint.Fill();
    record.outline = firstCharPaint.Outline();
    record.firstCharIndent = attributes.GetBulletFirstCharIndent(level);
    record.firstCharIndentIncludesBullet = attributes.GetBulletFirstCharIndentIncludesBullet(level);
    record.bulletInheritsFont = attributes.GetBulletInheritFont(level);
    record.numberInheritsFont = attributes.GetNumberInheritFont(level);
    // Without a list style, listType keeps the value the record was created with.
    if (const QmkTxt::ILevelListStyle* list = attributes.GetBulletLevelListStyle(level))
        record.listType = static_cast<uint32_t>(list->GetLevelListType());
    record.format = attributes.GetBulletFormat(level);
    return record;
}

/// The first line starts after the bullet's own indent and, unless that indent holds it, after the bullet too.
TXT_Indents BulletIndents(const TXT_Attributes& attributes, int level, const PLM_TXT_LevelInfo& record)
{
    // With a first line indent of 1000, a first character indent of 300 and a bullet 120 wide that
    // the indent does not include, leftMargin becomes 1000 and firstLineIndent 1000 + 300 + 120 =
    // 1420. If the indent includes the bullet, firstLineIndent stays 1300.
    TXT_Indents indents = attributes.GetIndents();
    const int32_t start = attributes.GetFirstLineIndent();
    indents.leftMargin = start;
    indents.firstLineIndent = start + attributes.GetBulletFirstCharIndent(level);
    if (!attributes.GetBulletFirstCharIndentIncludesBullet(level)) {
        const ScopedFont font({record.font.latin.typeNum, record.font.latin.typeStyle, record.font.latin.typeSize});
        // If the width cannot be had, the indent simply goes without it.
        if (const std::optional<int32_t> width = NVKGetCharWidths(font, record.bulletChar))
            indents.firstLineIndent += *width;
    }
    // Has to follow the width adjustment, so that hanging lines align with the text after the
    // bullet: 1420 in the example above, not 1300.
    if (attributes.GetBulletHanging(level))
        indents.restOfLinesIndent = indents.firstLineIndent;
    return indents;
}

// Yields a setting for each catalogue feature, in catalogue order; those the paragraph does not
// set are sent with their default and not left out.
std::vector<PLM_TXT_FeatureSetting> FeatureSettings(const TXT_Attributes& attributes)
{
    std::vector<PLM_TXT_FeatureSetting> settings;
    for (const CatalogueFeature& feature : Catalogue()) {
        const int32_t value =
            attributes.UseOpenTypeFeature(feature.key) ? attributes.GetOpenTypeFeature(feature.key) : feature.defaultValue;
        settings.push_back({feature.tag, static_cast<uint32_t>(value)});
    }
    return settings;
}

/// A paragraph's record, with the copies of paint that it points to.
struct ParagraphMessage
{
    OwnedPaint paint;
    // Filled by DescribeLevels alone, so it stays empty for a paragraph sent without levels.
    OwnedPaint firstCharPaint;
    PLM_TXT_Attributes record;
};

/// The levels go only with the start of a bulleted paragraph, whose bullet is its first character.
void DescribeLevels(ParagraphMessage& message, const PARAGRAPH& paragraph)
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    PLM_TXT_Attributes& record = message.record;
    record.level = attributes.GetLevelIndent();
    const CHARACTER& bullet = paragraph.GetCharacter(0);
    // Must come before the loop, because LevelRecord stores the addresses of this paint.
    message.firstCharPaint.Take(bullet.GetFill(LookMode::Stored), bullet.GetOutline(LookMode::Stored));
    for (int level = 0; level < PLM_TXT_Attributes::kLevels; ++level)
        record.levels[level] = LevelRecord(attributes, level, message.firstCharPaint);
    // Replaces the plain indents that DescribeParagraph has already stored, so this function must
    // run after them. The paragraph's level is used as an index and must be below kLevels.
    record.indents = BulletIndents(attributes, record.level, record.levels[record.level]);
}

/// Fills the message in place, since its record points into it.
void DescribeParagraph(ParagraphMessage& message, const PARAGRAPH& paragraph, bool fromStart)
{
    const TXT_Attributes& attributes = paragraph.GetAttributes();
    message.paint.Take(attributes.GetCharFill(), attributes.GetCharOutline());
    PLM_TXT_Attributes& record = message.record;
    record.fill = message.paint.Fill();
    record.outline = message.paint.Outline();
    record.font = attributes.GetFontInfo();
    record.vShift = attributes.GetCharVShift();
    record.hShift = attributes.GetCharHShift();
    record.angle = attributes.GetCharAngle();
    record.justify = static_cast<int32_t>(attributes.GetJustify());
    record.spacing = attributes.GetSpacing();
    record.tabs = attributes.GetTabs();
    record.indents = attributes.GetIndents();
    record.rightToLeft = attributes.GetRTL() ? 1 : 0;
    // A bulleted paragraph sent from character 12, say, gets 0 here: it continues one already
    // begun, so it carries no levels and keeps its plain indents.
    record.levelOn = paragraph.HasBullet() && fromStart ? 1 : 0;

    // The sentinel's language stands for the whole paragraph: it selects the variable axes and is
    // also the language recorded below.
    const CGlbLang language = paragraph.Characters().GetSentinel().GetGlbLang();
    if (attributes.UseVariableAxesProperties(language))
        for (const auto& [tag, axis] : attributes.GetVariableAxesProperty(language))
            record.axes.push_back(axis);
    if (record.levelOn)
        DescribeLevels(message, paragraph);
    record.underlines = attributes.GetUnderlines();
    record.hyphenate = attributes.GetHyphenate();
    record.dropCap = attributes.GetDropCap();
    record.language = language;
    record.features = FeatureSettings(attributes);
}

} // namespace

int PARAGRAPH::RenderLogicalContent(UDIPort* port, int32_t first, int32_t last, bool withShifts)
{
    // The entries sent are the live ones.
    CleanupCharacterStyles(true);
    // Lives until the function returns, which keeps the paint behind the record's pointers valid
    // during the begin call.
    ParagraphMessage message;
    DescribeParagraph(message, *this, first == 0);

    // Nothing was opened if this fails, so no end is sent either.
    if (UDITXTBeginParagraph(port, &message.record) != UDI_RC::Ok)
        return 0;
    const bool written = Characters().RenderLogicalContent(port, first, last, withShifts);
    // Called on its own line and not inside the condition below, where a failed write would skip
    // it; a paragraph that was begun is thus ended even after an error.
    const bool ended = UDITXTEndParagraph(port) == UDI_RC::Ok;
    return written && ended ? 1 : 0;
}

namespace {

/// A style entry as the stream describes it, with what its record points to.
struct CharInfoMessage
{
    PLM_TXT_CharInfo record;
    // These strings own the text that the record's field pointers refer to; changing them or
    // moving the message after DescribeField can leave those pointers dangling.
    std::u16string fieldName;
    std::u16string fieldValue;
    /// Whose data stream is open until the record has been sent.
    EG_Data_Interface* openGraphic = nullptr;
};

// Keeps only the code of each character and drops its extra data. Missing text gives an empty
// string, so c_str() on the result is never null.
std::u16string CodeUnits(const std::optional<GlbString>& text)
{
    std::u16string units;
    if (text)
        for (const CGlbChar ch : *text)
            units.push_back(ch.Code());
    return units;
}

uint32_t FontUse(const CHARINFO& entry, CGlbLang language)
{
    uint32_t use = 0;
    if (entry.UseTypeNum(language))
        use |= PlmCharInfoUse::kTypeNum;
    // The style travels as a single value, so one bit covers all seven properties: an entry that
    // sets only italic still marks the whole typeStyle as used.
    if (entry.UseWeight(language) || entry.UseItalic(language) || entry.UseUnderline(language) ||
        entry.UseOverline(language) || entry.UseStrikeout(language) || entry.UseScript(language) ||
        entry.UseEffect(language))
        use |= PlmCharInfoUse::kTypeStyle;
    if (entry.UseTypeSize(language))
        use |= PlmCharInfoUse::kTypeSize;
    return use;
}

void DescribeGraphic(CharInfoMessage& message, const CHARINFO& entry)
{
    if (!entry.UseEmbeddedGraphic())
        return;
    EG_Data_Interface* graphic = entry.GetGraphic() ? entry.GetGraphic()->Get() : nullptr;
    BvnUtils::Stream* stream = graphic ? graphic->OpenStream() : nullptr;
    // Nothing to send for an image or a metafile without bytes, and nothing to close either.
    if (!stream || !*stream)
        return;
    message.record.graphic = *stream;
    // The bit is set only here, past the checks, so a reader that sees it can count on a stream
    // being present.
    message.record.use |= PlmCharInfoUse::kGraphic;
    // Passes the duty to close the stream to the caller, which does so once the record is sent.
    message.openGraphic = graphic;
}

void DescribeField(CharInfoMessage& message, const CHARINFO& entry)
{
    const FieldData* field = entry.GetFieldData();
    if (!entry.UseFieldData() || !field)
        return;
    PLM_TXT_CharInfo& record = message.record;
    record.use |= PlmCharInfoUse::kField;
    record.fieldType = static_cast<int32_t>(field->GetType());
    message.fieldName = CodeUnits(field->GetName());
    record.fieldName = message.fieldName.c_str();
    // Only a placeholder and an edit field send what they show.
    if (field->GetType() == FieldTypes::Placeholder || field->GetType() == FieldTypes::Edit) {
        // For other field types the record's fieldValue is left as it was created.
        message.fieldValue = CodeUnits(field->GetValue());
        record.fieldValue = message.fieldValue.c_str();
    }
    record.fieldWritten = 1;
}

void Describe(CharInfoMessage& message, const CHARINFO& entry, const TXT_Attributes& paragraph)
{
    PLM_TXT_CharInfo& record = message.record;
    const CGlbLang language = entry.GetGlbLang();
    // A plain assignment, so it must precede every step that adds bits with |=, including
    // DescribeGraphic and DescribeField.
    record.use = FontUse(entry, language);
    // The values are filled in whether or not the entry sets them; the use bits tell which ones it
    // does.
    record.typeNum = entry.GetTypeNum(language);
    record.typeStyle = entry.GetTypeStyle(language);
    record.typeSize = entry.GetTypeSize(language);
    record.angle = entry.GetCharAngle();
    record.hShift = entry.GetCharHShift();
    record.vShift = entry.GetCharVShift();
    record.language = language;
    // Returns its condition so that a pointer is fetched only for a property in use. The bit is
    // set before the pointer is tested: an entry that uses a fill but has none sends kFill with no
    // fill attached.
    const auto use = [&](bool inUse, uint32_t bit) {
        if (inUse)
            record.use |= bit;
        return inUse;
    };
    use(entry.UseCharAngle(), PlmCharInfoUse::kAngle);
    // Unlike the paragraph's paint, this points straight into the entry's own handle, so the entry
    // must not change before the record is sent.
    if (use(entry.UseCharFill(), PlmCharInfoUse::kFill) && entry.GetCharFill())
        record.fill = entry.GetCharFill()->GetPLMFill();
    if (use(entry.UseCharOutline(), PlmCharInfoUse::kOutline) && entry.GetCharOutline())
        record.outline = entry.GetCharOutline()->GetPLMOutline();
    if (use(entry.UseCharBackFill(), PlmCharInfoUse::kBackFill) && entry.GetCharBackFill())
        record.backFill = entry.GetCharBackFill()->GetPLMFill();
    use(entry.UseCharHShift(), PlmCharInfoUse::kHShift);
    use(entry.UseCharVShift(), PlmCharInfoUse::kVShift);
    if (use(entry.UseAnchor(), PlmCharInfoUse::kAnchor))
        record.anchor = entry.GetAnchor();
    if (use(entry.UseHotLink(), PlmCharInfoUse::kHotLink))
        record.hotLink = entry.GetHotLink();
    DescribeGraphic(message, entry);
    DescribeField(message, entry);
    use(entry.UseLangID(), PlmCharInfoUse::kLanguage);
    paragraph.GetOpenTypeFeatureRecords(entry, record.features);
    use(!record.features.empty(), PlmCharInfoUse::kOpenType);
    // Axes have no use bit; the list itself shows whether there are any.
    for (const auto& [tag, axis] : entry.GetVariableAxesProperty(language))
        record.axes.push_back(axis);
}

/// Collects characters and sends them in batches.
class CharacterBatches
{
public:
    // Nothing is sent on destruction, so the owner must finish with Send or lose a partly filled
    // batch.
    CharacterBatches(UDIPort* port, bool withShifts) : m_port(port), m_withShifts(withShifts) {}

    bool Add(CGlbChar ch, int32_t style, const FitToPathAPI::FittedTextKernInfo* shift)
    {
        m_chars[m_count] = ch;
        m_styles[m_count] = style;
        // Without shifts the vector is empty and must not be indexed. A null shift writes a zeroed
        // record, which also clears what an earlier batch left in the slot.
        if (m_withShifts)
            m_shifts[m_count] = shift ? PLM_TXT_FITTEXTSHIFT{shift->hShift, shift->vShift, shift->angle}
                                      : PLM_TXT_FITTEXTSHIFT{};
        // The first 49 calls only store and return true; the 50th brings the count to kBatch and
        // sends. False therefore means that a whole batch failed, not this one character.
        return ++m_count < kBatch || Send();
    }

    /// Sends what is left, if anything.
    bool Send()
    {
        if (m_count == 0)
            return true;
        const UDI_RC rc = UDITXTCharactersEx(m_port, m_count, m_chars.data(), m_styles.data(),
                                             m_withShifts ? m_shifts.data() : nullptr);
        // Reset whatever the result, so a failed batch is dropped and not sent again.
        m_count = 0;
        return rc == UDI_RC::Ok;
    }

private:
    UDIPort* m_port;
    // Must stay declared before m_shifts, whose initializer reads it; members are initialized in
    // order of declaration.
    bool m_withShifts;
    int m_count = 0;
    std::array<CGlbChar, kBatch> m_chars{};
    std::array<int32_t, kBatch> m_styles{};
    std::vector<PLM_TXT_FITTEXTSHIFT> m_shifts = std::vector<PLM_TXT_FITTEXTSHIFT>(m_withShifts ? kBatch : 0);
};

} // namespace

int CHARACTERARRAY::RenderLogicalContent(UDIPort* port, int32_t first, int32_t last, bool withShifts)
{
    const TXT_Attributes& paragraph = GetParagraphAttributes();
    // All entries after the base one are sent, even those that no character between first and last
    // uses, so the numbering does not depend on the range.
    for (int32_t k = kBaseEntry + 1; k < GetCharInfoCount(); ++k) {
        // A new message for each entry, so no bits, strings or open graphic carry over from the
        // one before.
        CharInfoMessage message;
        Describe(message, GetCharInfo(k), paragraph);
        const UDI_RC rc = UDITXTCharInfo(port, &message.record);
        if (message.openGraphic)
            message.openGraphic->CloseStream();
        if (rc != UDI_RC::Ok)
            return 0;
    }

    // Shifts go out only if they are both asked for and present; otherwise the batches pass a null
    // array.
    const bool shifts = withShifts && HasFittedKernInfo();
    CharacterBatches batches(port, shifts);
    // The range includes last and is cut to the characters there are: with 10 characters, -3 to 20
    // sends 0 to 9. An empty range sends no characters and still succeeds.
    for (int32_t i = std::max(first, 0); i <= last && i < GetCount(); ++i) {
        const CHARACTER& character = GetAt(i);
        // Bullets and the characters that show a field's value are made again by whoever reads the stream.
        if (character.IsBullet() || character.IsFieldMember())
            continue;
        CGlbChar ch = character.GetGlbChar();
        // The flag is set on a copy, so the stored character keeps its own data.
        if (IsRTLEnabled() && character.IsRTL()) {
            CGlbExtraData extra = ch.ExtraData();
            extra.SetRTLFlag(true);
            ch = CGlbChar(ch.Code(), extra);
        }
        // A stored index of 3 is sent as 2. This shift and the starting point of the entry loop
        // above together define the numbering, so change them together.
        if (!batches.Add(ch, character.GetStyleIndex() - 1, shifts ? GetFittedKernInfo(character) : nullptr))
            return 0;
    }
    // Sends the remainder: of 120 characters, two batches of 50 have gone out from Add and the
    // last 20 go here.
    return batches.Send() ? 1 : 0;
}
