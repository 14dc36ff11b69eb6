#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <BvnUtils/Archive.h>

#include "persist/ByteWriter.h"

class WFillHandle;
class WOutlineHandle;

// What the archive forms of styles and properties share. Every transfer that moves less than it should marks the
// stream and goes on; the stream's good flag tells the caller.

namespace StyleArchive {

/// The format level of the document version that the host registered for the stream.
int LevelOf(const AbstractFileStream& stream);

void Put(AbstractFileStream& stream, const ByteWriter& bytes);
/// That many bytes, or those that the stream had, followed by zeros.
std::vector<uint8_t> Take(AbstractFileStream& stream, size_t size);

/// A wide text as archives keep it: marker bytes, a length of one, three or seven bytes, then the code units.
void WriteArchivedString(AbstractFileStream& stream, std::u16string_view text);
/// Nothing, with the stream marked, for another form or a text that the stream does not hold whole.
std::optional<std::u16string> ReadArchivedString(AbstractFileStream& stream);

/// An object read from an archive when it is of the class wanted. The read made it, and the caller owns it, or it is
/// one that an earlier read of the same archive made and that stays its reader's.
template <class T>
struct Read
{
    T* object = nullptr;
    std::unique_ptr<T> made;
};

/// Lets a reader tell an object that it made from one that it was referred to.
class MakingFactory final : public ArchiveObjectFactory
{
public:
    explicit MakingFactory(ArchiveObjectFactory& factory) : m_factory(factory) {}
    ArchiveObject* CreateObject(std::u16string_view className) override
    {
        return m_made = m_factory.CreateObject(className);
    }
    const ArchiveObject* Made() const { return m_made; }

private:
    ArchiveObjectFactory& m_factory;
    ArchiveObject* m_made = nullptr;
};

/// The next object of the archive when it is a T that `accept` takes. Any other counts as none, and is deleted when
/// the read made it.
template <class T, class Accept>
Read<T> ReadObjectOf(ArchiveCreator& archive, ArchiveObjectFactory& factory, Accept accept)
{
    MakingFactory making(factory);
    ArchiveObject* object = archive.ReadObject(making);
    std::unique_ptr<ArchiveObject> made(object && object == making.Made() ? object : nullptr);
    T* wanted = dynamic_cast<T*>(object);
    if (!wanted || !accept(*wanted))
        return {};
    if (!made)
        return {wanted, nullptr};
    made.release();
    return {wanted, std::unique_ptr<T>(wanted)};
}

/// A fill or an outline, as the handle's own copy: the one that the read made, or a copy of the one referred to.
std::unique_ptr<WFillHandle> ReadFill(ArchiveCreator& archive);
std::unique_ptr<WOutlineHandle> ReadOutline(ArchiveCreator& archive);

} // namespace StyleArchive

/// New empty handles for an archive to read into.
ArchiveObject* CreateEmptyFillHandle();
ArchiveObject* CreateEmptyOutlineHandle();
