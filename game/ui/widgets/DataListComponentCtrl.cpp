/*
 * Turns a list of records into child entries keyed by record id: an unknown id gets a new object
 * from the template, a known one reuses its entry, and either is then filled and shown. SetData
 * does not hide entries missing from the new list, so a caller that wants just the new set calls
 * Clear first. Clear and Remove keep the map entries, which lets a later SetData bring the same
 * objects back.
 */
#include "game/ui/widgets/DataListComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

using namespace engine;

void DataListComponentCtrl::SetData(const UIBehaviourOptions& data) {
    // Options of another type cast to null, which the overload ignores.
    SetData(dynamic_cast<const DataListComponentOptions*>(&data));
}

void DataListComponentCtrl::SetData(const DataListComponentOptions* data) {
    if (!data) return;
    for (const auto& record : data->list) {
        if (!record) continue;
        // Records with the same id share one entry, so the later one overwrites the earlier.
        UIBehaviour* entry = GetItem(record->id);
        if (!entry) {
            GameObject* object = Templates::Instantiate(data->entryTemplate, gameObject(), true);
            entry = object ? object->GetComponent<UIBehaviour>() : nullptr;
            if (!entry) {
                if (object) Destroy(object);
                Log::Error("List entry template without an element: " + data->entryTemplate);
                continue;
            }
            items[record->id] = Ref<UIBehaviour>(entry);
        }
        entry->SetData(*record);
        entry->gameObject()->SetActive(true);
    }
}

void DataListComponentCtrl::Clear() {
    for (auto& [id, entry] : items)
        if (entry) entry->gameObject()->SetActive(false);
}

void DataListComponentCtrl::Remove(int itemId) {
    if (UIBehaviour* entry = GetItem(itemId)) entry->gameObject()->SetActive(false);
}

UIBehaviour* DataListComponentCtrl::GetItem(int itemId) const {
    auto it = items.find(itemId);
    return it == items.end() ? nullptr : it->second.Get();
}
