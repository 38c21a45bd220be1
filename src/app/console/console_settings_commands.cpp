/*
 * Changes the console's own settings from the text or the value word of a command. The helpers
 * turn text into a number, percentage, colour or font index and write the setting when the text is
 * valid, so a refused command leaves the old setting in place. SetConsole and ShowViewer pick the
 * setting by object word and print a message on refusal.
 */
#include <optional>

#include "app/console/console_commands.h"
#include "base/text.h"

// The console's commands about itself: transparencies, colours, font, wrapping and the
// viewers. Success prints nothing.

namespace ConsoleCommands {

namespace {

constexpr size_t kMaxColourDigits = 6;

std::optional<int> ParseNumber(const std::string& text) {
    const std::optional<int64_t> number = Text::ParseInteger(text);
    // Tested in 64 bits, before the cast, so that a large number is refused rather than cut to
    // int.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return int(*number);
}

// A colour name, or up to six hexadecimal digits (with or without "0x") read as RRGGBB;
// the result is 0x00BBGGRR.
std::optional<int> ParseColour(std::string_view text) {
    if (const int named = ConsoleWords::FindColour(text); named >= 0) return named;
    if (Text::StartsWithNoCase(text, "0x")) text.remove_prefix(2);
    if (text.empty() || text.size() > kMaxColourDigits) return std::nullopt;
    int rgb = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        rgb = rgb * 16 + digit;
    }
    // Swaps red and blue: "FF8000" is 0xFF8000 here and gives 0x0080FF. Short text fills from the
    // right, so "FF" is blue and gives 0xFF0000.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// n / 100 for n in the range; false otherwise.
bool SetPercent(const std::string& text, int minimum, float& alpha) {
    const std::optional<int> number = ParseNumber(text);
    if (!number || *number < minimum || *number > 100) return false;
    alpha = float(*number) / 100.0f;
    return true;
}

bool SetColour(const std::string& text, int& colour) {
    const std::optional<int> parsed = ParseColour(text);
    if (parsed) colour = *parsed;
    return parsed.has_value();
}

bool SetFont(TConsoleCommandContext& context) {
    const std::optional<int> number = ParseNumber(context.Argument(3));
    // Numbers are typed from 1 and stored from 0: 3 becomes index 2. A font count of 0 refuses
    // each number.
    if (!number || *number < 1 || *number > context.fontCount) return false;
    context.settings.fontIndex = *number - 1;
    return true;
}

}  // namespace

void SetConsole(TConsoleCommandContext& context) {
    TConsoleSettings& settings = context.settings;
    const std::string& value = context.Argument(3);
    bool done = false;
    switch (context.command.objectCode) {
        // The lower limit of 10 keeps the text from fading out fully; the backgrounds may go down
        // to 0.
        case eWordConsoleAlpha: done = SetPercent(value, 10, settings.textAlpha); break;
        case eWordConsoleBgAlpha: done = SetPercent(value, 0, settings.backgroundAlpha); break;
        case eWordConsoleCommandBgAlpha:
            done = SetPercent(value, 0, settings.commandBackgroundAlpha);
            break;
        case eWordConsoleBgColor: done = SetColour(value, settings.backgroundColor); break;
        case eWordConsoleCommandBgColor:
            done = SetColour(value, settings.commandBackgroundColor);
            break;
        case eWordConsoleFont: done = SetFont(context); break;
        default: {
            const int word = context.command.valueCode;
            if (word != eValueOn && word != eValueOff) return context.Print("Invalid Command Argument");
            settings.textWrap = word == eValueOn;
            return;
        }
    }
    if (!done) context.Print("Invalid Command Value");
}

void ShowViewer(TConsoleCommandContext& context) {
    const int word = context.command.valueCode;
    if (word != eValueOn && word != eValueOff) return context.Print("Invalid Command Value");
    const int viewer =
        context.command.objectCode == eWordTextures ? eViewerTextures : eViewerAnimations;
    // OFF closes whichever viewer is open, so SHOW TEXTURES OFF also ends the animation viewer.
    // The index goes back to 0 because the two viewers count different items.
    context.settings.viewerMode = word == eValueOn ? viewer : eViewerOff;
    context.settings.viewerIndex = 0;
}

}  // namespace ConsoleCommands
