// The style list of the oldest text streams, in which every style keeps its own properties, and the 16-bit ids under
// which those streams name styles.

#include <QmkTxt/StyleList.h>

#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/QuillStyleInfo.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/LoadedStyleSet.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/StyleStream.h"
#include "stylelist/V6Entries.h"

namespace {

/// The parent id of a style without a parent.
constexpr uint32_t kNoParent = 0xFFFFFFFF;

/// The running total starts again here at the block's header and at each record; the host counts on it.
constexpr int kRestartedTotal = 4;

/// The number of default-style ids that open the block.
constexpr int kDefaultIds = 3;

void RestartTotal(int* total)
{
    if (total)
        *total = kRestartedTotal;
}

/// Ids that a 16-bit form stored sign-extended come back into 0 to 0xFFFF.
uint32_t Unextended(uint32_t id)
{
    constexpr uint32_t kSixteenBits = 0x10000;
    return static_cast<int32_t>(id) < 0 ? id + kSixteenBits : id;
}

/// The handle classes under which the block's header names the default styles, in its order.
constexpr std::u16string_view kDefaultHandleClasses[kDefaultIds] = {
    WGraphicStyle::kClassName,
    WArtisticTextStyle::kClassName,
    WParagraphTextStyle::kClassName,
};

} // namespace

// Ids

uint16_t WStyleList::ID16Of(const WInnerStyle& style)
{
    const auto [found, added] = m_ids16.try_emplace(&style, m_nextId16);
    if (added)
        ++m_nextId16;
    return found->second;
}

void WStyleList::ForgetIDs16()
{
    m_ids16.clear();
    m_nextId16 = kFirstId16;
}

int WStyleList::GetID16ForStyle(WStyle* style)
{
    const WInnerStyle* inner = style ? style->GetInnerStyle() : nullptr;
    return inner ? ID16Of(*inner) : 0;
}

int WStyleList::RemapV6Style(uint32_t id, WStyle* handle)
{
    return RemapStyle(id, handle);
}

// Writing

int WStyleList::WriteV6_32(void* context, STYLEIO_Writer writer, int* total)
{
    std::vector<WInnerStyle*> selected;
    for (const auto& style : m_listed) {
        if (style->IsSelected())
            selected.push_back(style.get());
    }
    // What was selected for this block is written once, whatever becomes of the block.
    const BvnPlatform::ScopeExit deselect([&] {
        for (WInnerStyle* style : selected)
            style->SetSelected(false);
    });

    StyleStreamWriter out(context, writer, total);
    for (const std::u16string_view handleClass : kDefaultHandleClasses) {
        const WStyle* standard = GetDefaultStyle(handleClass);
        const WInnerStyle* inner = standard ? standard->GetInnerStyle() : nullptr;
        if (!out.U32(inner ? ID16Of(*inner) : 0))
            return 0;
        if (handleClass == kDefaultHandleClasses[0])
            RestartTotal(total);
    }
    if (!out.U32(static_cast<uint32_t>(selected.size())))
        return 0;
    for (WInnerStyle* style : selected) {
        if (!style->WriteV6_32(context, writer, total))
            return 0;
    }
    return 1;
}

int WInnerStyle::WriteV6_32(void* context, STYLEIO_Writer writer, int* total)
{
    if (!m_owner)
        return 0;
    StyleStreamWriter out(context, writer, total);
    if (!out.U32(m_owner->ID16Of(*this)))
        return 0;
    RestartTotal(total);
    constexpr uint32_t kReserved = 0;
    const uint32_t parent = m_parent ? m_owner->ID16Of(*m_parent) : kNoParent;
    for (const uint32_t field : {parent, static_cast<uint32_t>(m_type), kReserved, kReserved, uint32_t{m_default}}) {
        if (!out.U32(field))
            return 0;
    }
    if (m_type == StyleType::Plain)
        return 1;

    PList list;
    for (PropertyKind kind : KindsOf(m_type)) {
        const V6::EntryOfKind* entry = V6::EntryFor(kind);
        if (WPROPERTY* property = GetOwnProperty(kind); property && entry) {
            const std::vector<uint8_t> bytes = V6::EncodeEntry(*property);
            PList::PutProp(&list, entry->number, bytes.data(), bytes.size());
        }
    }
    if (!out.U32(static_cast<uint32_t>(list.Entries().size())) || !out.Data(V6::EncodeList(list)))
        return 0;

    const V6::ObjectsToFollow objects = V6::ObjectsAfter(list);
    const auto* fill = static_cast<const WPROPFill*>(GetOwnProperty(PropertyKind::Fill));
    const auto* outline = static_cast<const WPROPOutline*>(GetOwnProperty(PropertyKind::Outline));
    const WPROPERTY* bullet = GetOwnProperty(PropertyKind::Bullet);
    const WTXT_LevelStyle* first = bullet ? &WPROPBullet::Cast(*bullet).GetValue().GetLevelStyle(0) : nullptr;
    const bool written =
        (!objects.fill || out.Object(STYLEIO_BlockType::Fill, fill->GetFill())) &&
        (!objects.outline || out.Object(STYLEIO_BlockType::Outline, outline->GetOutline())) &&
        (!objects.bulletFill || out.Object(STYLEIO_BlockType::Fill, first->GetFillHandle())) &&
        (!objects.bulletOutline || out.Object(STYLEIO_BlockType::Outline, first->GetOutlineHandle()));
    return written ? 1 : 0;
}

// Reading

namespace {

/// The list of a record and the objects after it. No objects when the host refused a block, and no list, but objects,
/// when the list was read but makes no sense: then it is not known which objects follow, and the record ends there.
std::optional<PList> ReadV6PropertyList(StyleStreamReader& in, std::optional<V6::Objects>& objects)
{
    const std::optional<uint32_t> size = in.U32();
    if (!size || *size < sizeof(uint32_t))
        return std::nullopt;
    std::optional<std::vector<uint8_t>> rest = in.Stored(*size - sizeof(uint32_t), UINT32_MAX);
    if (!rest)
        return std::nullopt;

    ByteWriter block;
    block.U32(*size);
    block.Bytes(*rest);
    std::optional<PList> list = V6::DecodeList(block.Data());
    if (!list) {
        objects.emplace();
        return std::nullopt;
    }

    const V6::ObjectsToFollow follow = V6::ObjectsAfter(*list);
    V6::Objects read;
    const auto take = [&]<typename Handle>(bool present, STYLEIO_BlockType type, std::unique_ptr<Handle>& into) {
        if (!present)
            return true;
        const std::optional<Handle*> handle = in.Object<Handle>(type);
        into.reset(handle.value_or(nullptr));
        return handle.has_value();
    };
    if (take(follow.fill, STYLEIO_BlockType::Fill, read.fill) &&
        take(follow.outline, STYLEIO_BlockType::Outline, read.outline) &&
        take(follow.bulletFill, STYLEIO_BlockType::Fill, read.bulletFill) &&
        take(follow.bulletOutline, STYLEIO_BlockType::Outline, read.bulletOutline))
        objects = std::move(read);
    return list;
}

} // namespace

int WStyleList::ReadV6_32(void* context, STYLEIO_Reader reader, int* total)
{
    // A load of this form has no end of its own, so the next one ends it: the properties of an earlier document must
    // not be remapped with the fonts of this one, and its ids must not bind this one's paragraphs.
    if (m_loadingV6)
        GetPropertyBag().EndLoad();
    m_loadedIds.reset();
    m_loadedStyles.reset();
    m_loadingV6 = true;
    SelectAllStyles(false);

    StyleStreamReader in(context, reader, total);
    for (int field = 0; field < kDefaultIds; ++field) {
        if (!in.U32())
            return 0;
        RestartTotal(total);
    }
    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return 0;
    const auto records = static_cast<int32_t>(*count);
    if (records < 1)
        return 1;
    for (int32_t record = 0; record < records; ++record) {
        if (ReadV6Record(in) == RecordRead::Refused) {
            FixLoadedStyles();
            return 0;
        }
    }
    return FixLoadedStyles();
}

int WStyleList::LoadStyleFromV6Style(void* context, STYLEIO_Reader reader, int* total)
{
    StyleStreamReader in(context, reader, total);
    return ReadV6Record(in) == RecordRead::Loaded ? 1 : 0;
}

WStyleList::RecordRead WStyleList::ReadV6Record(StyleStreamReader& in)
{
    const std::optional<uint32_t> storedId = in.U32();
    if (!storedId)
        return RecordRead::Refused;
    RestartTotal(in.Total());
    const std::optional<uint32_t> parentId = in.U32();
    const std::optional<uint32_t> type = in.U32();
    if (!parentId || !type)
        return RecordRead::Refused;
    if (*type < static_cast<uint32_t>(StyleType::Graphic) || *type > static_cast<uint32_t>(StyleType::ParagraphText))
        return RecordRead::Rejected;

    // Two reserved words, the default flag, and the number of entries, which the list states again itself.
    in.U32();
    in.U32();
    const std::optional<uint32_t> isDefault = in.U32();
    if (!in.U32() || !isDefault)
        return RecordRead::Refused;

    std::optional<V6::Objects> objects;
    const std::optional<PList> list = ReadV6PropertyList(in, objects);
    if (!objects)
        return RecordRead::Refused;
    if (!list)
        return RecordRead::Rejected;

    auto style = std::make_unique<WInnerStyle>(static_cast<StyleType>(*type), this);
    style->SetParent(nullptr);
    style->SetStoredParentId(*parentId);
    style->SetDefault(*isDefault != 0);
    if (*isDefault != 0)
        style->SetNamed(true);
    WInnerStyle& adopted = Adopt(std::move(style));
    if (!adopted.ReadV6Properties(&*list, *objects))
        return RecordRead::Rejected;
    const bool registered = AddStyleToLoadedList(&adopted) && AddLoadedStyleToTheMap(Unextended(*storedId), &adopted);
    return registered ? RecordRead::Loaded : RecordRead::Rejected;
}

int WInnerStyle::ReadV6Properties(const PList* list, V6::Objects& objects)
{
    if (!list || !m_owner)
        return 0;
    for (PropertyKind kind : KindsOf(m_type)) {
        const V6::EntryOfKind* entry = V6::EntryFor(kind);
        size_t size = 0;
        const uint8_t* data = entry ? PList::GetPropW(list, entry->number, &size) : nullptr;
        if (!data)
            continue;
        std::unique_ptr<WPROPERTY> property =
            V6::DecodeEntry(kind, {data, size}, objects, {.defaultStyle = m_default});
        if (!property)
            return 0;
        SetProperty(kind, Bag().AddUse(std::move(property)));
    }
    return 1;
}

// Styles that the host hands over one by one

int WStyleList::DealWithLoadedQuill6Style(QUILLSTYLEINFO* info)
{
    if (!info)
        return 0;
    WInnerStyle* style = CreateInnerStyleOfType(static_cast<StyleType>(info->type));
    return style && style->SetFromQuill6StyleInfo(*info) && AddStyleToLoadedList(style) &&
                   AddLoadedStyleToTheMap(info->id, style)
               ? 1
               : 0;
}

namespace {

/// A default style defines all of these, whatever its record says.
void UseEveryFontValue(TXT_Attributes& attributes)
{
    for (CGlbLang language : CharacterStyle::Languages) {
        for (QmkTxt::FontProperty property : QmkTxt::kFontProperties)
            attributes.SetUseFontProperty(language, property, true);
    }
}

} // namespace

int WInnerStyle::SetFromQuill6StyleInfo(const QUILLSTYLEINFO& info)
{
    if (!m_owner)
        return 0;
    SetParent(nullptr);
    SetStoredParentId(info.parentId);
    m_named = info.named != 0;
    m_default = info.isDefault != 0;
    if (!info.name.empty())
        SetName(info.name);

    TXT_Attributes attributes(info.attributes);
    const ParagraphUseFlags uses = attributes.GetParagraphUseFlags();
    const auto take = [&](std::unique_ptr<WPROPERTY> property) {
        const PropertyKind kind = property->GetKind();
        SetProperty(kind, Bag().AddUse(std::move(property)));
    };

    if (attributes.UseCharFill())
        take(std::make_unique<WPROPFill>(info.fill));
    if (attributes.UseCharOutline())
        take(std::make_unique<WPROPOutline>(info.outline));
    if (!IsTextStyle())
        return 1;

    if (m_default)
        UseEveryFontValue(attributes);
    if (attributes.UsesLanguageCharacterProperties())
        take(std::make_unique<WPROPFont>(attributes));
    if (uses.Has(ParagraphUse::Justify))
        take(std::make_unique<WPROPJustify>(attributes.GetJustify()));
    take(std::make_unique<WPROPDirection>(uses.Has(ParagraphUse::Direction) && attributes.GetRTL()));
    if (m_default)
        attributes.SetParagraphUseFlags(WPROPSpacing::kUses, true);
    if (attributes.GetParagraphUseFlags().HasAny(WPROPSpacing::kUses))
        take(std::make_unique<WPROPSpacing>(attributes.GetSpacing(), attributes.GetParagraphUseFlags()));
    if (uses.Has(ParagraphUse::Underlines))
        take(std::make_unique<WPROPUnderlines>(attributes.GetUnderlines()));
    if (m_type != StyleType::ParagraphText)
        return 1;

    if (uses.Has(ParagraphUse::Tabs))
        take(std::make_unique<WPROPTabs>(attributes.GetTabs(), uses));
    const WTXT_LevelListStyle& list = attributes.GetLevelListStyle();
    if (attributes.UseLevelListStyle() && GLBCHAR_LatinSpace < list.GetLevelStyle(0).GetBulletChar())
        take(std::make_unique<WPROPBullet>(list));
    if (uses.HasAny(WPROPIndents::kUses))
        take(std::make_unique<WPROPIndents>(attributes.GetIndents(), uses));
    if (uses.Has(ParagraphUse::Hyphenation))
        take(std::make_unique<WPROPHyphenate>(attributes.GetHyphenate()));
    if (uses.Has(ParagraphUse::DropCap))
        take(std::make_unique<WPROPDropCap>(attributes.GetDropCap()));
    return 1;
}
