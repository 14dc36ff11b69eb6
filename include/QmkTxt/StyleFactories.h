#pragma once

#include <BvnUtils/Archive.h>
#include <QmkTxt/Export.h>

/// Makes an empty style handle or inner style for the exact class name that an archive stored; null for any other
/// name. A handle comes without an inner style, and an inner style without a list.
class QMKTXT_API WStyleFactory final : public ArchiveObjectFactory
{
public:
    ArchiveObject* CreateObject(std::u16string_view className) override;
};
