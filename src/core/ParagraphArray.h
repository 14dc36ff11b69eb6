#pragma once

#include <cstdint>
#include <memory>
#include <ranges>
#include <vector>

#include "core/Paragraph.h"

/// Whether a paragraph that joins an array has its bullet character brought in step with its list settings.
enum class BulletUpdate
{
    No,
    Yes,
};

/// The paragraphs of a text, or of a snapshot of one. It owns them, and makes its text theirs. Indexes are not checked.
class PARAGRAPHARRAY final
{
public:
    explicit PARAGRAPHARRAY(TextImp* text) : m_text(text) {}
    PARAGRAPHARRAY(const PARAGRAPHARRAY& source, TextImp* text, QmkTxt::IDuplicationContext& context);
    PARAGRAPHARRAY(const PARAGRAPHARRAY&) = delete;
    PARAGRAPHARRAY& operator=(const PARAGRAPHARRAY&) = delete;
    ~PARAGRAPHARRAY();

    /// Hands the array and all its paragraphs to another text.
    void SetText(TextImp* text);

    int32_t GetSize() const { return static_cast<int32_t>(m_paragraphs.size()); }
    bool IsEmpty() const { return m_paragraphs.empty(); }
    PARAGRAPH& GetAt(int32_t index) const { return *m_paragraphs[index]; }
    PARAGRAPH& operator[](int32_t index) const { return GetAt(index); }
    /// For `for (PARAGRAPH& paragraph : array.All())`.
    auto All() const
    {
        return m_paragraphs | std::views::transform([](const auto& paragraph) -> PARAGRAPH& { return *paragraph; });
    }

    /// In constant time while no paragraph has moved. When absent, -1 or std::runtime_error.
    int32_t IndexOf(const PARAGRAPH& paragraph, bool throwIfAbsent = false) const;

    PARAGRAPH& InsertAt(int32_t index, std::unique_ptr<PARAGRAPH> paragraph, BulletUpdate update = BulletUpdate::Yes);
    /// The previous paragraph leaves its list and is deleted. The new one's bullet is left as it is.
    void ReplaceAt(int32_t index, std::unique_ptr<PARAGRAPH> paragraph);
    /// Hands the previous paragraph back, still in its list. The new one's bullet is brought in step.
    [[nodiscard]] std::unique_ptr<PARAGRAPH> ExchangeAt(int32_t index, std::unique_ptr<PARAGRAPH> paragraph);
    /// Without `unlist`, the list that the paragraph was in keeps its numbers.
    void RemoveAt(int32_t index, bool unlist = true);
    /// Hands the paragraph over, still in its list.
    [[nodiscard]] std::unique_ptr<PARAGRAPH> TakeAt(int32_t index);
    /// Renumbers each list once.
    void RemoveRange(int32_t first, int32_t count);

    /// These take over the context's copies, making those it lacks. False when it gives none; earlier copies stay.
    bool AppendDuplicates(const PARAGRAPHARRAY& source, QmkTxt::IDuplicationContext& context);
    bool InsertDuplicatesAtFront(const PARAGRAPHARRAY& source, QmkTxt::IDuplicationContext& context);
    void SwapContents(PARAGRAPHARRAY& other);

private:
    bool InsertDuplicates(int32_t index, const PARAGRAPHARRAY& source, QmkTxt::IDuplicationContext& context);
    /// Tells the text that the paragraphs it holds have changed.
    void Changed() const;
    void Claim(PARAGRAPH& paragraph, int32_t index) const;

    std::vector<std::unique_ptr<PARAGRAPH>> m_paragraphs;
    TextImp* m_text;
};
