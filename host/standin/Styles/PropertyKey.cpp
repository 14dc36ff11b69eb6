/*
 * Keeps one copy of each key text and hands out its address, so equal texts get the same pointer.
 * Set nodes do not move, so a pointer stays good as more texts are added. The mutex lets threads
 * add keys at once.
 */
#include <Styles/PropertyKey.h>

#include <mutex>
#include <set>
#include <string>

namespace Styles {

const char16_t* PropertyKey::Pool(std::u16string_view text)
{
    struct Texts
    {
        std::mutex mutex;
        std::set<std::u16string, std::less<>> all;
    };
    // Never destroyed: keys outlive every static destructor.
    static Texts& texts = *new Texts;

    const std::lock_guard lock(texts.mutex);
    const auto pooled = texts.all.find(text);
    return (pooled != texts.all.end() ? pooled : texts.all.emplace(text).first)->c_str();
}

} // namespace Styles
