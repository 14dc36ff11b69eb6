#pragma once

#include <BvnUtils/Archive.h>

/// Makes the empty style handles and inner styles that an archive names, to be filled by their own ReadFrom. Any
/// other name gives null.
class WStyleFactory : public ArchiveObjectFactory
{
public:
    ArchiveObject* CreateObject(std::u16string_view className) override;
};
