#pragma once

/// The next allocation of this thread through the global operator new throws std::bad_alloc; the ones after succeed.
void FailNextAllocation();
