#pragma once

#include "core/TextImp.h"

#include <BvnTransient/BaseObject.h>

#include <memory>
#include <vector>

class FitToPathAlgorithm;

namespace Transient {
class IObjectMgr;
}

/// The node markers that the characters of a text show while they are edited one by one. The view's transient
/// object manager draws them while the object is registered there; the object withdraws itself when it goes.
class TextImp::CharacterNodes final : public Transient::WBaseObject
{
public:
    CharacterNodes() = default;
    CharacterNodes(const CharacterNodes&) = delete;
    CharacterNodes& operator=(const CharacterNodes&) = delete;
    ~CharacterNodes() override;

    /// Draws the markers in turn and stops at the first that cannot be drawn.
    bool Draw(__DVXDC* dc) override;

    void AddMarker(std::unique_ptr<Transient::Marker> marker);
    const std::vector<std::unique_ptr<Transient::Marker>>& GetMarkers() const { return m_markers; }
    bool IsRegistered() const { return m_registered; }

    /// Drops every marker and withdraws the object from `manager`, which then shows the view without them.
    void RemoveAllMarkers(const std::shared_ptr<Transient::IObjectMgr>& manager);
    /// Registers the object with `manager` while it holds markers and unregisters it when it holds none, then asks
    /// for a redraw. Without a manager nothing happens.
    void SyncRegistration(const std::shared_ptr<Transient::IObjectMgr>& manager);

private:
    void Unregister();

    std::vector<std::unique_ptr<Transient::Marker>> m_markers;
    bool m_registered = false;
    /// Where the object is registered, so that it can withdraw from there when it goes.
    std::weak_ptr<Transient::IObjectMgr> m_manager;
};

/// A drag of node-selected characters, from its start to its end.
struct TextImp::NodeMoveRecord
{
    NodeMoveRecord();
    NodeMoveRecord(const NodeMoveRecord&) = delete;
    NodeMoveRecord& operator=(const NodeMoveRecord&) = delete;
    ~NodeMoveRecord();

    bool started = false;
    /// The characters were dragged away from where they stood.
    bool moved = false;
    /// Of a frame fitted to a path, for the length of the move.
    std::unique_ptr<FitToPathAlgorithm> algorithm;
    /// In the frame's own space.
    POINT start;
};
