#pragma once
// A participant of a multiplayer game.
#include <string>

namespace Data {

class UserData {
public:
    std::string id;
    std::string nickname;
    // The backend token sent in the "x-auth" header; never logged.
    std::string xAuth;

    UserData() = default;
    UserData(std::string userId, std::string name) : id(std::move(userId)), nickname(std::move(name)) {}
};

}  // namespace Data
