/*
 * Turns the argument list into start-up settings in two passes. The parser first matches the
 * arguments behind the program name against the option table and collects them; then the collected
 * options are applied in the order they were written, so a later one overrides an earlier one. A
 * syntax error ends the first pass, before any setting has changed. Applying an option can also
 * set its "given" flag, which keeps config.ini from replacing the value. The readers for
 * resolutions and log levels serve config.ini too, and write their results only on success.
 */
#include "app/shell/command_line.h"

#include <climits>
#include <cstdio>
#include <optional>

#include "base/log.h"
#include "base/path.h"
#include "base/text.h"

namespace {

// A Switch takes no value, a Text takes any string, and a Number must be a whole number in the
// range of int.
enum class TOptionKind { Switch, Text, Number };

struct TOptionDefinition {
    TOptionKind kind;
    const char* shortName;
    const char* longName;
    const char* description;
};

// Drives both the lookup and the usage text, which lists the options in this order. ApplyOption
// compares the short names, so a name changed here must change there too.
const TOptionDefinition kOptions[] = {
    {TOptionKind::Switch, "w", "window", "no full screen"},
    {TOptionKind::Switch, "ns", "nosounds", "disable sounds"},
    {TOptionKind::Switch, "nv", "novideos", "disable videos"},
    {TOptionKind::Text, "r", "resolution",
     "resolution of full screen mode (game|auto|desktop) or window size in windowed mode "
     "(e.g. 640x480 for a game with resolution 320x240)"},
    {TOptionKind::Text, "utw", "usetexforwidescreen",
     "Defines if internally a texture is used for widescreen support (r=auto|desktop). "
     "Currently in development because both techniques make problem on some hardware. "
     "Possible settings: true|false"},
    {TOptionKind::Text, "ll", "loglevel", "log level for log messages (error|warning|info)"},
    {TOptionKind::Text, "lf", "logfile",
     "optional path for log file. this can be useful to create a log file before the input "
     "file is loaded. Otherwise the log file is created after the input file was loaded."},
    {TOptionKind::Number, "s", "savegame", "load savegame"},
    {TOptionKind::Text, "g", "graphics", "graphics interface"},
    {TOptionKind::Text, "l", "language", "game language"},
    {TOptionKind::Text, "uld", "uselocaldir",
     "use local directory (default) for savegames, otherwise a common directory will be used "
     "(true|false)"},
};

// A number option's value: a whole number that an int holds.
std::optional<int> ParseInt(const std::string& text) {
    auto value = Text::ParseInteger(text);
    // The range check comes before the cast, so 2147483648 is refused instead of being narrowed to
    // a different number.
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

struct TParsedOption {
    // Points into kOptions, which lives as long as the program.
    const TOptionDefinition* definition;
    std::string value;
};

// The short option whose name is the longest prefix of the text, so "-lfx" is the log file
// "x" and "-lx" the language "x".
const TOptionDefinition* FindShort(const std::string& text, bool exact) {
    const TOptionDefinition* best = nullptr;
    for (const TOptionDefinition& option : kOptions) {
        std::string name = option.shortName;
        // In prefix mode a switch must still be the whole text, because nothing may follow it:
        // "ns" matches, "nsx" does not.
        bool matches = exact ? text == name
                             : text.compare(0, name.size(), name) == 0 &&
                                   (option.kind != TOptionKind::Switch || text == name);
        // For "lfx" both "l" and "lf" match; comparing lengths lets "lf" win wherever the two
        // stand in the table.
        if (matches && (!best || name.size() > std::string(best->shortName).size())) best = &option;
    }
    return best;
}

const TOptionDefinition* FindLong(const std::string& name) {
    for (const TOptionDefinition& option : kOptions) {
        if (name == option.longName) return &option;
    }
    return nullptr;
}

class TCommandLineParser {
public:
    explicit TCommandLineParser(const std::vector<std::string>& args) : m_args(args) {}

    bool Parse() {
        // Index 0 is the program's name. The index is a member because ParseShort moves it on when
        // it takes the next argument as a value.
        for (m_index = 1; m_index < m_args.size(); ++m_index) {
            const std::string& arg = m_args[m_index];
            // An empty argument or a lone "-" holds no option name, so it counts as the input
            // file.
            bool ok = arg.size() > 1 && arg[0] == '-' ? ParseOption(arg) : ParseParameter(arg);
            if (!ok) return false;
        }
        return true;
    }

    const std::vector<TParsedOption>& Options() const { return m_options; }
    const std::optional<std::string>& Parameter() const { return m_parameter; }
    const std::string& Error() const { return m_error; }

private:
    bool ParseParameter(const std::string& arg) {
        // There is room for one input file; a second one ends the parse.
        if (m_parameter) return Fail("Unexpected parameter '" + arg + "'");
        m_parameter = arg;
        return true;
    }

    bool ParseOption(const std::string& arg) {
        if (arg.compare(0, 2, "--") == 0) return ParseLong(arg.substr(2));
        return ParseShort(arg.substr(1));
    }

    bool ParseLong(const std::string& text) {
        size_t equals = text.find('=');
        // Without a "=" the position is npos, and substr then returns the whole text as the name.
        std::string name = text.substr(0, equals);
        const TOptionDefinition* option = FindLong(name);
        if (!option) return Fail("Unknown long option '" + name + "'");
        if (option->kind == TOptionKind::Switch) {
            if (equals != std::string::npos) return Fail("Unexpected value for '" + name + "'");
            return Add(option, "");
        }
        if (equals == std::string::npos) return Fail("Option '" + name + "' requires a value.");
        // Only the first "=" separates: "--logfile=a=b" gives the value "a=b", and "--language="
        // gives an empty one.
        return Add(option, text.substr(equals + 1));
    }

    bool ParseShort(const std::string& text) {
        // The first "=" or ":" anywhere in the text splits it, so "s=3" becomes "s" and "3". A
        // value written directly behind the name can therefore contain neither character.
        size_t separator = text.find_first_of("=:");
        std::string head = text.substr(0, separator);
        if (separator != std::string::npos) {
            // With a separator the name's end is known, so the head must equal a short name and no
            // prefix is tried.
            const TOptionDefinition* option = FindShort(head, true);
            if (!option) return Fail("Unknown option '" + head + "'");
            if (option->kind == TOptionKind::Switch) {
                return Fail("Unexpected value for '" + head + "'");
            }
            return Add(option, text.substr(separator + 1));
        }
        const TOptionDefinition* option = FindShort(text, false);
        if (!option) return Fail("Unknown option '" + text + "'");
        if (option->kind == TOptionKind::Switch) return Add(option, "");
        // For "s3" the name "s" has length 1, which leaves "3" as the value. For a plain "s"
        // nothing is left, and the next argument is used.
        std::string value = text.substr(std::string(option->shortName).size());
        if (value.empty()) {
            if (m_index + 1 >= m_args.size()) {
                return Fail("Option '" + std::string(option->shortName) + "' requires a value.");
            }
            // The next argument is taken even if it starts with "-": "-l -w" makes "-w" the
            // language. Advancing the index keeps Parse from reading it a second time as an
            // option.
            value = m_args[++m_index];
        }
        return Add(option, value);
    }

    bool Add(const TOptionDefinition* option, const std::string& value) {
        // Numbers are checked while parsing, so a bad one is a syntax error. ApplyOption relies on
        // this when it dereferences ParseInt's result without a test.
        if (option->kind == TOptionKind::Number && !ParseInt(value)) {
            return Fail("'" + value + "' is not a correct numeric value for option '" +
                        option->longName + "'.");
        }
        m_options.push_back({option, value});
        return true;
    }

    // Returns false so that a caller can record the error and leave in one statement.
    bool Fail(const std::string& error) {
        m_error = error;
        return false;
    }

    // A reference, not a copy: the argument list must outlive the parser.
    const std::vector<std::string>& m_args;
    size_t m_index = 1;
    std::vector<TParsedOption> m_options;
    std::optional<std::string> m_parameter;
    std::string m_error;
};

// Any other word returns false and leaves the value as it was, so the caller's default survives.
bool ParseTrueFalse(const std::string& text, bool& value) {
    if (Text::EqualsNoCase(text, "true")) {
        value = true;
    } else if (Text::EqualsNoCase(text, "false")) {
        value = false;
    } else {
        return false;
    }
    return true;
}

// The path stays in settings.logFile even when the file does not open, so the "given" flag, not
// the path, marks success.
void OpenLogFile(const std::string& value, TStartupSettings& settings) {
    settings.logFile = Paths::MakeAbsolute(value);
    // The file starts receiving lines at once, so that problems with loading the game
    // file are in it too. A file that cannot be opened counts as not given: messages.log
    // is opened in its place.
    std::FILE* file = TLog::OpenFile(settings.logFile);
    if (file) {
        settings.given.logFile = true;
        TLog::SetFile(file, settings.logFile);
    } else {
        LogError("Could not open log file '%s'", settings.logFile);
    }
}

void ApplyOption(const TParsedOption& parsed, TStartupSettings& settings) {
    const std::string name = parsed.definition->shortName;
    const std::string& value = parsed.value;
    if (name == "w") {
        settings.fullScreen = false;
        settings.given.fullScreen = true;
    } else if (name == "ns") {
        settings.soundsOff = true;
    } else if (name == "nv") {
        settings.videosOff = true;
    } else if (name == "r") {
        // The flag is set before the value is read. An unreadable value thus keeps the current
        // mode and size, and config.ini does not replace them either. The widescreen and log level
        // options work the same way.
        settings.given.resolution = true;
        if (!ParseResolutionText(value, settings.resolutionMode, settings.windowSize)) {
            LogWarning("Invalid value for command line parameter 'resolution'.");
        }
    } else if (name == "utw") {
        settings.given.useTextureForWidescreen = true;
        if (!ParseTrueFalse(value, settings.useTextureForWidescreen)) {
            LogWarning("Invalid value for command line parameter 'usetexforwidescreen'.");
        }
    } else if (name == "ll") {
        settings.given.logLevel = true;
        if (!ParseLogLevelText(value, settings.logLevel)) {
            LogWarning("Invalid value for command line parameter 'loglevel'.");
        }
    } else if (name == "lf") {
        OpenLogFile(value, settings);
    } else if (name == "s") {
        settings.savegameSlot = *ParseInt(value);
        settings.given.savegameSlot = true;
    } else if (name == "l") {
        settings.language = value;
        settings.given.language = true;
    } else if (name == "uld") {
        if (!ParseTrueFalse(value, settings.useLocalDirectory)) {
            LogWarning("Invalid value for command line parameter 'uselocaldir'.");
        }
    }
}

}  // namespace

bool ParseSizeText(const std::string& text, TSize& size) {
    size_t x = text.find('x');
    // Both sides of the "x" need at least one character, so "x480" and "640x" fail here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the first "x" is exempt from the digit test, which rejects "640x480x2" as well as
        // signs and spaces.
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    }
    auto width = Text::ParseInteger(text.substr(0, x));
    auto height = Text::ParseInteger(text.substr(x + 1));
    // The digit test has ruled out negative numbers, so only the upper limit of int remains to be
    // checked.
    if (!width || !height || *width > 0x7FFFFFFF || *height > 0x7FFFFFFF) return false;
    // Written only after both numbers have passed; for "640x480" the "x" is at 3, which gives 640
    // and 480.
    size = {static_cast<int>(*width), static_cast<int>(*height)};
    return true;
}

// The size changes only for an explicit size; the three words set the mode alone. On failure
// neither output changes.
bool ParseResolutionText(const std::string& text, int& mode, TSize& size) {
    if (Text::EqualsNoCase(text, "desktop")) {
        mode = eResolutionDesktop;
    } else if (Text::EqualsNoCase(text, "game")) {
        mode = eResolutionGame;
    } else if (Text::EqualsNoCase(text, "auto")) {
        mode = eResolutionAuto;
    } else if (ParseSizeText(text, size)) {
        mode = eResolutionSize;
    } else {
        return false;
    }
    return true;
}

// An unknown word leaves the level unchanged.
bool ParseLogLevelText(const std::string& text, int& level) {
    if (Text::EqualsNoCase(text, "error")) {
        level = eLogError;
    } else if (Text::EqualsNoCase(text, "warning")) {
        level = eLogWarning;
    } else if (Text::EqualsNoCase(text, "info")) {
        level = eLogInfo;
    } else {
        return false;
    }
    return true;
}

std::string CommandLineUsage(const std::string& programName) {
    std::string usage = "Usage: " + programName;
    for (const TOptionDefinition& option : kOptions) {
        usage += std::string(" [-") + option.shortName;
        if (option.kind == TOptionKind::Number) usage += " <num>";
        if (option.kind == TOptionKind::Text) usage += " <str>";
        usage += "]";
    }
    usage += " [-h] [input file]\n";
    for (const TOptionDefinition& option : kOptions) {
        std::string names = std::string("  -") + option.shortName + ", --" + option.longName;
        if (option.kind == TOptionKind::Number) names += "=<num>";
        if (option.kind == TOptionKind::Text) names += "=<str>";
        // Pads the names to 32 columns: "  -w, --window" has 14 characters and gets 18 spaces.
        // Names of 32 characters or more, such as those of usetexforwidescreen, get a single space
        // so that the description never touches them.
        usage += names + std::string(names.size() < 32 ? 32 - names.size() : 1, ' ') +
                 option.description + "\n";
    }
    usage += "  -h, --help" + std::string(22, ' ') + "print this usage and end\n";
    usage += "  input file" + std::string(22, ' ') + "input file\n";
    return usage;
}

std::string CommandLineProgram(const std::vector<std::string>& args) {
    // An empty list has no first element to read, so a fixed name stands in.
    return args.empty() ? "qvplayer" : Paths::FileNameOf(args[0]);
}

bool AsksForHelp(const std::vector<std::string>& args) {
    // The option table has no "h", so ParseCommandLine reports "-h" as unknown; help has to be
    // asked for here before parsing. Each argument is tested by itself, even one that would be an
    // option's value, as in "-l -h".
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-h" || args[i] == "--help") return true;
    }
    return false;
}

bool ParseCommandLine(const std::vector<std::string>& args, TStartupSettings& settings,
                      std::string& errors) {
    TCommandLineParser parser(args);
    // The usage text follows the error message, so the caller can show the string as it is.
    if (!parser.Parse()) {
        errors = parser.Error() + "\n" + CommandLineUsage(CommandLineProgram(args));
        return false;
    }
    settings.gameFile = parser.Parameter().value_or("");
    settings.given.gameFile = true;
    // Runs only after the whole line has parsed, so no log file is opened for a command line with
    // a syntax error.
    for (const TParsedOption& option : parser.Options()) ApplyOption(option, settings);
    return true;
}
