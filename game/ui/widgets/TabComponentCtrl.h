#pragma once
// A tab strip: tab buttons made through a list view and one content object
// per tab index; selecting a tab marks its button and shows its content.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class GameObject;
}
class DataListComponentCtrl;

struct TabComponentOptions : UIBehaviourOptions {
    std::vector<std::shared_ptr<UIBehaviourOptions>> list;  // the tab buttons' records
};

struct TabItemButtonOptions : UIBehaviourOptions {
    int tabIndex = 0;
    bool selected = false;
};

class TabItemButtonCtrl : public UIBehaviour {
public:
    engine::Ref<engine::GameObject> ToggleGraphic;
    int tabIndex = 0;
    bool isSelected = false;

    void SetData(const UIBehaviourOptions& data) override;
    void SetSelected(bool isTrue);
    virtual void OnClickThis();
};

class TabComponentCtrl : public UIBehaviour {
public:
    std::string TabItem;  // tab button template
    engine::Ref<DataListComponentCtrl> DataList;
    std::vector<engine::Ref<TabItemButtonCtrl>> tabs;
    std::vector<engine::Ref<engine::GameObject>> tabContents;
    int selectedTabIndex = 0;
    engine::Event<int> onSelectTab;

    void Awake() override;
    void SetData(const UIBehaviourOptions& data) override;
    virtual void SelectTab(int tabIndex);
};
