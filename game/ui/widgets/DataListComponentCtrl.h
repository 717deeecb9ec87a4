#pragma once
// A keyed list view: one entry per record id, made from an entry template on
// first use and reused after. Entries keep the place where they were first
// made; new ones go last. Clearing only hides them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/windows/UIBehaviour.h"

struct DataListComponentOptions : UIBehaviourOptions {
    std::string entryTemplate;  // a template whose root carries a UIBehaviour
    std::vector<std::shared_ptr<UIBehaviourOptions>> list;
};

class DataListComponentCtrl : public UIBehaviour {
public:
    std::map<int, engine::Ref<UIBehaviour>> items;

    void SetData(const UIBehaviourOptions& data) override;
    void SetData(const DataListComponentOptions* data);
    void Clear();
    void Remove(int itemId);
    UIBehaviour* GetItem(int itemId) const;
};
