/*
 * Runs a strip of tab buttons and the content objects that belong to them. SetData lets the list
 * view make or reuse the buttons and then gathers them into tabs. A clicked button finds the strip
 * above it and calls SelectTab, which updates buttons and contents before it tells the listeners.
 * Buttons match by their own tabIndex, contents by their place in the vector.
 */
#include "game/ui/widgets/TabComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "game/ui/widgets/DataListComponentCtrl.h"

using namespace engine;

void TabItemButtonCtrl::SetData(const UIBehaviourOptions& data) {
    const auto* record = dynamic_cast<const TabItemButtonOptions*>(&data);
    if (!record) return;
    tabIndex = record->tabIndex;
    SetSelected(record->selected);
}

void TabItemButtonCtrl::SetSelected(bool isTrue) {
    isSelected = isTrue;
    if (ToggleGraphic) ToggleGraphic->SetActive(isTrue);
}

void TabItemButtonCtrl::OnClickThis() {
    if (GameObject* parent = gameObject()->parent())
        if (auto* strip = parent->GetComponentInParent<TabComponentCtrl>()) strip->SelectTab(tabIndex);
}

void TabComponentCtrl::Awake() {
    // Numbers the buttons already bound by their place; those gathered by SetData keep the index
    // from their record.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->tabIndex = int(i);
}

void TabComponentCtrl::SetData(const UIBehaviourOptions& data) {
    const auto* record = dynamic_cast<const TabComponentOptions*>(&data);
    if (!record || !DataList) return;
    // The list view leaves entries missing from the new list as they are, so the old buttons are
    // hidden first.
    DataList->Clear();
    DataListComponentOptions list;
    list.entryTemplate = TabItem;
    list.list = record->list;
    DataList->SetData(&list);
    tabs.clear();
    for (TabItemButtonCtrl* tab : DataList->gameObject()->GetComponentsInChildren<TabItemButtonCtrl>(false))
        tabs.push_back(Ref<TabItemButtonCtrl>(tab));
}

void TabComponentCtrl::SelectTab(int tabIndex) {
    // An index that matches nothing, such as -1, deselects all buttons and hides all contents, and
    // is still reported to the listeners.
    selectedTabIndex = tabIndex;
    for (auto& tab : tabs)
        if (tab) tab->SetSelected(tab->tabIndex == tabIndex);
    for (size_t i = 0; i < tabContents.size(); ++i)
        if (tabContents[i]) tabContents[i]->SetActive(int(i) == tabIndex);
    onSelectTab.Invoke(tabIndex);
}
