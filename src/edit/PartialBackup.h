#pragma once

/// The lines and paragraphs of a text as they were before an edit, so that after the new layout the area that the old
/// lines covered is still known and can be erased. One lives for one edit.
class WPartialBackup
{
};
