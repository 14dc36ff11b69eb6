#pragma once

/// Marks what libQmkTxt exports. Everything else in it is hidden.
#define QMKTXT_API __attribute__((visibility("default")))
