#pragma once

/// The settings of correction while typing, kept in the user's replacement file. The process has one, reached through
/// BvnUtils::Singleton.
class WSAmendReplaceData
{
public:
    /// Whether typed and imported web and mail addresses become hot links. On unless the user turned it off.
    bool GetAutomaticalyHyperlinkSetting() const;
};
