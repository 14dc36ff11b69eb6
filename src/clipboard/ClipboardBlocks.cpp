/*
 * Locks global blocks for reading, copies bytes into new ones and switches the wait cursor, with
 * destructors undoing the lock and the cursor.
 */
#include "clipboard/ClipboardBlocks.h"

#include <Vistrel/Cursor.h>

#include <cstring>

LockedBlock::LockedBlock(HGLOBAL block) : m_block(block)
{
    if (void* bytes = GlobalLock(block))
        m_bytes = {static_cast<const uint8_t*>(bytes), GlobalSize(block)};
}

LockedBlock::~LockedBlock()
{
    if (IsLocked())
        GlobalUnlock(m_block);
}

HGLOBAL CopyToGlobalBlock(std::span<const uint8_t> bytes, UINT flags)
{
    if (bytes.empty())
        return nullptr;
    HGLOBAL block = GlobalAlloc(flags, bytes.size());
    void* target = GlobalLock(block);
    // A failed allocation ends here too: locking a null handle gives null, and freeing one does
    // nothing.
    if (!target) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

WaitCursor::WaitCursor()
{
    UICUR_SetWaitCursor(true);
}

WaitCursor::~WaitCursor()
{
    UICUR_SetWaitCursor(false);
}
