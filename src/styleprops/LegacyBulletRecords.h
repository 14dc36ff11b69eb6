#pragma once

#include <QmkTxt/LegacyBullets.h>

class ByteReader;
class ByteWriter;

// The stored forms of the bullet records of older documents. Each takes exactly the record's kStoredSize.

void Read(ByteReader& in, TXT_Bullet_V7& bullet);
void Read(ByteReader& in, TXT_Bullet_V8& bullet);
void Read(ByteReader& in, TXT_Bullet_V9& bullet);
void Read(ByteReader& in, WTXT_Bullet_V10& bullet);
void Read(ByteReader& in, WTXT_Bullet_V11& bullet);

void Write(ByteWriter& out, const TXT_Bullet_V7& bullet);
void Write(ByteWriter& out, const TXT_Bullet_V8& bullet);
void Write(ByteWriter& out, const TXT_Bullet_V9& bullet);
void Write(ByteWriter& out, const WTXT_Bullet_V10& bullet);
void Write(ByteWriter& out, const WTXT_Bullet_V11& bullet);

// Pieces of them that later forms are built from too.
void Read(ByteReader& in, WFNT_FontInfo& font);
void Read(ByteReader& in, TXT_KernInfo& kern);
void Write(ByteWriter& out, const WFNT_FontInfo& font);
void Write(ByteWriter& out, const TXT_KernInfo& kern);
