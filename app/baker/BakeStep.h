#pragma once
// The asset baker's steps. Each step generates one kind of asset (art, sound)
// into the build's assets folder from the sources in assets/, with fixed seeds.
// A step registers itself with TW_BAKE_STEP in its own source file.
#include <functional>
#include <string>

namespace baker {

struct BakeContext {
    std::string sourceDir;  // the repository's assets/
    std::string outputDir;  // the build's assets folder
};

using BakeFunction = std::function<bool(const BakeContext&)>;

// Returns true so it can initialise a static. A step with `after` runs once that
// step has run (when both are asked for), whatever the order of registration.
bool RegisterStep(const char* name, BakeFunction fn, const char* after = nullptr);

}  // namespace baker

#define TW_BAKE_CAT2(a, b) a##b
#define TW_BAKE_CAT(a, b) TW_BAKE_CAT2(a, b)
#define TW_BAKE_STEP(name, fn) static const bool TW_BAKE_CAT(tw_bake_step_, __LINE__) = ::baker::RegisterStep(name, fn)
#define TW_BAKE_STEP_AFTER(name, fn, after) \
    static const bool TW_BAKE_CAT(tw_bake_step_, __LINE__) = ::baker::RegisterStep(name, fn, after)
