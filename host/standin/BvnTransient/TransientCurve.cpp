#include <BvnTransient/TransientCurve.h>

namespace Transient {

DottedPen GetPrimaryColorDottedPen()
{
    return DottedPen::Primary;
}

DottedPen GetSecondaryColorDottedPen()
{
    return DottedPen::Secondary;
}

} // namespace Transient
