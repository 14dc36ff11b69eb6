#pragma once

#include <QmkTxt/Export.h>

#include <BvnUtl/Duplication.h>

namespace QmkTxt {

/// The root of the engine's model interfaces: whatever a text is made of can be duplicated with it.
class QMKTXT_API IBase : public BvnUtl::Duplicatable
{};

} // namespace QmkTxt
