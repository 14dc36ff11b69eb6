#pragma once

#include <BvnPlatform/Export.h>

#include <compare>
#include <cstdint>

class AbstractFileStream;

/// A release of the application. Versions compare as three numbers, so 12.49 is below 12.50.
struct WVersion
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;

    friend constexpr auto operator<=>(const WVersion&, const WVersion&) = default;
};

/// The release whose format a document has; unless told otherwise, the running one.
class WDocVersion
{
public:
    static constexpr WVersion kCurrent{25, 0, 0};

    constexpr WDocVersion() = default;
    constexpr explicit WDocVersion(WVersion version) : m_version(version) {}
    constexpr WDocVersion(int32_t major, int32_t minor, int32_t build = 0) : m_version{major, minor, build} {}

    constexpr WVersion GetVersion() const { return m_version; }

    friend constexpr auto operator<=>(const WDocVersion&, const WDocVersion&) = default;

private:
    WVersion m_version = kCurrent;
};

/// Tells those who are handed only a stream which version it is written in.
class QMKHOST_API WDocVersionRegistry
{
public:
    /// Gives a stream a version for as long as it lives. The newest registration of a stream counts.
    class QMKHOST_API Registration
    {
    public:
        Registration(const AbstractFileStream& stream, WDocVersion version);
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        friend WDocVersionRegistry;

        const AbstractFileStream& m_stream;
        WDocVersion m_version;
    };

    /// The running version for a stream that has none.
    static WDocVersion LookUp(const AbstractFileStream& stream);
};
