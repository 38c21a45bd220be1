/*
 * Turns a typed console line into a TConsoleCommand by reading it once from left to right. The
 * first word selects the verb and the second the object word, whose slots then say where each
 * later word is stored. An unknown word ends the parse early and leaves the remaining fields at
 * their defaults, from which the caller tells what went wrong.
 */
#include "app/console/console_command.h"

#include "app/console/console_tokens.h"

namespace {

using ConsoleTokens::IsBlank;

// Between calls the position stands at the start of a word or at the end of the line, because each
// read also skips the blanks after it. The words are views into the line, which must outlive them.
class TLineScanner {
public:
    explicit TLineScanner(std::string_view line) : m_line(line) { SkipBlanks(); }

    bool AtEnd() const { return m_position >= m_line.size(); }
    std::string_view Rest() const { return m_line.substr(m_position); }

    std::string_view NextWord() {
        const size_t start = m_position;
        while (!AtEnd() && !IsBlank(m_line[m_position])) ++m_position;
        std::string_view word = m_line.substr(start, m_position - start);
        SkipBlanks();
        return word;
    }

    // A name, in double quotes when it holds blanks; the quotes are not part of it.
    std::string_view NextName(bool& unterminated) {
        if (AtEnd() || m_line[m_position] != '"') return NextWord();
        bool closed = true;
        const size_t end = ConsoleTokens::TokenEnd(m_line, m_position, &closed);
        std::string_view name = m_line.substr(m_position, end - m_position);
        // The flag is only ever raised here, so a later, properly closed name does not hide an
        // earlier open quote.
        unterminated = unterminated || !closed;
        m_position = end;
        SkipBlanks();
        // The token still includes its quotes. For "old key" in quotes followed by 5, the name
        // becomes old key and the scanner stands at the 5.
        name.remove_prefix(1);
        if (closed) name.remove_suffix(1);
        return name;
    }

private:
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(m_line[m_position])) ++m_position;
    }

    std::string_view m_line;
    size_t m_position = 0;
};

void ParseSlots(TLineScanner& scanner, const TObjectWord& word, TConsoleCommand& command) {
    size_t name = 0;
    // Names fill arguments 0 upwards in the order of their slots, while a number goes to argument
    // 3 whatever its place. With a name slot and a number slot, door 40 gives arguments[0] door
    // and arguments[3] 40. Missing words leave their fields empty or at -1.
    for (char slot : word.slots) {
        if (scanner.AtEnd()) return;
        switch (slot) {
            case eSlotName:
                command.arguments[name++] = scanner.NextName(command.unterminatedQuote);
                break;
            case eSlotNumber: command.arguments[3] = scanner.NextWord(); break;
            case eSlotValue:
                command.valueCode = ConsoleWords::FindValueCode(scanner.NextWord());
                break;
            case eSlotTrace:
                command.traceKind = ConsoleWords::FindTraceKind(scanner.NextWord());
                break;
            default: break;
        }
    }
}

}  // namespace

void ParseConsoleCommand(std::string_view line, TConsoleCommand& command) {
    command = TConsoleCommand{};
    TLineScanner scanner(line);
    command.verb = ConsoleWords::FindVerb(scanner.NextWord());
    if (command.verb == eVerbExec) {
        // The script is taken as typed, with its inner blanks and quotes, and the return skips the
        // check for leftover text.
        command.arguments[3] = scanner.Rest();
        return;
    }
    // HELP takes no object word, so text after it goes straight to the check below and counts as
    // too many arguments.
    if (command.verb != eVerbHelp) {
        if (command.verb == eVerbNone || scanner.AtEnd()) return;
        const TObjectWord* word = ConsoleWords::FindObjectWord(command.verb, scanner.NextWord());
        if (!word) return;
        command.objectCode = word->code;
        ParseSlots(scanner, *word, command);
    }
    command.tooManyArguments = !scanner.AtEnd();
}
