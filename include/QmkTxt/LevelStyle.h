#pragma once

#include <QmkTxt/Export.h>
#include <QmkTxt/KernInfo.h>
#include <QmkTxt/LevelListStyle.h>

#include <BvnCharacter/GlbChar.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

class WFillHandle;
class WOutlineHandle;
struct TXT_Bullet_V7;
struct TXT_Bullet_V8;
struct TXT_Bullet_V9;
struct TXT_LegacyBullet;
struct WTXT_Bullet_V10;
struct WTXT_Bullet_V11;

/// One font at one size.
struct WFNT_FontInfo
{
    int32_t typeNum = 0;
    int32_t typeSize = 0; ///< In 254000ths of an inch.
    FONTSTYLE typeStyle{};
};

/// The bullet or numbering settings of one list level, as a value outside any style.
///
/// The level owns its list-level style. It only borrows its fill and outline, and so does every copy of it.
class QMKTXT_API WTXT_LevelStyle
{
public:
    WTXT_LevelStyle() = default;
    WTXT_LevelStyle(const WTXT_LevelStyle& other);
    WTXT_LevelStyle(WTXT_LevelStyle&&) noexcept = default;
    WTXT_LevelStyle& operator=(const WTXT_LevelStyle& other);
    WTXT_LevelStyle& operator=(WTXT_LevelStyle&&) noexcept = default;

    /// Compares fills and outlines by identity. A level without a list-level style equals no level, not even itself.
    bool operator==(const WTXT_LevelStyle& other) const;

    /// Resets everything but the format text.
    void Clear();

    /// Makes a hanging 12-point bullet in the named face ("wingdings" for an empty name). When that face is missing,
    /// or lacks the character, the nearest thing that the installed fonts can show is taken.
    void SetToDefaults(bool bulletInheritFont, bool numberInheritFont, const BvnPlatform::BvnStringT& fontName,
                       const CGlbChar& bulletChar, const BvnPlatform::BvnStringT& format);

    /// The character itself when the symbol code page has it, else that code page's round bullet.
    static CGlbChar CorrectBulletCharForOldVersions(const CGlbChar& bulletChar);

    int GetMultiColor() const { return m_values.multiColor; }
    void SetMultiColor(int multiColor) { m_values.multiColor = multiColor; }
    int GetHanging() const { return m_values.hanging; }
    void SetHanging(int hanging) { m_values.hanging = hanging; }

    const WFNT_FontInfo& GetFontInfo() const { return m_values.font; }
    void SetFontInfo(const WFNT_FontInfo& font) { m_values.font = font; }
    void SetFontTypeNum(int typeNum) { m_values.font.typeNum = typeNum; }
    void SetFontTypeSize(int32_t typeSize) { m_values.font.typeSize = typeSize; }
    void SetFontTypeStyle(FONTSTYLE typeStyle) { m_values.font.typeStyle = typeStyle; }

    const TXT_KernInfo& GetKernInfo() const { return m_values.kern; }
    void SetKernInfo(const TXT_KernInfo& kern) { m_values.kern = kern; }
    void SetKernVShift(int32_t shift) { m_values.kern.vShift = shift; }
    void SetKernHShift(int32_t shift) { m_values.kern.hShift = shift; }
    void SetKernAngle(int angle) { m_values.kern.angle = angle; }

    WFillHandle* GetFillHandle() const { return m_values.fill; }
    void SetFillHandle(WFillHandle* fill) { m_values.fill = fill; }
    WOutlineHandle* GetOutlineHandle() const { return m_values.outline; }
    void SetOutlineHandle(WOutlineHandle* outline) { m_values.outline = outline; }

    const CGlbChar& GetBulletChar() const { return m_values.bulletChar; }
    void SetBulletChar(const CGlbChar& bulletChar) { m_values.bulletChar = bulletChar; }

    /// The text of a numbered entry; each U+2022 in it stands for the number.
    const BvnPlatform::BvnStringT& GetBulletFormat() const { return m_format; }
    void SetBulletFormat(const BvnPlatform::BvnStringT& format) { m_format = format; }

    /// Where the text starts, in 254000ths of an inch: from the bullet's start when the indent includes the bullet,
    /// else from its end.
    int32_t GetFirstCharIndent() const { return m_values.firstCharIndent; }
    void SetFirstCharIndent(int32_t indent) { m_values.firstCharIndent = indent; }
    bool GetFirstCharIndentIncludesBullet() const { return m_values.indentIncludesBullet; }
    void SetFirstCharIndentIncludesBullet(bool includes) { m_values.indentIncludesBullet = includes; }

    /// Null when the level has none. It stays the level's.
    QmkTxt::ILevelListStyle* GetLevelListStyle() const { return m_listStyle.get(); }
    void SetLevelListStyle(std::unique_ptr<QmkTxt::ILevelListStyle> style) { m_listStyle = std::move(style); }

    /// Whether a bullet, or a number, is set in the paragraph's font rather than in the level's.
    bool GetBulletInheritFont() const { return m_values.bulletInheritFont; }
    void SetBulletInheritFont(bool inherit) { m_values.bulletInheritFont = inherit; }
    bool GetNumberInheritFont() const { return m_values.numberInheritFont; }
    void SetNumberInheritFont(bool inherit) { m_values.numberInheritFont = inherit; }

private:
    struct Values
    {
        int32_t multiColor = 0;
        int32_t hanging = 0;
        WFNT_FontInfo font;
        TXT_KernInfo kern;
        WFillHandle* fill = nullptr;
        WOutlineHandle* outline = nullptr;
        CGlbChar bulletChar;
        int32_t firstCharIndent = 0;
        bool indentIncludesBullet = true;
        bool bulletInheritFont = false;
        bool numberInheritFont = true;
    };

    Values m_values;
    BvnPlatform::BvnStringT m_format;
    std::unique_ptr<QmkTxt::ILevelListStyle> m_listStyle;
};

/// The list settings of a paragraph as a value: whether it is a list entry, and the settings of all nine levels.
class QMKTXT_API WTXT_LevelListStyle
{
public:
    static constexpr int nLevelListSize = 9;

    bool operator==(const WTXT_LevelListStyle&) const = default;

    /// Older documents know one bullet, which every level takes. Settings that the record lacks stay as they are.
    /// Fills and outlines become null: the caller reads those that the record announces.
    WTXT_LevelListStyle& operator=(const TXT_Bullet_V7& bullet);
    WTXT_LevelListStyle& operator=(const TXT_Bullet_V8& bullet);
    WTXT_LevelListStyle& operator=(const TXT_Bullet_V9& bullet);
    WTXT_LevelListStyle& operator=(const WTXT_Bullet_V10& bullet);
    WTXT_LevelListStyle& operator=(const WTXT_Bullet_V11& bullet);

    /// Describes level 0, the only one that older documents can hold.
    void ExportToBulletV8(TXT_Bullet_V8& bullet) const;
    TXT_LegacyBullet ToLegacyBullet() const;

    void Clear();

    /// Switches the list off and gives every level its default bullet. The fonts are searched once in a process.
    void SetToDefaults(bool firstLevelBulletInheritsFont);

    static bool GetDefLevelBulletInheritFont(int level) { return level == 0; }
    static bool GetDefLevelNumberInheritFont(int /*level*/) { return true; }

    int GetLevelOn() const { return m_levelOn; }
    void SetLevelOn(int on) { m_levelOn = on; }

    /// The level must be 0 to 8.
    const WTXT_LevelStyle& GetLevelStyle(int level) const { return m_levels[static_cast<size_t>(level)]; }
    WTXT_LevelStyle& GetLevelStyle(int level) { return m_levels[static_cast<size_t>(level)]; }

private:
    void AssignLegacyBullet(const TXT_LegacyBullet& bullet, const CGlbChar& bulletChar);

    int32_t m_levelOn = 0;
    std::array<WTXT_LevelStyle, nLevelListSize> m_levels;
};
