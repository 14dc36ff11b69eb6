#pragma once

#include <BvnPlatform/Export.h>

/// Hides the caret of the document's views for as long as it lives. Hiders nest: the caret comes back with the last.
class QMKHOST_API WCaretHider
{
public:
    WCaretHider();
    WCaretHider(const WCaretHider&) = delete;
    WCaretHider& operator=(const WCaretHider&) = delete;
    ~WCaretHider();
};
