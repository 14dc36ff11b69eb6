#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtils/Stream.h>

#include <cstdint>
#include <memory>
#include <string_view>

// Objects in a stream. Each is stored with its class name, so that reading can make one of the right class and let it
// read its own fields. An object is self-delimiting: the record carries the length of what the object wrote, so a
// reader that takes less, or a class it cannot make, leaves the stream at the next record.
//
// An object written twice through one archive is stored once; the second time as a reference, which reading answers
// with the object that it made the first time. Archives over one stream nest: an object that writes or reads other
// objects through an archive of its own shares the references and the depth of the outermost one.

/// What an archive can store.
class QMKHOST_API ArchiveObject
{
public:
    ArchiveObject() = default;
    ArchiveObject(const ArchiveObject&) = default;
    ArchiveObject& operator=(const ArchiveObject&) = default;
    /// An object that is destroyed while an archive still knows it can no longer be the answer to a reference.
    virtual ~ArchiveObject();

    virtual std::u16string_view getClassName() const = 0;
    /// Failures are marked on the stream, whose good flag then is clear.
    virtual void WriteTo(AbstractFileStream& stream) const = 0;
    virtual void ReadFrom(AbstractFileStream& stream) = 0;
};

/// Makes an empty object for a stored class name, or null for a name it does not know.
class QMKHOST_API ArchiveObjectFactory
{
public:
    virtual ~ArchiveObjectFactory() = default;
    virtual ArchiveObject* CreateObject(std::u16string_view className) = 0;
};

/// Makes an empty object of one class.
using ArchiveObjectCreator = ArchiveObject* (*)();

class QMKHOST_API ArchiveCreator
{
public:
    /// Objects nested deeper than this, while reading or writing, mark the stream as failed.
    static constexpr int kMaxDepth = 64;

    explicit ArchiveCreator(AbstractFileStream& stream);
    ArchiveCreator(const ArchiveCreator&) = delete;
    ArchiveCreator& operator=(const ArchiveCreator&) = delete;
    ~ArchiveCreator();

    /// Writes the object, or a mark for none. False, with the stream marked, when the stream took less than asked or
    /// the nesting is too deep.
    bool WriteObject(const ArchiveObject* object);

    /// The object of the next record: a new one that the caller owns, or, for a reference, the object that an earlier
    /// read of this archive returned, which stays its first reader's. Null for the mark of none; and null, with the
    /// stream marked, for a broken or cut record, an unknown class, a created object of another class than the one
    /// stored, a reference to an object that is gone or is still being read, and nesting that is too deep.
    ArchiveObject* ReadObject(ArchiveObjectFactory& factory);
    ArchiveObject* ReadObject(ArchiveObjectCreator create);

    /// What the archives over one stream share.
    struct Session;

private:
    ArchiveObject* ReadRecord(ArchiveObjectFactory* factory, ArchiveObjectCreator create);

    AbstractFileStream& m_stream;
    std::shared_ptr<Session> m_session;
};
