/*
 * Turns pointer samples into enter, exit, down, up, click, drag and selection calls on the
 * components under the pointer. Process drives it: each sample is raycast against the drawn
 * graphics, updates hover, then goes to Press, Move or Release depending on whether the pointer
 * was already held. What must last between calls, such as the press position and the pressed and
 * dragged objects, stays in pointers_ under the pointer's id. The templates at the top pick
 * receivers by testing components for a handler interface with dynamic_cast.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

// The object (hit or an ancestor) that handles I, or null.
template <typename I>
GameObject* HandlerFor(GameObject* start) {
    // The nearest object wins. One whose matching components are all inactive or being destroyed
    // is passed over, so its parent can still handle the event.
    for (GameObject* g = start; g; g = g->parent()) {
        for (auto& c : g->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) return g;
    }
    return nullptr;
}

// Sends to every active component of obj implementing I.
template <typename I, typename F>
bool Send(GameObject* obj, F&& call) {
    if (!obj) return false;
    // A handler may destroy the object or change its components, so the receivers are collected
    // before the first call, and both the object and the component are checked again before each
    // one.
    Ref<GameObject> keep(obj);
    std::vector<Ref<Component>> targets;
    for (auto& c : obj->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) targets.emplace_back(c.get());
    for (auto& t : targets) {
        if (!keep || !t) break;
        if (auto* i = dynamic_cast<I*>(t.Get())) call(*i);
    }
    // True when there was a receiver at all, even if the loop stopped before reaching it.
    return !targets.empty();
}

// Finds the handler up from start and sends to it; returns the handler object.
template <typename I, typename F>
GameObject* SendUp(GameObject* start, F&& call) {
    GameObject* h = HandlerFor<I>(start);
    if (h) Send<I>(h, call);
    return h;
}

}  // namespace

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->events() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> hits;
    int depth = 0;
    uiwalk::WalkAll([&](Graphic& g, const uiwalk::State& s) {
        // Counted before the filters, so depth is the draw index among all graphics walked. With
        // three graphics of which the middle one is no raycast target, the hits have depths 0 and
        // 2.
        const int d = depth++;
        if (!g.raycastTarget || !s.raycasts) return;
        if (s.draw.clipped &&
            !(p.x >= s.draw.clip.x && p.x <= s.draw.clip.xMax() && p.y >= s.draw.clip.y && p.y <= s.draw.clip.yMax()))
            return;
        // The graphic's rectangle, as placed by the walk.
        if (!s.hasFrame) return;
        const Rect box = s.frame.worldRect();
        if (!(p.x >= box.x && p.x <= box.xMax() && p.y >= box.y && p.y <= box.yMax())) return;
        RaycastResult r;
        r.gameObject = g.gameObject();
        r.graphic = &g;
        r.depth = d;
        r.screenPosition = p;
        hits.push_back(r);
    });
    // The walk meets graphics in draw order; reversed, the topmost hit is at the front, where the
    // callers look for it.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointOverGameObject(Vector2 p, int excludedLayer) const {
    auto hits = RaycastAll(p);
    if (hits.empty()) return false;
    // Only the topmost hit is judged: an excluded layer on top gives false even when other
    // graphics lie beneath it. -1 excludes nothing.
    if (excludedLayer != -1 && hits.front().gameObject->layer() == excludedLayer) return false;
    return true;
}

bool EventSystem::IsPointerOverGameObject(int excludedLayer) const {
    Vector2 p;
    if (!lastPointerPosition(p)) return false;
    return IsPointOverGameObject(p, excludedLayer);
}

bool EventSystem::lastPointerPosition(Vector2& out) const {
    if (!anyPointer_) return false;
    out = lastPosition_;
    return true;
}

const PointerEventData* EventSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Reset() {
    pointers_.clear();
    selected_.Reset();
    anyPointer_ = false;
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (selected_.Get() == obj) return;
    PointerEventData e;
    if (GameObject* old = selected_.Get()) {
        // Cleared before the call, so OnDeselect handlers already see no selection. One they make
        // themselves is overwritten by obj below.
        selected_.Reset();
        Send<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    }
    selected_ = obj;
    if (obj) Send<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(e); });
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* over) {
    GameObject* enter = over ? HandlerFor<IPointerEnterHandler>(over) : nullptr;
    GameObject* old = p.pointerEnter.Get();
    // Hover belongs to the object that handles enter, so moving between two children of the same
    // handler sends nothing.
    if (old == enter) return;
    if (old) Send<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.pointerEnter = enter;
    if (enter) Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::Press(PointerEventData& p) {
    p.pressed = true;
    p.used = false;
    p.dragging = false;
    p.eligibleForClick = true;
    p.delta = {};
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    GameObject* hit = p.pointerCurrentRaycast.gameObject.Get();

    // Focus moves to what was pressed (or nowhere).
    GameObject* selectable = hit ? HandlerFor<ISelectHandler>(hit) : nullptr;
    if (selectable != selected_.Get()) SetSelectedGameObject(selectable);

    GameObject* press = SendUp<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // Without a down handler the click handler takes the press. Release compares against this
    // object, so a click needs the same object to be found both times.
    if (!press) press = HandlerFor<IPointerClickHandler>(hit);
    p.pointerPress = press;
    p.pointerDrag = hit ? HandlerFor<IDragHandler>(hit) : nullptr;
    if (GameObject* d = p.pointerDrag.Get())
        Send<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Move(PointerEventData& p) {
    if (!p.pressed) return;
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    // Distance is measured from the press, not from the last frame. With a threshold of 10, a
    // press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (!p.dragging && Vector2::Distance(p.position, p.pressPosition) >= pixelDragThreshold) {
        p.dragging = true;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        // A drag is no click; the press ends for anything but the dragged object.
        if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.pointerPress.Reset();
        }
        // Also applies when the pressed object is the dragged one: it keeps the press and still
        // gets its up on release, but no click.
        p.eligibleForClick = false;
    }
    // Runs in the frame the drag begins too, so OnBeginDrag is followed at once by OnDrag. The
    // target is read again because the handlers above may have changed it.
    if (p.dragging && (p.delta.x != 0 || p.delta.y != 0) && p.pointerDrag)
        Send<IDragHandler>(p.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p) {
    GameObject* press = p.pointerPress.Get();
    if (press) Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* hit = p.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickHandler = hit ? HandlerFor<IPointerClickHandler>(hit) : nullptr;
    // The pointer must still be over something whose click handler is the pressed object; sliding
    // off before release gives an up without a click.
    if (press && p.eligibleForClick && clickHandler == press) {
        ++p.clickCount;
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging && p.pointerDrag)
        Send<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.pointerDrag.Reset();
}

void EventSystem::Process(const std::vector<PointerSample>& samples) {
    // Pointers that vanished while held are released where they were.
    for (auto& [id, p] : pointers_) {
        bool seen = false;
        for (auto& s : samples) seen = seen || s.id == id;
        if (!seen && p.pressed) {
            // No new position is known, so the release happens without movement and without a last
            // OnDrag.
            p.delta = {};
            auto hits = RaycastAll(p.position);
            p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
            Release(p);
        }
    }
    for (const PointerSample& s : samples) {
        auto [it, fresh] = pointers_.try_emplace(s.id);
        PointerEventData& p = it->second;
        p.pointerId = s.id;
        // A new pointer has no previous position; subtracting the default one would report a jump.
        p.delta = fresh ? Vector2{} : s.position - p.position;
        p.position = s.position;
        lastPosition_ = s.position;
        anyPointer_ = true;
        auto hits = RaycastAll(s.position);
        p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        // Hover comes first, so an object gets its enter before the down of the same sample.
        UpdateHover(p, p.pointerCurrentRaycast.gameObject.Get());
        if (s.down && !p.pressed) Press(p);
        else if (s.down) Move(p);
        else if (p.pressed) {
            // The last movement still counts: if it crosses the threshold, the drag begins here
            // and Release sends no click.
            Move(p);
            Release(p);
        }
    }
    // Touches that ended leave no pointer behind (the mouse stays for hover).
    std::erase_if(pointers_, [&](const auto& kv) {
        if (kv.second.pressed) return false;
        for (auto& s : samples)
            if (s.id == kv.first) return false;
        return true;
    });
}

}  // namespace engine
