/*
 * Keeps a copy of the host's data and builds the background record from it on first dereference,
 * so a later Init leaves an existing record unchanged.
 */
#include "render/BackgroundHolder.h"

#include "edit/BackgroundDC.h"

LazyBkGrndDC::LazyBkGrndDC() = default;

LazyBkGrndDC::~LazyBkGrndDC() = default;

void LazyBkGrndDC::Init(const TEXTINITDATA& data)
{
    m_initData = data;
    m_initialized = true;
}

CBkGrndDC& LazyBkGrndDC::operator*()
{
    if (!m_background) {
        m_background = std::make_unique<CBkGrndDC>();
        m_background->callback = m_initData.callback;
        m_background->hostObject = m_initData.document;
    }
    return *m_background;
}
