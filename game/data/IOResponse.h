#pragma once
// The result handed to the callback of a backend request.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Data {

class IOResponse {
public:
    bool success = false;
    std::string message;
    int errorCode = 0;
    // A decoded picture when the reply is one (the backend client fills it);
    // sound clips are never delivered.
    std::shared_ptr<void> texture;
    std::shared_ptr<void> audio;
    std::string str;
    std::shared_ptr<const nlohmann::ordered_json> data;
    std::map<std::string, std::vector<std::string>> headers;
};

}  // namespace Data
