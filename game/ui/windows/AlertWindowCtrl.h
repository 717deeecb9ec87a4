#pragma once
// A question with two answers ("Leave Game?" Yes / No) and an optional close
// button. Each answer runs its callback, when there is one, then closes.
#include <functional>
#include <memory>
#include <string>

#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Text;
}

struct AlertWindowOptions : ClosableWindowOptions {
    std::string alerttitle;
    std::string message;
    std::string button1String;
    std::string button2String;
    std::function<void()> button1Callback;
    std::function<void()> button2Callback;
    bool enableCloseButton = false;
};

class AlertWindowCtrl : public ClosableWindowCtrl {
public:
    static AlertWindowCtrl* instance;

    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Text> Button1Text;
    engine::Ref<engine::Text> Button2Text;
    engine::Ref<engine::GameObject> CloseButton;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickButton1();
    void OnClickButton2();
    void OnClickCloseButton();

private:
    void _SetOptions(const std::shared_ptr<AlertWindowOptions>& options);
    std::shared_ptr<AlertWindowOptions> _options;
};
