#include <QmkTxt/StyleDuplicationContext.h>

WStyle* QmkSty::DuplicationContextImpl::DuplicateStyleHandle(const WStyle*)
{
    return nullptr;
}
