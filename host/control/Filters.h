#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

#include <optional>
#include <vector>

namespace HostControl {

/// What the file dialog of the import answers: the chosen paths (their folder is that of the first), or nothing for a
/// cancel. It cancels until set.
QMKHOST_API void SetImportFileChoice(std::optional<std::vector<BvnPlatform::BvnStringT>> paths);
/// Whether the import dialogs of the filters that follow are confirmed, one answer per dialog; once the answers run
/// out, every dialog is confirmed.
QMKHOST_API void SetFilterDialogAnswers(std::vector<bool> confirmed);

/// Whether the filter manager's set-ups that follow fail, as when its filters cannot be loaded.
QMKHOST_API void SetFilterSetupRefused(bool refused);

/// What the filter manager has been asked.
struct FilterActivity
{
    int setups = 0;
    int shutdowns = 0;
    int headersRead = 0;
    int dialogs = 0;
    int conversions = 0;
    int endImports = 0;
};

QMKHOST_API FilterActivity GetFilterActivity();
QMKHOST_API void ClearFilterActivity();

} // namespace HostControl
