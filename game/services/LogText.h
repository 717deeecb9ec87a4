#pragma once
// Outside text as it may appear in a log line: at most `maxBytes` bytes of it,
// every byte outside printable ASCII written as \xNN (so no line break, escape
// sequence or half a character reaches the log), and a note of the length
// when it was cut.
#include <cstddef>
#include <string>
#include <string_view>

std::string ForLog(std::string_view text, std::size_t maxBytes = 80);
