/*
 * Splits one configured text into the separate lines of a record, cutting at commas after the
 * written line breaks have been converted.
 */
#include "game/data/DialoguesData.h"

#include <nlohmann/json.hpp>

#include "game/data/ItemReader.h"

namespace Data {

void DialoguesData::SetData(const nlohmann::ordered_json& itemData) {
    ItemReader::ReadHeader(*this, itemData);
    const std::string marked = ItemReader::MarkedText(*data, {"C", "dsc"}, "");
    // A backslash followed by n is a line break.
    std::string text;
    text.reserve(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '\\' && i + 1 < marked.size() && marked[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += marked[i];
        }
    }
    // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty line,
    // so the list has at least one entry.
    dialogues.clear();
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        dialogues.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

}  // namespace Data
