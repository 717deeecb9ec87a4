// Bakes the skeletal figures under assets/anim/: copies their JSON into the
// build's assets (the game loads them from there) and renders a few frames of
// every animation of the soldier as PNG sprites into art/soldier/, with a
// frames.json index (animation -> frame files, frames per second).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/baker/BakeStep.h"
#include "engine/anim/SkeletonImage.h"

namespace {
namespace fs = std::filesystem;

bool CopyFigures(const baker::BakeContext& ctx) {
    fs::path src = fs::path(ctx.sourceDir) / "anim", dst = fs::path(ctx.outputDir) / "anim";
    std::error_code ec;
    fs::create_directories(dst, ec);
    if (ec) {
        std::fprintf(stderr, "baker: cannot create %s\n", dst.c_str());
        return false;
    }
    for (const auto& e : fs::directory_iterator(src, ec)) {
        if (!e.is_regular_file()) continue;
        fs::copy_file(e.path(), dst / e.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "baker: cannot copy %s\n", e.path().c_str());
            return false;
        }
    }
    return true;
}

bool BakeSoldier(const baker::BakeContext& ctx) {
    if (!CopyFigures(ctx)) return false;
    auto data = engine::anim::SkeletonData::Load((fs::path(ctx.sourceDir) / "anim" / "soldier.json").string());
    if (!data) return false;
    engine::anim::Skeleton skeleton(data);
    // Frames are 320 x 256 pixels at 100 pixels per unit, feet at y 0 and
    // 0.28 units above the bottom edge, room behind for the fall.
    engine::anim::FrameLayout layout;
    layout.width = 320;
    layout.height = 256;
    layout.center = {-0.35f, 1.0f};
    const struct {
        const char* name;
        int frames;
    } plan[] = {{"idle", 6}, {"walk", 8}, {"shoot", 5}, {"death", 6}};

    fs::path out = fs::path(ctx.outputDir) / "art" / "soldier";
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    index["pixelsPerUnit"] = 100;
    index["pivot"] = {0.35 * 100 / 320 + 0.5, 0.28 * 100 / 256};
    index["animations"] = nlohmann::ordered_json::object();
    for (const auto& p : plan) {
        const auto* anim = data->FindAnimation(p.name);
        if (!anim) {
            std::fprintf(stderr, "baker: soldier has no animation \"%s\"\n", p.name);
            return false;
        }
        // A looping animation is sampled over [0, 1); one that plays once ends on its last pose.
        const bool once = anim->playTimes == 1;
        auto& entry = index["animations"][p.name];
        entry["fps"] = std::round(float(p.frames) / anim->duration);
        entry["frames"] = nlohmann::ordered_json::array();
        for (int f = 0; f < p.frames; ++f) {
            float progress = once ? float(f) / float(p.frames - 1) : float(f) / float(p.frames);
            skeleton.GotoAndStopByProgress(p.name, progress);
            engine::Image img = engine::anim::RenderSkeletonImage(skeleton, layout);
            char file[64];
            std::snprintf(file, sizeof file, "%s_%02d.png", p.name, f);
            std::string error;
            if (!img.SavePng((out / file).string(), &error)) {
                std::fprintf(stderr, "baker: %s\n", error.c_str());
                return false;
            }
            entry["frames"].push_back(file);
        }
    }
    std::ofstream f(out / "frames.json", std::ios::trunc);
    f << index.dump(2) << "\n";
    return bool(f);
}

TW_BAKE_STEP("soldier", BakeSoldier);

}  // namespace
