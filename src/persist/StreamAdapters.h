#pragma once

#include <QmkTxt/BlockIO.h>

// The block callbacks over a host stream, whose context is the AbstractFileStream. Objects travel in the host's
// archive form; a value block takes four bytes.

int WriteToFileStream(void* stream, const void* block, int length, TEXTIO_BlockType type);
int ReadFromFileStream(void* stream, void* block, int length, TEXTIO_BlockType type);
