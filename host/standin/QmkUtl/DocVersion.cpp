/*
 * Remembers a document version for each stream while a Registration object lives. The constructor
 * enters the object's own address and the destructor takes it out, both under the mutex that
 * LookUp also holds. Streams are told apart by address.
 */
#include <QmkUtl/DocVersion.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constinit std::mutex g_mutex;
/// The newest is first.
constinit std::vector<const WDocVersionRegistry::Registration*> g_registrations;

} // namespace

WDocVersionRegistry::Registration::Registration(const AbstractFileStream& stream, WDocVersion version)
    : m_stream(stream), m_version(version)
{
    const std::lock_guard lock(g_mutex);
    // Put in front, so a later registration of the same stream hides the earlier one until it is
    // destroyed.
    g_registrations.insert(g_registrations.begin(), this);
}

WDocVersionRegistry::Registration::~Registration()
{
    const std::lock_guard lock(g_mutex);
    std::erase(g_registrations, this);
}

WDocVersion WDocVersionRegistry::LookUp(const AbstractFileStream& stream)
{
    const std::lock_guard lock(g_mutex);
    const auto found =
        std::ranges::find(g_registrations, &stream, [](const Registration* entry) { return &entry->m_stream; });
    // The version is copied while the lock still keeps the registration in the list. An unknown
    // stream gets a default version.
    return found != g_registrations.end() ? (*found)->m_version : WDocVersion();
}
