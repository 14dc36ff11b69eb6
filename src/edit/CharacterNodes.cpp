#include "edit/CharacterNodes.h"

#include <BvnTransient/ObjectMgr.h>

#include <algorithm>
#include <exception>

TextImp::CharacterNodes::~CharacterNodes()
{
    Unregister();
}

bool TextImp::CharacterNodes::Draw(__DVXDC* dc)
{
    return std::ranges::all_of(m_markers, [dc](const std::unique_ptr<Transient::Marker>& marker) {
        return marker->Draw(dc);
    });
}

void TextImp::CharacterNodes::AddMarker(std::unique_ptr<Transient::Marker> marker)
{
    m_markers.push_back(std::move(marker));
}

void TextImp::CharacterNodes::RemoveAllMarkers(const std::shared_ptr<Transient::IObjectMgr>& manager)
{
    m_markers.clear();
    SyncRegistration(manager);
}

void TextImp::CharacterNodes::SyncRegistration(const std::shared_ptr<Transient::IObjectMgr>& manager)
{
    if (!manager)
        return;
    if (m_markers.empty()) {
        manager->UnregisterObject(this);
        if (m_manager.lock() == manager) {
            m_registered = false;
            m_manager.reset();
        }
    } else {
        if (const std::shared_ptr<Transient::IObjectMgr> before = m_manager.lock(); before && before != manager)
            before->UnregisterObject(this);
        manager->RegisterObject(this);
        m_registered = true;
        m_manager = manager;
    }
    manager->Redraw();
}

void TextImp::CharacterNodes::Unregister()
{
    if (const std::shared_ptr<Transient::IObjectMgr> manager = m_manager.lock())
        manager->UnregisterObject(this);
    m_registered = false;
    m_manager.reset();
}

TextImp::CharacterNodes& TextImp::GetCharacterNodes()
{
    if (!m_characterNodes)
        m_characterNodes = std::make_unique<CharacterNodes>();
    return *m_characterNodes;
}

void TextImp::ClearCharacterNodes()
{
    // Drawing the markers is the view's; if a marker's drawing throws, the view is brought back in step with what
    // the object now holds before the exception goes on.
    CharacterNodes& nodes = GetCharacterNodes();
    const std::shared_ptr<Transient::IObjectMgr> manager = GetTransientObjectMgr();
    struct Resync
    {
        CharacterNodes& nodes;
        const std::shared_ptr<Transient::IObjectMgr>& manager;
        ~Resync()
        {
            if (std::uncaught_exceptions() == 0)
                return;
            // The exception that is already on its way is the one the caller hears of.
            try {
                nodes.SyncRegistration(manager);
            } catch (...) {
            }
        }
    } resync{nodes, manager};
    nodes.RemoveAllMarkers(manager);
}
