// The performance test and the self-logging text.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/data/BuildConfig.h"
#include "game/services/diagnostics/PerformanceTestCtrl.h"
#include "game/services/diagnostics/TT.h"

using namespace engine;

namespace {

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        Input::Reset();
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
        Log::SetEcho(true);
    }
    Engine engine;
};

TEST_F(DiagnosticsTest, ThePerformanceTestFillsItsContainerAndReports) {
    Templates::Register("PerfFigure", [](GameObject&) {});
    Templates::Register("PerfSheet", [](GameObject&) {});
    std::vector<std::string> logged;
    const int token = Log::AddListener([&](const LogMessage& m) { logged.push_back(m.text); });
    GameObject* container = GameObject::Create("Container");
    GameObject* go = GameObject::Create("PerformanceTest");
    go->SetActive(false);
    auto* test = go->AddComponent<PerformanceTestCtrl>();
    test->skeletalTemplate = "PerfFigure";
    test->spriteSheetTemplate = "PerfSheet";
    test->Container = Ref<GameObject>(container);
    go->SetActive(true);
    engine.Step(1.0 / 60);
    EXPECT_EQ(test->ItemCount(), 1);  // it starts with one copy

    test->OnClickItemButton(40);
    engine.Step(1.0 / 60);
    EXPECT_EQ(test->ItemCount(), 40);
    EXPECT_EQ(container->childCount(), 40);  // the copies made before are gone
    for (int i = 0; i < container->childCount(); ++i) {
        const Vector3 p = container->GetChild(i)->transform().localPosition();
        EXPECT_TRUE(p.x >= -7 && p.x <= 7 && p.y >= -4 && p.y <= 4 && p.z == 0);
        EXPECT_EQ(container->GetChild(i)->name(), "PerfFigure");
    }
    test->OnClickSpriteSheetButton();
    engine.Step(1.0 / 60);
    EXPECT_EQ(container->childCount(), 40);
    EXPECT_EQ(logged.back(), "Performance test: 40 copies of \"PerfSheet\" (render type 1)");

    for (int i = 0; i < 20; ++i) test->Test();
    EXPECT_NEAR(test->progress, 0.0f, 1e-4f);  // wrapped back to 0 at 1
    test->Test();
    EXPECT_NEAR(test->progress, 0.05f, 1e-4f);
    Log::RemoveListener(token);
}

TEST_F(DiagnosticsTest, TheSelfLoggingTextLogsItsTextOnOneLine) {
    std::vector<std::string> logged;
    const int token = Log::AddListener([&](const LogMessage& m) { logged.push_back(m.text); });
    GameObject* go = GameObject::Create("Label");
    go->SetActive(false);
    go->AddComponent<Text>()->SetText("Hold the\nline\r\n!");
    go->AddComponent<TT>();
    go->SetActive(true);
    engine.Step(1.0 / 60);
    Log::RemoveListener(token);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "Hold theline!");
}

}  // namespace
