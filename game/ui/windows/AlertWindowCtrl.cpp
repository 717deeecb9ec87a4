/*
 * Fills a two-button window from its options record and runs the matching callback when a button
 * is pressed. SetOptions lets the base class store the record first, because OptionsAs reads it
 * from there; a record of another type leaves the texts and buttons as they were. The callback
 * runs before Close, so if it has already closed this window, the second Close returns at once.
 */
#include "game/ui/windows/AlertWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/UtilsCommon.h"

AlertWindowCtrl* AlertWindowCtrl::instance = nullptr;

void AlertWindowCtrl::Awake() { instance = this; }

void AlertWindowCtrl::OnDestroy() {
    // A newer window may have taken the pointer in its Awake, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void AlertWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    if (auto own = OptionsAs<AlertWindowOptions>()) _SetOptions(own);
}

void AlertWindowCtrl::_SetOptions(const std::shared_ptr<AlertWindowOptions>& o) {
    _options = o;
    UtilsCommon::ChangeText(TitleText.Get(), o->alerttitle);
    UtilsCommon::ChangeText(MessageText.Get(), o->message);
    UtilsCommon::ChangeText(Button1Text.Get(), o->button1String);
    UtilsCommon::ChangeText(Button2Text.Get(), o->button2String);
    if (CloseButton) CloseButton->SetActive(o->enableCloseButton);
    // A notice with a single answer: no empty second button, the first one centred.
    const bool single = o->button2String.empty();
    if (engine::GameObject* b2 = gameObject()->FindDeep("Button2")) b2->SetActive(!single);
    // Both cases set x, so a window filled again with two answers goes from 0 back to -140.
    if (engine::GameObject* b1 = gameObject()->FindDeep("Button1"))
        if (auto* rt = b1->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = single ? 0.f : -140.f;
}

void AlertWindowCtrl::OnClickButton1() {
    // The callback may open windows or close this one; keep the record alive.
    auto o = _options;
    if (o && o->button1Callback) o->button1Callback();
    Close();
}

void AlertWindowCtrl::OnClickButton2() {
    auto o = _options;
    if (o && o->button2Callback) o->button2Callback();
    Close();
}

void AlertWindowCtrl::OnClickCloseButton() { Close(); }
