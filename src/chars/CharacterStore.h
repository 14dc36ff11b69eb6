#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CHARACTER;
class CHARACTERARRAY;
namespace BvnUtl {
class IDuplicationContext;
}

/// Gives a stored character back to the store of the array that it lives in.
struct StoredCharacterDeleter
{
    void operator()(CHARACTER* character) const;
};

/// Where the characters of one array live. They are made in blocks of many, so that the characters of a paragraph lie
/// together and none costs an allocation of its own. A character never moves while it lives, and the place of one that
/// is destroyed goes to the next one made. When the last character goes, so do the blocks.
///
/// A stored character belongs to its array for life: its container is that array from the moment it is made, which is
/// how the deleter finds the store. The store is the array's own, so texts on other threads never share it.
class CharacterStore
{
public:
    using Owned = std::unique_ptr<CHARACTER, StoredCharacterDeleter>;

    explicit CharacterStore(CHARACTERARRAY& owner);
    CharacterStore(const CharacterStore&) = delete;
    CharacterStore& operator=(const CharacterStore&) = delete;
    /// Every character made here must have been destroyed first.
    ~CharacterStore();

    /// A blank character on entry 0, with no place yet.
    Owned MakeBlank();
    /// The source's code and state, without a place or a cluster. A context maps the source to the copy.
    Owned MakeCopy(const CHARACTER& source, BvnUtl::IDuplicationContext* context = nullptr);
    void Destroy(CHARACTER* character);

private:
    struct Place;
    /// What a destroyed character's place holds until it is taken again.
    struct FreePlace
    {
        FreePlace* next = nullptr;
    };

    void* TakePlace();
    void AddBlock();

    CHARACTERARRAY& m_owner;
    std::vector<std::unique_ptr<Place[]>> m_blocks;
    int32_t m_lastBlockSize = 0;
    /// How many places of the last block were ever taken; those of the blocks before it all were.
    int32_t m_takenInLastBlock = 0;
    FreePlace* m_freePlaces = nullptr;
    int32_t m_living = 0;
};
