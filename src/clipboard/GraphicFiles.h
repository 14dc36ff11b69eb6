#pragma once

#include <QmkTxt/EmbeddedGraphic.h>

struct TEXTINFO;

/// The metafile graphic that takes over the temporary file. Throws EG_Data_Exception when the file cannot be read.
EmbeddedGraphic LoadMetafileGraphic(uint32_t file, TEXTINFO& info);

/// The metafile graphic over a copy of the block, from the stream's start. Throws EG_Data_Exception when the block is
/// empty or its extents cannot be read.
EmbeddedGraphic LoadMetafileGraphic(const BvnUtils::Stream& block, TEXTINFO& info);

/// Gives up a file from EG_Data_Interface::DuplicateTempFile. 0 is no file.
void ReleaseGraphicFile(uint32_t file);
