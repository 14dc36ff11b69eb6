#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtils/Stream.h>
#include <QmkGfx/Port.h>
#include <Windows/Types.h>

#include <cstdint>

// Stored drawings (blocks): what a block-writer port was given, kept so that it can be played into any port again.
// A block is self-contained: it holds no pointers, and names fonts by face name and style as well as by number, so
// that it can be played in another process. Every function here reads from the stream's current position and treats
// the bytes as outside input: a cut, forged or oversized block is refused, never read beyond its end.

namespace BvnUtl {
class ITaskProgress;
}
class IBavinCmn_Doc;

/// How fonts named in a block are found again when it is played.
struct UDI_FONTMAPPING
{
    /// By face name and style among the installed fonts.
    static constexpr int32_t kByName = 10;
    /// The same, for a document that keeps fonts of its own (UDIDocumentMapsFonts).
    static constexpr int32_t kByDocument = 8;

    const IBavinCmn_Doc* hostObject = nullptr;
    int32_t mode = kByName;
};

/// Whether blocks played for the document take UDI_FONTMAPPING::kByDocument: true for any document that is given.
QMKHOST_API bool UDIDocumentMapsFonts(const IBavinCmn_Doc* document);

/// Plays the block into the port, call by call. Answers Ok when the whole block was played; the first answer of the
/// port that is not Ok, at which playing stops; or Refused for a block that is not whole or not readable, after
/// playing the calls before the damage. The mapping and the progress task may be null; a cancelled task stops the
/// play with Refused. Any number of threads may play at once.
QMKHOST_API UDI_RC UDIPlayBUDIFile(const BvnUtils::Stream& block, UDIPort* port,
                                   const UDI_FONTMAPPING* mapping = nullptr, BvnUtl::ITaskProgress* progress = nullptr);

/// A player that has looked through a block.
struct BUDIPLAYER;

/// Null when the block is not whole and readable.
QMKHOST_API BUDIPLAYER* BUDI_StartPlayer(const BvnUtils::Stream& block);
QMKHOST_API void BUDI_TermPlayer(BUDIPLAYER* player);
/// The block holds a text stream or lines of simple text.
QMKHOST_API bool BUDI_HoldsText(const BUDIPLAYER* player);
/// The block holds calls that carry no text. A text stream's frame message, and the streams of the inline graphics
/// it carries, are part of the text.
QMKHOST_API bool BUDI_HoldsOther(const BUDIPLAYER* player);

/// The box, y up, of all that the block draws. False for a block that draws nothing or is not readable. The stream's
/// position is left where it was.
QMKHOST_API bool BUDI_GetExtents(const BvnUtils::Stream& block, RECT& extents);
/// Whether the block is in the 64-bit form. The stream's position is left where it was.
QMKHOST_API bool BUDI_IsBUDI64(const BvnUtils::Stream& block);
