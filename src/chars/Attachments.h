#pragma once

#include "chars/Character.h"

#include <QmkTxt/CharacterProperties.h>

/// Gives the target the character's anchor, hot link, graphic and field. It then uses those that there are.
inline void CopyAttachments(const CHARACTER& source, CharacterProperties& target)
{
    target.SetAnchor(source.GetAnchor(LookMode::Stored));
    target.SetUseAnchor(target.GetAnchor() != nullptr);
    target.SetHotLink(source.GetHotLink(LookMode::Stored));
    target.SetUseHotLink(target.GetHotLink() != nullptr);
    target.SetGraphic(source.GetGraphic());
    target.SetUseEmbeddedGraphic(target.GetGraphic() != nullptr);
    target.SetFieldData(source.GetFieldData());
    target.SetUseFieldData(target.GetFieldData() != nullptr);
}
