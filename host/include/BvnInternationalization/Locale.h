#pragma once

#include <BvnPlatform/Export.h>

// What the user's locale and the application's window say about writing. All are cheap and safe on any thread.

/// The user interface is in an East-Asian language.
QMKHOST_API bool BavIsFarEastWindow();
/// The user interface runs from right to left.
QMKHOST_API bool BavIsRTLWindow();
/// New text runs from right to left.
QMKHOST_API bool BavIsDefaultRTLText();

QMKHOST_API bool BavIsUserLocaleJapanese();
QMKHOST_API bool BavIsUserLocaleKorean();
/// Simplified Chinese only.
QMKHOST_API bool BavIsUserLocaleChinese();
QMKHOST_API bool BavIsUserLocaleChineseTraditional();
QMKHOST_API bool BavIsUserLocaleArabic();
QMKHOST_API bool BavIsUserLocaleHebrew();
