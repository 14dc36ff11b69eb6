#pragma once

#include <BvnUtils/Archive.h>

/// Makes an empty property for the exact class name that an archive stored; null for any other name.
class WPROPFactory final : public ArchiveObjectFactory
{
public:
    ArchiveObject* CreateObject(std::u16string_view className) override;
};
