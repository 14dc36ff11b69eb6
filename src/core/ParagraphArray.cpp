#include "core/ParagraphArray.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include <QmkTxt/DuplicationContext.h>

#include "core/TextImp.h"

PARAGRAPHARRAY::PARAGRAPHARRAY(const PARAGRAPHARRAY& source, TextImp* text, QmkTxt::IDuplicationContext& context)
    : m_text(text)
{
    AppendDuplicates(source, context);
}

PARAGRAPHARRAY::~PARAGRAPHARRAY()
{
    // Each paragraph leaves its list as it goes, which costs nothing from the back.
    while (!m_paragraphs.empty())
        m_paragraphs.pop_back();
}

void PARAGRAPHARRAY::Changed() const
{
    if (m_text) {
        m_text->ForgetParagraphDirections();
        m_text->ForgetUnplacedLine();
    }
}

void PARAGRAPHARRAY::Claim(PARAGRAPH& paragraph, int32_t index) const
{
    paragraph.SetText(m_text);
    paragraph.m_indexHint = index;
}

void PARAGRAPHARRAY::SetText(TextImp* text)
{
    Changed();
    m_text = text;
    for (int32_t i = 0; i < GetSize(); ++i)
        Claim(GetAt(i), i);
    Changed();
}

int32_t PARAGRAPHARRAY::IndexOf(const PARAGRAPH& paragraph, bool throwIfAbsent) const
{
    const auto isAtHint = [&] {
        return paragraph.m_indexHint < GetSize() && &GetAt(paragraph.m_indexHint) == &paragraph;
    };
    if (isAtHint())
        return paragraph.m_indexHint;

    // What moved this paragraph moved its neighbours too, and they are asked for next.
    for (int32_t i = 0; i < GetSize(); ++i)
        GetAt(i).m_indexHint = i;
    if (isAtHint())
        return paragraph.m_indexHint;

    if (throwIfAbsent)
        throw std::runtime_error("");
    return QmkTxt::kNoIndex;
}

PARAGRAPH& PARAGRAPHARRAY::InsertAt(int32_t index, std::unique_ptr<PARAGRAPH> paragraph, BulletUpdate update)
{
    PARAGRAPH& inserted = **m_paragraphs.insert(m_paragraphs.begin() + index, std::move(paragraph));
    Claim(inserted, index);
    Changed();
    if (update == BulletUpdate::Yes)
        inserted.UpdateBulletCharacter();
    return inserted;
}

void PARAGRAPHARRAY::ReplaceAt(int32_t index, std::unique_ptr<PARAGRAPH> paragraph)
{
    Claim(*paragraph, index);
    GetAt(index).RemoveFromLevelList();
    m_paragraphs[index] = std::move(paragraph);
    Changed();
}

std::unique_ptr<PARAGRAPH> PARAGRAPHARRAY::ExchangeAt(int32_t index, std::unique_ptr<PARAGRAPH> paragraph)
{
    Claim(*paragraph, index);
    m_paragraphs[index].swap(paragraph);
    Changed();
    GetAt(index).UpdateBulletCharacter();
    return paragraph;
}

void PARAGRAPHARRAY::RemoveAt(int32_t index, bool unlist)
{
    if (unlist)
        GetAt(index).RemoveFromLevelList();
    m_paragraphs.erase(m_paragraphs.begin() + index);
    Changed();
}

std::unique_ptr<PARAGRAPH> PARAGRAPHARRAY::TakeAt(int32_t index)
{
    std::unique_ptr<PARAGRAPH> paragraph = std::move(m_paragraphs[index]);
    m_paragraphs.erase(m_paragraphs.begin() + index);
    Changed();
    return paragraph;
}

void PARAGRAPHARRAY::RemoveRange(int32_t first, int32_t count)
{
    std::optional<QmkTxt::DeferredRenumbering> renumbering;
    if (m_text)
        renumbering.emplace(m_text->_LevelLists());
    for (int32_t i = first + count - 1; i >= first; --i)
        GetAt(i).RemoveFromLevelList();
    m_paragraphs.erase(m_paragraphs.begin() + first, m_paragraphs.begin() + first + count);
    Changed();
}

bool PARAGRAPHARRAY::InsertDuplicates(int32_t index, const PARAGRAPHARRAY& source, QmkTxt::IDuplicationContext& context)
{
    std::vector<std::unique_ptr<PARAGRAPH>> copies;
    copies.reserve(source.m_paragraphs.size());
    for (const PARAGRAPH& paragraph : source.All()) {
        PARAGRAPH* copy = context.FindOrDuplicateMappedInstance(&paragraph);
        if (!copy)
            break;
        Claim(*copy, index + static_cast<int32_t>(copies.size()));
        copies.emplace_back(copy);
    }
    const bool complete = copies.size() == source.m_paragraphs.size();
    m_paragraphs.insert(m_paragraphs.begin() + index, std::move_iterator(copies.begin()),
                        std::move_iterator(copies.end()));
    Changed();
    return complete;
}

bool PARAGRAPHARRAY::AppendDuplicates(const PARAGRAPHARRAY& source, QmkTxt::IDuplicationContext& context)
{
    return InsertDuplicates(GetSize(), source, context);
}

bool PARAGRAPHARRAY::InsertDuplicatesAtFront(const PARAGRAPHARRAY& source, QmkTxt::IDuplicationContext& context)
{
    return InsertDuplicates(0, source, context);
}

void PARAGRAPHARRAY::SwapContents(PARAGRAPHARRAY& other)
{
    m_paragraphs.swap(other.m_paragraphs);
    SetText(m_text);
    other.SetText(other.m_text);

    const int32_t exchanged = std::min(GetSize(), other.GetSize());
    for (int32_t i = 0; i < exchanged; ++i) {
        GetAt(i).UpdateBulletCharacter();
        other[i].UpdateBulletCharacter();
    }
}
