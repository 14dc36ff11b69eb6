#include <BvnUtils/Archive.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A record is a tag byte: none; an object, with its class name (u16 count of UTF-16 units, then the units), the u32
// length of what the object wrote, and that; or a reference, with the u32 number of an earlier object of the same
// outermost archive, counted from 0 in the order in which they were first stored. Numbers are little-endian.

namespace {

enum class Tag : uint8_t
{
    None = 0,
    Object = 1,
    Reference = 2,
};

constexpr size_t kMaxClassName = 255;

template <typename T> bool WriteNumber(AbstractFileStream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return stream.Write(bytes) == sizeof bytes;
}

/// The tag, the name and the length of an object's record, gathered for one write.
class RecordHeader
{
public:
    template <typename T> void Append(T value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_bytes[m_size++] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
    size_t Size() const { return m_size; }
    std::span<const uint8_t> Bytes() const { return std::span(m_bytes).first(m_size); }

private:
    std::array<uint8_t, sizeof(Tag) + sizeof(uint16_t) * (1 + kMaxClassName) + sizeof(uint32_t)> m_bytes{};
    size_t m_size = 0;
};

template <typename T> std::optional<T> ReadNumber(AbstractFileStream& stream)
{
    uint8_t bytes[sizeof(T)];
    if (stream.Read(bytes) != sizeof bytes)
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

} // namespace

/// What the archives over one stream share while any of them lives. Guarded by the registry's mutex, which is never
/// held while an object writes or reads itself.
struct ArchiveCreator::Session
{
    const AbstractFileStream* stream = nullptr;
    int depth = 0;

    std::unordered_map<const ArchiveObject*, uint32_t> written;
    /// Objects whose writing has begun and not ended: to refer to one would make a cycle.
    std::unordered_set<const ArchiveObject*> writing;

    /// By number; null for an object that is gone.
    std::vector<ArchiveObject*> read;
    std::vector<bool> finished;
    std::unordered_map<const ArchiveObject*, uint32_t> readNumbers;

    ~Session();
    void Forget(const ArchiveObject* object);
};

namespace {

struct Registry
{
    std::mutex mutex;
    std::unordered_map<const AbstractFileStream*, std::weak_ptr<ArchiveCreator::Session>> sessions;
    /// Lets destroyed objects skip the lock while no archive lives.
    std::atomic<size_t> live = 0;
};

Registry& GetRegistry()
{
    // Never destroyed: objects of other static lifetimes may be destroyed after it would be.
    static Registry& registry = *new Registry;
    return registry;
}

} // namespace

ArchiveCreator::Session::~Session()
{
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.sessions.find(stream);
    if (found != registry.sessions.end() && found->second.expired())
        registry.sessions.erase(found);
    --registry.live;
}

void ArchiveCreator::Session::Forget(const ArchiveObject* object)
{
    written.erase(object);
    writing.erase(object);
    if (const auto found = readNumbers.find(object); found != readNumbers.end()) {
        read[found->second] = nullptr;
        readNumbers.erase(found);
    }
}

ArchiveObject::~ArchiveObject()
{
    Registry& registry = GetRegistry();
    if (registry.live == 0)
        return;
    // Declared before the lock, so that a session that ends here is destroyed after the lock is given back.
    std::vector<std::shared_ptr<ArchiveCreator::Session>> sessions;
    const std::lock_guard lock(registry.mutex);
    for (const auto& [stream, weak] : registry.sessions) {
        if (std::shared_ptr<ArchiveCreator::Session> session = weak.lock()) {
            session->Forget(this);
            sessions.push_back(std::move(session));
        }
    }
}

ArchiveCreator::ArchiveCreator(AbstractFileStream& stream) : m_stream(stream)
{
    Registry& registry = GetRegistry();
    const std::lock_guard lock(registry.mutex);
    std::weak_ptr<Session>& slot = registry.sessions[&stream];
    m_session = slot.lock();
    if (!m_session) {
        m_session = std::make_shared<Session>();
        m_session->stream = &stream;
        slot = m_session;
        ++registry.live;
    }
}

ArchiveCreator::~ArchiveCreator()
{
    // The last archive over the stream takes the session with it; the session's destructor takes the lock itself.
    std::shared_ptr<Session> session;
    {
        const std::lock_guard lock(GetRegistry().mutex);
        session = std::move(m_session);
    }
}

namespace {

/// How an object goes into the archive: refused, as a reference to its earlier copy, or whole.
struct WriteTurn
{
    bool refused = false;
    std::optional<uint32_t> earlier;
};

/// An object that is being written, or nested too deep, is refused: to refer to one would make a cycle.
WriteTurn BeginWrite(ArchiveCreator::Session& session, const ArchiveObject* object)
{
    const std::lock_guard lock(GetRegistry().mutex);
    if (session.writing.contains(object) || session.depth >= ArchiveCreator::kMaxDepth ||
        session.written.size() == UINT32_MAX)
        return {.refused = true};
    if (const auto found = session.written.find(object); found != session.written.end())
        return {.earlier = found->second};
    session.written.emplace(object, static_cast<uint32_t>(session.written.size()));
    session.writing.insert(object);
    ++session.depth;
    return {};
}

void EndWrite(ArchiveCreator::Session& session, const ArchiveObject* object)
{
    const std::lock_guard lock(GetRegistry().mutex);
    session.writing.erase(object);
    --session.depth;
}

/// The tag, the name and room for the length go out in one write. Answers where the length goes.
std::optional<uint64_t> WriteObjectHeader(AbstractFileStream& stream, std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxClassName)
        return std::nullopt;
    RecordHeader header;
    header.Append(Tag::Object);
    header.Append(static_cast<uint16_t>(name.size()));
    for (const char16_t unit : name)
        header.Append(static_cast<uint16_t>(unit));
    const uint64_t lengthAt = stream.GetPosition() + header.Size();
    header.Append(uint32_t{0});
    if (stream.Write(header.Bytes()) != header.Size())
        return std::nullopt;
    return lengthAt;
}

/// The length goes in front of what the object writes, once that is known.
bool WriteObjectBody(AbstractFileStream& stream, const ArchiveObject& object, uint64_t lengthAt)
{
    const bool wasGood = stream.IsGood();
    object.WriteTo(stream);
    const uint64_t end = stream.GetPosition();
    const uint64_t length = end - lengthAt - sizeof(uint32_t);
    return (!wasGood || stream.IsGood()) && length <= UINT32_MAX && stream.Seek(lengthAt) &&
           WriteNumber(stream, static_cast<uint32_t>(length)) && stream.Seek(end);
}

/// An object read earlier in this session; null, with the stream marked bad, for a number that names none yet whole.
ArchiveObject* ReadReference(AbstractFileStream& stream, const ArchiveCreator::Session& session)
{
    const std::optional<uint32_t> number = ReadNumber<uint32_t>(stream);
    const std::lock_guard lock(GetRegistry().mutex);
    if (!number || *number >= session.read.size() || !session.finished[*number] || !session.read[*number]) {
        stream.ClearGood();
        return nullptr;
    }
    return session.read[*number];
}

/// The class name before an object's bytes: little-endian UTF-16 units after their count.
std::optional<std::u16string> ReadClassName(AbstractFileStream& stream)
{
    const std::optional<uint16_t> nameLength = ReadNumber<uint16_t>(stream);
    if (!nameLength || *nameLength == 0 || *nameLength > kMaxClassName)
        return std::nullopt;
    std::array<uint8_t, sizeof(uint16_t) * kMaxClassName> stored{};
    const std::span<uint8_t> units = std::span(stored).first(size_t{*nameLength} * sizeof(uint16_t));
    if (stream.Read(units) != units.size())
        return std::nullopt;
    std::u16string name(*nameLength, u'\0');
    for (size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
    return name;
}

/// Numbers the object that is about to be read, so that later records can refer to it; none past the nesting limit.
std::optional<uint32_t> NumberRead(ArchiveCreator::Session& session, ArchiveObject* object)
{
    const std::lock_guard lock(GetRegistry().mutex);
    if (session.depth >= ArchiveCreator::kMaxDepth || session.read.size() >= UINT32_MAX)
        return std::nullopt;
    const auto number = static_cast<uint32_t>(session.read.size());
    session.read.push_back(object);
    session.finished.push_back(false);
    session.readNumbers.emplace(object, number);
    ++session.depth;
    return number;
}

void FinishRead(ArchiveCreator::Session& session, uint32_t number)
{
    const std::lock_guard lock(GetRegistry().mutex);
    session.finished[number] = true;
    --session.depth;
}

} // namespace

bool ArchiveCreator::WriteObject(const ArchiveObject* object)
{
    if (!object)
        return WriteNumber(m_stream, Tag::None) || (m_stream.ClearGood(), false);

    const WriteTurn turn = BeginWrite(*m_session, object);
    if (turn.refused) {
        m_stream.ClearGood();
        return false;
    }
    if (turn.earlier) {
        const bool done = WriteNumber(m_stream, Tag::Reference) && WriteNumber(m_stream, *turn.earlier);
        return done || (m_stream.ClearGood(), false);
    }

    const std::optional<uint64_t> lengthAt = WriteObjectHeader(m_stream, object->getClassName());
    const bool done = lengthAt && WriteObjectBody(m_stream, *object, *lengthAt);
    EndWrite(*m_session, object);
    if (!done)
        m_stream.ClearGood();
    return done;
}

ArchiveObject* ArchiveCreator::ReadObject(ArchiveObjectFactory& factory)
{
    return ReadRecord(&factory, nullptr);
}

ArchiveObject* ArchiveCreator::ReadObject(ArchiveObjectCreator create)
{
    return ReadRecord(nullptr, create);
}

ArchiveObject* ArchiveCreator::ReadRecord(ArchiveObjectFactory* factory, ArchiveObjectCreator create)
{
    const auto fail = [this]() -> ArchiveObject* {
        m_stream.ClearGood();
        return nullptr;
    };

    const std::optional<uint8_t> tag = ReadNumber<uint8_t>(m_stream);
    if (!tag)
        return fail();
    if (*tag == static_cast<uint8_t>(Tag::None))
        return nullptr;
    if (*tag == static_cast<uint8_t>(Tag::Reference))
        return ReadReference(m_stream, *m_session);
    if (*tag != static_cast<uint8_t>(Tag::Object))
        return fail();

    const std::optional<std::u16string> name = ReadClassName(m_stream);
    if (!name)
        return fail();
    const std::optional<uint32_t> length = ReadNumber<uint32_t>(m_stream);
    const uint64_t start = m_stream.GetPosition();
    if (!length || *length > m_stream.GetSize() - std::min(start, m_stream.GetSize()))
        return fail();
    const uint64_t end = start + *length;

    ArchiveObject* object = factory ? factory->CreateObject(*name) : create ? create() : nullptr;
    if (object && object->getClassName() != *name) {
        delete object;
        object = nullptr;
    }
    const std::optional<uint32_t> number = object ? NumberRead(*m_session, object) : std::nullopt;
    if (!number) {
        delete object;
        m_stream.Seek(end);
        return fail();
    }

    object->ReadFrom(m_stream);
    FinishRead(*m_session, *number);
    // A reader that took more than the object wrote has lost its place; one that took less is put at the next record.
    if (m_stream.GetPosition() > end || !m_stream.Seek(end))
        m_stream.ClearGood();
    return object;
}
