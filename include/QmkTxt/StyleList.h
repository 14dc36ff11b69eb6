#pragma once

#include <QmkTxt/BlockIO.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleCallbacks.h>
#include <QmkUtl/DocVersion.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class StyleStreamReader;
class StyleStreamWriter;
class WLoadedStyleSet;
class WPropertyBag;
class WTextCache;
struct QUILLSTYLEINFO;
struct WTreeDuplicate;

namespace Styles {
class StyleSheet;
}

namespace QmkSty {
class IDuplicationContext;
}

/// Which styles an enumeration visits. Any other value means all.
enum class EnumerateType : int32_t
{
    All = 0,
    LastLoaded = 1,
    AllButLastLoaded = 2,
};

/// A document's graphic and text styles in the form that older documents and hosts know. Every paragraph holds one.
///
/// The list owns every inner style that is made for it. A style is listed, with its ancestors, from its first use on,
/// and a use of a style counts for all its ancestors too. Handles belong to whoever made them, but those that are still
/// registered as user-defined go with the list. Names are case-sensitive. A list serves one thread at a time.
class QMKTXT_API WStyleList
{
public:
    /// An empty list. The text style categories must be registered.
    WStyleList();
    WStyleList(const WStyleList&) = delete;
    WStyleList& operator=(const WStyleList&) = delete;
    ~WStyleList();

    /// Adds "Default Paragraph Text", "Default Artistic Text" and "Default Graphic", whose handles stay the list's.
    /// False, with nothing added, when the default fonts cannot be set up.
    bool CreateDefaultStyles();

    // Uses

    void Add(const WStyle* style);
    /// Gives a use back. With the last one the inner style goes, and the handle is left without one.
    void Delete(WStyle* style);
    /// The handle has an inner style of its own class or a richer one. Whose it is does not matter.
    bool IsValidStyle(const WStyle* style) const;

    // Named and default styles. A handle must live for as long as it is registered.

    /// Registers the handle under its name, in place of any other.
    void AddUserDefinedStyle(WStyle* style);
    /// The style also loses its name.
    void RemoveUserDefinedStyle(WStyle* style);
    WStyle* GetStyle(std::u16string_view name) const;
    /// In the order of their names. False, with none, while a tree duplicate is being worked on.
    bool GetArrayOfNamedStyles(std::vector<WStyle*>& styles) const;

    /// Makes the style the parent of new ones of its class. It is then found under the class names of both the handle
    /// and its inner style; false when it has none.
    bool MakeDefaultStyle(WStyle* style);
    bool MakeDefaultStyle(std::u16string_view name, WStyle* style);
    /// The style keeps its name but is no longer found under any.
    void RemoveDefaultStyle(WStyle* style);
    WStyle* GetDefaultStyle(std::u16string_view name) const;

    // The selection, which is what gets written

    /// Selects the style and its parent, but nothing further up.
    void SelectStyle(const WStyle* style);
    void SelectAllStyles(bool selected);
    /// Of the listed styles.
    int NumberOfSelectedStyles() const;

    // Inner styles

    /// An empty style below the default one of its type. It stays the list's. Null for an unknown type.
    WInnerStyle* CreateInnerStyleOfType(StyleType type);
    /// A handle of the matching class, without a use. Null for null and for a plain inner style.
    static std::unique_ptr<WStyle> CreateStyleForInnerStyle(WInnerStyle* inner);
    /// The listed styles, in the order of their arrival.
    std::vector<WInnerStyle*> GetInnerStyles() const;

    WPropertyBag& GetPropertyBag() const { return *m_propertyBag; }
    WTextCache& GetTextCache() const { return *m_textCache; }
    /// Makes WStyle::GetTextAttributes show the changes of WStyle::ModifyProperties.
    void CleanCache();

    // Snapshots of all styles, for the host's undo

    /// The result stays the list's. With `takeUses` no style goes before the snapshot does.
    WTreeDuplicate* CreateTreeDuplicate(bool takeUses);
    /// Gives the styles that still exist their values, names and parents back. It may be called repeatedly.
    bool UndoTreeDuplicate(WTreeDuplicate* duplicate);
    /// With `releaseUses` the uses taken are given back, unless the snapshot stands undone, and unused styles go.
    bool DeleteTreeDuplicate(WTreeDuplicate* duplicate, bool releaseUses);
    /// True for all but the live snapshots of this list. Undoing or deleting such a one fails.
    bool IsNullTreeDuplicate(const WTreeDuplicate* duplicate) const;

    // Copying

    /// Registers and uses here what the context makes of each named style of the source.
    void Duplicate(const WStyleList& source, QmkSty::IDuplicationContext& context);
    /// The style that the context maps the source to, or else a copy in this list that has one use.
    WInnerStyle* DuplicateInnerStyle(const WInnerStyle& source, QmkSty::IDuplicationContext& context);

    // Enumerations

    /// Reports the own fonts and bullet fonts of the paragraph styles that are selected, or of those that are not.
    /// False when the callback stopped it, which for an East-Asian or right-to-left font takes a window of that kind.
    bool Enumerate(bool selected, StyleFontCallback callback, void* context);
    /// Offers each style's own fill and outline and, where the callback accepts, those of its own bullets. The result
    /// is the callback's last; false for an empty list.
    bool Enumerate(StylePaintCallback callback, void* context, EnumerateType type);
    /// Reports the fonts that the running load has brought and that are in use.
    bool EnumerateStylesInfo(void* context, StyleFontCallback callback);
    /// Has the host map the fonts, fills and outlines of the running load. Any callback may be null.
    bool RemapStyleInfo(void* context, FontRemapCallback remapFont, HandleRemapCallback remapFill,
                        HandleRemapCallback remapOutline);

    // Loading and saving. The steps that answer an int answer 1 when done and 0 when they failed, or were handed
    // a null style.

    /// The last styles read were in the version-6 form.
    bool IsLoadingV6() const { return m_loadingV6; }
    /// Texts store their paragraphs' styles whole rather than by id.
    bool IsUsingSerialization() const { return m_usingSerialization; }
    void DoNotUseSerialization() { m_usingSerialization = false; }
    /// The styles of the running load replace those of the same name.
    void OverrideDefaultStyles() { m_overrideDefaultStyles = true; }

    /// Writes the selected styles and the properties they use, in the form of the document version. 0 when the host
    /// refused a block.
    int Write32(void* context, STYLEIO_Writer writer, int* total, const WDocVersion& version, unsigned codePage);
    /// Reads a block into the loaded styles, which join the list at EndLoad. 0 only when not even the block's count
    /// could be read: a block that breaks off later answers 1, and what was read of it before stays loaded.
    int Read32(void* context, STYLEIO_Reader reader, int* total, const WDocVersion& version, unsigned codePage);
    /// The block of the oldest text streams, which stores each style with its own properties. Writing deselects
    /// what it wrote. Reading answers 0 when a record cannot be read at all; a record that is read but rejected is
    /// passed over.
    int WriteV6_32(void* context, STYLEIO_Writer writer, int* total);
    int ReadV6_32(void* context, STYLEIO_Reader reader, int* total);

    /// Records a loaded inner style, or a handle that a text brought in. An inner style that the handle's chain
    /// brings and no list owns, as one read on its own is, becomes this list's with its properties.
    int AddStyleToLoadedList(WInnerStyle* style);
    int AddStyleToLoadedList(WStyle* style);
    int AddLoadedStyleToTheMap(uint32_t id, WInnerStyle* style);
    /// Resolves the stored parents of the loaded styles; the second also completes their properties. The host calls
    /// it after Read32, before anything walks a loaded style's parents.
    int FixLoadedStylesParentPointers();
    int FixLoadedStyles();
    /// Binds the handle to the loaded style of a stored id.
    int RemapStyle(uint32_t id, WStyle* handle);
    /// For a handle that goes before the load ends: true when the load had it, which then holds no use for it.
    bool ForgetLoadedHandle(const WStyle* handle);
    int RemapV6Style(uint32_t id, WStyle* handle);
    /// The id under which the oldest streams store the style's inner style, or 0 for none. Ids start at 10 and hold
    /// until the end of the next load.
    int GetID16ForStyle(WStyle* style);
    uint16_t ID16Of(const WInnerStyle& style);
    /// Makes a loaded style of the host's record of a version-6 document style. Its parent is bound by id later.
    int DealWithLoadedQuill6Style(QUILLSTYLEINFO* info);
    /// Makes the inner styles that the handle read from an archive, with their ancestors and properties, the list's.
    /// The result is the handle's inner style and its ancestors, nearest first.
    std::vector<WInnerStyle*> AdoptArchivedStyles(WStyle& handle);
    int CreateStyleForTheLoadedInnerStyle(WInnerStyle* style);
    /// Joins the loaded styles to the list, and with `discard` drops what no text uses.
    int EndLoad(int discard);
    int ConnectAndOverrideLoadedStylesToTheList();
    int ConnectAndDontOverrideLoadedStylesToTheList();
    int CompressStyles();
    /// Give back what a load still holds.
    void CleanUpLoadedInStyles();
    void CleanUpLastLoadedInStyles();

    /// Adds what the loaded named styles hold to the sheet as styles of its own.
    void ConvertToNewStyles(Styles::StyleSheet& sheet);

private:
    friend WStyle;

    using InnerStyles = std::list<std::unique_ptr<WInnerStyle>>;
    using StylesByName = std::map<BvnPlatform::BvnStringT, WStyle*, std::less<>>;

    struct Place
    {
        InnerStyles::iterator position;
        bool listed = false;
        /// It was in the list before the running read began, so it holds nothing of an older format.
        bool beforeRead = false;
    };

    int LoadStyle(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    bool LoadStyle(StyleStreamReader& in, int level, uint32_t codePage);
    bool WriteSelectedStyles(StyleStreamWriter& out, int level, uint32_t codePage);
    /// Marks the styles that the list has before a read, or clears the marks.
    void MarkStylesBeforeRead(bool marked);
    /// Converts the indents of the paragraph styles that came with the running read from the model of the level.
    void AdjustDependentStylesAfterReading(int level);
    /// The handle from the map, and its inner style, when it has one.
    WInnerStyle* RegisteredInnerStyle(const StylesByName& styles, std::u16string_view name, WStyle*& handle) const;
    /// Whether the style is one of its own ancestors once its parent becomes this one.
    static bool WouldCloseACycle(const WInnerStyle& style, const WInnerStyle* parent);
    void MakeHandleForLoadedStyle(WInnerStyle& style);
    /// Below its default, or nothing for a style of the class when the list has none.
    WInnerStyle* DefaultInnerStyleFor(const WInnerStyle& style) const;
    /// Lets the loaded style take the place of the list's style, uses and all.
    void ReplaceByLoadedStyle(WInnerStyle& old, WStyle* oldHandle, WInnerStyle& loaded, bool fillFromOld);
    void RegisterLoadedHandles();
    void DeleteUnusedLoadedStyles();
    /// Forgets the ids of the 16-bit stream.
    void ForgetIDs16();

    /// How the reading of one version-6 record ended. A rejected record leaves the next one to be read.
    enum class RecordRead
    {
        Loaded,
        Rejected,
        Refused,
    };
    int LoadStyleFromV6Style(void* context, STYLEIO_Reader reader, int* total);
    RecordRead ReadV6Record(StyleStreamReader& in);

    WInnerStyle& Adopt(std::unique_ptr<WInnerStyle> style);
    bool IsListed(const WInnerStyle* style) const;
    void AddInnerStyleToList(WInnerStyle& style);
    void TakeUse(WInnerStyle& style);
    /// Deletes one of the list's styles, listed or not, and every reference that the list has to it.
    void RemoveStyleFromTheList(WInnerStyle& style);
    /// Takes a style out of the running load's styles and ids.
    void ForgetLoaded(const WInnerStyle& style);

    void Unregister(const WInnerStyle& style);
    /// Unregisters the style and makes it an unnamed one.
    void RemoveNamedStyle(WStyle& style);
    /// Deletes a handle that is no longer registered, be it the host's or one of the list's own.
    void DeleteHandle(WStyle* style);

    WInnerStyle& GenerateDuplicateOfStyle(WTreeDuplicate& duplicate, WInnerStyle& style);
    void RestoreNamedStyle(WInnerStyle& style);

    // The styles use these two until they are gone.
    std::unique_ptr<WPropertyBag> m_propertyBag;
    std::unique_ptr<WTextCache> m_textCache;

    InnerStyles m_listed;
    InnerStyles m_unlisted;
    std::unordered_map<const WInnerStyle*, Place> m_places;

    StylesByName m_defaultStyles;
    StylesByName m_namedStyles;
    std::vector<std::unique_ptr<WStyle>> m_builtInHandles;

    std::vector<std::unique_ptr<WTreeDuplicate>> m_treeDuplicates;
    bool m_busy = false;

    /// The styles of the running load, and the stored ids under which it read them.
    std::unique_ptr<WLoadedStyleSet> m_loadedStyles;
    std::unique_ptr<std::map<uint32_t, WInnerStyle*>> m_loadedIds;

    static constexpr uint16_t kFirstId16 = 10;
    std::map<const WInnerStyle*, uint16_t> m_ids16;
    uint16_t m_nextId16 = kFirstId16;
    /// The texts' handles that the running load has bound to its styles.
    std::vector<WStyle*> m_remappedHandles;
    /// The handles that the running load made for its styles; the list keeps them when the load ends.
    std::vector<std::unique_ptr<WStyle>> m_loadedHandles;
    /// The format level of the running read or write.
    int m_formatLevel = -1;

    /// What the last load kept; each holds a use on its behalf.
    std::vector<WInnerStyle*> m_lastLoadedStyles;
    bool m_loadingV6 = false;
    bool m_usingSerialization = true;
    bool m_overrideDefaultStyles = false;
};
