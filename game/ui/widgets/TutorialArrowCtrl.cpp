/*
 * Chooses one of four arrow pictures for the set angle and moves the arrow's rectangle next to the
 * target in LateUpdate. SetTarget only stores the target and hides the visible child; the next
 * LateUpdate that can work out a screen position moves the rectangle first and shows the child
 * after, so the arrow is not seen at its old place. The angle drives both picture and offset and
 * is compared exactly, so 270 does not count as -90 and gets the down picture with no offset.
 */
#include "game/ui/widgets/TutorialArrowCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

void TutorialArrowCtrl::Awake() {
    if (!RectTransform) RectTransform = Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    _PickArt();
}

void TutorialArrowCtrl::SetTarget(GameObject* target) {
    if (Arrow) Arrow->SetActive(false);
    _target = Ref<GameObject>(target);
}

void TutorialArrowCtrl::SetAngle(float a) {
    angle = a;
    _PickArt();
}

// Our rectangles do not turn, so each of the four directions has its own picture.
void TutorialArrowCtrl::_PickArt() {
    if (!Arrow) return;
    auto* img = Arrow->GetComponent<UiImage>();
    if (!img) return;
    const char* art = "tutorial_arrow_down";
    if (angle == 90) art = "tutorial_arrow_right";
    else if (angle == 180) art = "tutorial_arrow_up";
    else if (angle == -90) art = "tutorial_arrow_left";
    if (auto sprite = WindowStyle::Art(art)) img->sprite = sprite;
}

void TutorialArrowCtrl::LateUpdate() {
    GameObject* target = _target.Get();
    engine::RectTransform* own = RectTransform.Get();
    if (!target || !own) return;
    Vector2 dir{0, 0};
    if (angle == 0) dir = {0, 1};
    else if (angle == 90) dir = {-1, 0};
    else if (angle == 180) dir = {0, -1};
    else if (angle == -90) dir = {1, 0};
    _bob += Time::unscaledDeltaTime();
    const float bob = 0.08f * std::sin(_bob * 6.f);  // a gentle nod towards the target
    Vector2 screen;
    if (auto* rt = target->GetComponent<engine::RectTransform>()) {
        const Vector2 scale = rt->lossyScale();
        const float unit = 100 * scale.y;
        // The offset counts from the centre: at angle 90, scale 1 and bob 0, a target 200 wide
        // puts the arrow 50 + 100 = 150 units to the left. The comparisons count as 1 or 0, so
        // only the half size along the pointing axis is added.
        screen = rt->worldRect().center() + dir * ((0.5f + bob) * unit + 0.5f * rt->worldRect().height * (dir.y != 0) +
                                                   0.5f * rt->worldRect().width * (dir.x != 0));
    } else if (Camera* camera = Camera::main()) {
        const Vector3 world = target->transform().position() + Vector3{dir.x, dir.y, 0} * (0.5f + bob);
        const Vector3 p = camera->WorldToScreenPoint(world);
        screen = {p.x, p.y};
    } else {
        return;
    }
    own->SetPosition(screen);
    if (Arrow && !Arrow->activeSelf()) Arrow->SetActive(true);
}
