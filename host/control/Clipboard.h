#pragma once

#include <BvnClip/Clipboard.h>
#include <QmkOle/ClipboardObject.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace HostControl {

/// Bytes by format, as another program offers them.
using FormatBytes = std::vector<std::pair<const BvnClip::format*, std::vector<uint8_t>>>;

/// Puts another program's data on the clipboard, in place of what it held.
QMKHOST_API void SetClipboardData(const FormatBytes& data);
QMKHOST_API void EmptyClipboard();
QMKHOST_API std::vector<const BvnClip::format*> ClipboardFormats();
/// What the clipboard renders for the format, as a reader gets it; nothing when it offers none or renders nothing.
QMKHOST_API std::optional<std::vector<uint8_t>> ClipboardBytes(const BvnClip::format* wanted);

/// While this lives, the clipboard refuses what it is given.
class QMKHOST_API ScopedClipboardRefusal
{
public:
    ScopedClipboardRefusal();
    ScopedClipboardRefusal(const ScopedClipboardRefusal&) = delete;
    ScopedClipboardRefusal& operator=(const ScopedClipboardRefusal&) = delete;
    ~ScopedClipboardRefusal();
};

/// The data of a drop from another program.
QMKHOST_API std::shared_ptr<BvnClip::DataObject> MakeDropData(const FormatBytes& data);

/// How the drags that follow end: DROPEFFECT_NONE is a drag that ends without a drop. Drags end in a copy until set.
QMKHOST_API void SetDragOutcome(DROPEFFECT effect);
/// What the last drag carried, by registered format number.
QMKHOST_API std::map<UINT, std::vector<uint8_t>> LastDragData();

/// Global memory blocks that are still there.
QMKHOST_API int64_t GlobalBlocksHeld();

/// While this lives, global memory refuses to allocate or grow once it has done so `allowed` more times.
class QMKHOST_API ScopedGlobalMemoryRefusal
{
public:
    explicit ScopedGlobalMemoryRefusal(int64_t allowed = 0);
    ScopedGlobalMemoryRefusal(const ScopedGlobalMemoryRefusal&) = delete;
    ScopedGlobalMemoryRefusal& operator=(const ScopedGlobalMemoryRefusal&) = delete;
    ~ScopedGlobalMemoryRefusal();

private:
    int64_t m_saved;
};

} // namespace HostControl
