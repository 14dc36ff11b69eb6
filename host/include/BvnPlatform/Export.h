#pragma once

/// Marks what the host's libraries export.
#define QMKHOST_API __attribute__((visibility("default")))
