// Settings files that cannot be read are kept for the user, never written over.

#include "language/SetAside.h"

#include <BvnUtils/SystemIO.h>

using BvnPlatform::BvnStringT;

namespace {

constexpr char16_t kSetAsideSuffix[] = u".unreadable";
constexpr char16_t kSetAsideExtension[] = u".xml";
constexpr int kMostSetAsideFiles = 100;

} // namespace

bool SetAsideUnreadableFile(const BvnStringT& path, std::u16string_view stem)
{
    const BvnStringT folder = SystemIO::Path::GetFolderName(path);
    for (int number = 0; number < kMostSetAsideFiles; ++number) {
        const BvnStringT name = BvnStringT(stem) + kSetAsideSuffix +
                                (number == 0 ? BvnStringT() : u"-" + BvnPlatform::FormatInt(number)) +
                                kSetAsideExtension;
        const BvnStringT target = SystemIO::Path::Combine(folder, name);
        if (!SystemIO::File::Exists(target))
            return SystemIO::File::Move(path, target);
    }
    return false;
}
