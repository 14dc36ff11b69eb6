/*
 * Chooses the layout rules for a text by version and gives the default answers that WFormatter17
 * partly replaces. A formatter holds nothing but a reference to its text, so duplicating one means
 * making another of the same version for the right text. Changing the formatter of a text shapes
 * all its paragraphs again and has its lines broken anew.
 */
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/FormatterVersions.h"
#include "format/LineArray.h"

namespace QmkTxt {

std::shared_ptr<WFormatter> WFormatter::Create(EFormatterID id, TextImp& text)
{
    switch (id) {
    case EFormatterID::Version15: return std::make_shared<WFormatter15>(text);
    case EFormatterID::Version16: return std::make_shared<WFormatter16>(text);
    case EFormatterID::Version17: return std::make_shared<WFormatter17>(text);
    default: return std::make_shared<WFormatter18>(text);
    }
}

Text& WFormatter::GetText() const
{
    return m_text;
}

TextImp& WFormatter::OwnerOfDuplicate(const BvnUtl::IDuplicationContext* context) const
{
    // Without a context, or when the context has no copy of the text, the duplicate serves the
    // same text as this formatter.
    TextImp* copy = context ? context->FindMappedInstance(&m_text) : nullptr;
    return copy ? *copy : m_text;
}

WFormatter* WFormatter18::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new WFormatter18(OwnerOfDuplicate(context));
}

WFormatter* WFormatter17::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new WFormatter17(OwnerOfDuplicate(context));
}

WFormatter* WFormatter16::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new WFormatter16(OwnerOfDuplicate(context));
}

WFormatter* WFormatter15::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new WFormatter15(OwnerOfDuplicate(context));
}

int32_t WFormatter::GetLevelIndent(const PARAGRAPH& paragraph) const
{
    return paragraph.GetLevelIndent();
}

bool WFormatter::BulletFirstCharIndentIncludesBullet(const ParagraphStyle& style, int32_t level) const
{
    return style.GetBulletFirstCharIndentIncludesBullet(level);
}

bool WFormatter17::BulletFirstCharIndentIncludesBullet(const ParagraphStyle& style, int32_t level) const
{
    // Only level 0 follows the style: at level 2 the answer is false even where the style says
    // true.
    return level == 0 && style.GetBulletFirstCharIndentIncludesBullet(0);
}

const VariableAxisMap& WFormatter::GetVariableAxes(const CharacterStyle& style, CGlbLang language) const
{
    return style.GetVariableAxesProperty(language);
}

const VariableAxisMap& WFormatter17::GetVariableAxes(const CharacterStyle&, CGlbLang) const
{
    // Static because a reference is returned: the empty map has to outlive the call.
    static const VariableAxisMap kNone;
    return kNone;
}

} // namespace QmkTxt

void TextImp::UseFormatter(QmkTxt::EFormatterID id)
{
    m_formatter = QmkTxt::WFormatter::Create(id, *this);
    ReformatAllText();
}

void TextImp::ReformatAllText()
{
    ForgetUnplacedLine();
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        paragraph.UpdateDropCapChar();
        // Cleared before shaping, so that runs found under the former rules do not carry over.
        paragraph.Characters().ClearRunEnds();
        paragraph.ShapeRange(0, QmkTxt::kNoIndex);
    }
    // Asked for once, after the loop, since new clusters can change the width of any line.
    SetRebreak(0, REBREAKTYPE::RebreakAll);
}
