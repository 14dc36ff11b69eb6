#include "chars/CharacterStore.h"

#include "chars/CharacterArray.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <new>

namespace {

/// Blocks start small, for the many short paragraphs, and grow to this many characters, which keeps what a long
/// paragraph leaves unused in its last block small beside what it holds.
constexpr int32_t kFirstBlockSize = 8;
constexpr int32_t kLargestBlockSize = 32;

} // namespace

/// Room for one character, which may be living there or may be free.
struct CharacterStore::Place
{
    alignas(CHARACTER) alignas(FreePlace) std::byte bytes[std::max(sizeof(CHARACTER), sizeof(FreePlace))];
};

void StoredCharacterDeleter::operator()(CHARACTER* character) const
{
    assert(character->HasContainer());
    character->GetContainer()->m_store.Destroy(character);
}

CharacterStore::CharacterStore(CHARACTERARRAY& owner) : m_owner(owner) {}

CharacterStore::~CharacterStore()
{
    assert(m_living == 0);
}

CharacterStore::Owned CharacterStore::MakeBlank()
{
    void* const place = TakePlace();
    Owned character(new (place) CHARACTER(&m_owner));
    ++m_living;
    return character;
}

CharacterStore::Owned CharacterStore::MakeCopy(const CHARACTER& source, BvnUtl::IDuplicationContext* context)
{
    Owned copy = MakeBlank();
    copy->CopyFields(source, context);
    copy->SetContainer(&m_owner);
    return copy;
}

void CharacterStore::Destroy(CHARACTER* character)
{
    std::destroy_at(character);
    --m_living;
    if (m_living == 0) {
        m_freePlaces = nullptr;
        m_blocks.clear();
        m_lastBlockSize = 0;
        m_takenInLastBlock = 0;
        return;
    }
    m_freePlaces = new (static_cast<void*>(character)) FreePlace{m_freePlaces};
}

void* CharacterStore::TakePlace()
{
    if (FreePlace* const free = m_freePlaces) {
        m_freePlaces = free->next;
        std::destroy_at(free);
        return free;
    }
    if (m_takenInLastBlock == m_lastBlockSize)
        AddBlock();
    return &m_blocks.back()[m_takenInLastBlock++];
}

void CharacterStore::AddBlock()
{
    const int32_t size = m_blocks.empty() ? kFirstBlockSize : std::min(2 * m_lastBlockSize, kLargestBlockSize);
    m_blocks.push_back(std::make_unique_for_overwrite<Place[]>(size));
    m_lastBlockSize = size;
    m_takenInLastBlock = 0;
}
