#pragma once

#include <BvnPlatform/String.h>

/// The identity of the installed product.
class QMKHOST_API WBoxID
{
public:
    /// False when the product's identity cannot be read.
    bool Read();
    /// The product's key under the registry's roots, such as "Software\Vendor\Product"; empty before a `Read`.
    const BvnPlatform::BvnStringT& GetProductRegistryKey() const { return m_productKey; }

private:
    BvnPlatform::BvnStringT m_productKey;
};
