#pragma once

#include <memory>

namespace BvnUtl {

/// A shared owner of an object of the host.
template <class T>
using SmartPtr = std::shared_ptr<T>;

} // namespace BvnUtl
