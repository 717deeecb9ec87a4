/*
 * Copies text byte by byte into a form that stays on one log line, escaping what is not printable
 * ASCII and noting the full size after a cut.
 */
#include "game/services/LogText.h"

std::string ForLog(std::string_view text, std::size_t maxBytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes. One byte can become four characters, so 80 bytes may give 320,
    // plus the note.
    const std::size_t shown = text.size() < maxBytes ? text.size() : maxBytes;
    out.reserve(shown + 16);
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, because a negative char would give a negative index into the hex table.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else if (c == '\\') {
            // Doubled, so a backslash in the text cannot be mistaken for the start of an escape
            // written here.
            out += "\\\\";
        } else {
            out += "\\x";
            // High half first, then low: byte 0x1b is written as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
