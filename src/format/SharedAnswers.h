#pragma once

#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace QmkTxt {

/// Answers that every text and formatting thread may ask for and add to. Readers do not wait for each other.
template <typename Question, typename Answer>
class SharedAnswers
{
public:
    /// Beyond `capacity` answers all are forgotten, and asked for again.
    explicit SharedAnswers(size_t capacity = std::numeric_limits<size_t>::max()) : m_capacity(capacity) {}

    /// Empty when nobody has asked yet.
    std::optional<Answer> Find(const Question& question) const
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_answers.find(question);
        return found != m_answers.end() ? std::optional(found->second) : std::nullopt;
    }

    /// Answers the answer kept, which is another thread's when that came first.
    Answer Add(Question question, Answer answer)
    {
        const std::unique_lock lock(m_mutex);
        if (m_answers.size() >= m_capacity)
            m_answers.clear();
        return m_answers.try_emplace(std::move(question), std::move(answer)).first->second;
    }

private:
    const size_t m_capacity;
    mutable std::shared_mutex m_mutex;
    std::map<Question, Answer> m_answers;
};

} // namespace QmkTxt
