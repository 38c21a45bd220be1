/*
 * Reads config.ini line by line into whichever settings the caller's pointers allow, and writes
 * the three volumes back into it. Each line is split into a key and a value, and the key, in any
 * case, selects the target; a null target makes the line ineffective. The command line must be
 * parsed before the targets are built, because its "given" flags decide which pointers are null.
 * Unknown keys are ignored, and a later line overrides an earlier one.
 */
#include "app/shell/config_file.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "app/shell/command_line.h"
#include "base/atomic_file.h"
#include "base/log.h"
#include "base/text.h"
#include "base/text_file.h"

namespace {

struct TConfigLine {
    std::string key;
    std::string value;
    std::string rest;  // everything after the "=", for the quoted file name
};

bool SplitLine(const std::string& line, TConfigLine& parsed) {
    // A "'" or "#" marks a comment only as the first character of the line.
    if (line.empty() || line[0] == '\'' || line[0] == '#') return false;
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    // The key ends at the first blank, tab or "=". The "=" found above guarantees a match, and a
    // line that starts with a blank gets an empty key and is refused at the end.
    size_t keyEnd = line.find_first_of(" \t=");
    parsed.key = line.substr(0, keyEnd);
    size_t valueStart = line.find_first_not_of(" \t", equals + 1);
    // With nothing behind the "=", the start moves to the line's end, where substr gives an empty
    // string; npos would make it throw.
    if (valueStart == std::string::npos) valueStart = line.size();
    parsed.rest = line.substr(valueStart);
    size_t valueEnd = line.find_first_of(" \t", valueStart);
    // The value stops at the next blank: for File = "my game" it is only "my with its opening
    // quote, while rest keeps the whole quoted text.
    parsed.value = line.substr(valueStart, valueEnd == std::string::npos ? std::string::npos
                                                                         : valueEnd - valueStart);
    return !parsed.key.empty();
}

// Any word other than yes or no leaves the setting alone without a warning.
void ApplyYesNo(const std::string& value, bool* target) {
    if (!target) return;
    if (Text::EqualsNoCase(value, "yes")) *target = true;
    if (Text::EqualsNoCase(value, "no")) *target = false;
}

void ApplyVolume(const std::string& value, int* target) {
    // Demanding a leading digit refuses an empty value and a sign.
    if (!target || value.empty() || value[0] < '0' || value[0] > '9') return;
    auto volume = Text::ParseInteger(value);
    // Both 0 and 100 are accepted; 101 is dropped, not clamped, and the old volume stays.
    if (volume && *volume >= 0 && *volume <= 100) *target = static_cast<int>(*volume);
}

std::string FileValue(const TConfigLine& line) {
    if (line.rest.empty() || line.rest[0] != '"') return line.value;
    size_t close = line.rest.find('"', 1);
    // For "a b" in quotes the closing quote is at 4, so 3 characters are taken from position 1.
    // Without a closing quote everything to the line's end is the name.
    return line.rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

void ApplyLine(const TConfigLine& line, const TConfigTargets& targets) {
    const std::string& key = line.key;
    const std::string& value = line.value;
    if (Text::EqualsNoCase(key, "Language")) {
        if (targets.language) *targets.language = value;
    } else if (Text::EqualsNoCase(key, "File")) {
        if (targets.gameFile) *targets.gameFile = FileValue(line);
    } else if (Text::EqualsNoCase(key, "MusicVolume")) {
        ApplyVolume(value, targets.musicVolume);
    } else if (Text::EqualsNoCase(key, "SoundVolume")) {
        ApplyVolume(value, targets.soundVolume);
    } else if (Text::EqualsNoCase(key, "SpeechVolume")) {
        ApplyVolume(value, targets.speechVolume);
    } else if (Text::EqualsNoCase(key, "Fullscreen")) {
        ApplyYesNo(value, targets.fullScreen);
    } else if (Text::EqualsNoCase(key, "Intro")) {
        ApplyYesNo(value, targets.intro);
    } else if (Text::EqualsNoCase(key, "UseTextureForWidescreen")) {
        ApplyYesNo(value, targets.useTextureForWidescreen);
    } else if (Text::EqualsNoCase(key, "Resolution")) {
        // Both pointers are needed. When the command line gave a resolution the mode's pointer is
        // null, which protects the window size too, although its own pointer is set.
        if (targets.resolutionMode && targets.windowSize &&
            !ParseResolutionText(value, *targets.resolutionMode, *targets.windowSize)) {
            LogWarning("Invalid value for parameter Resolution in config file.");
        }
    } else if (Text::EqualsNoCase(key, "LogLevel")) {
        if (targets.logLevel && !ParseLogLevelText(value, *targets.logLevel)) {
            LogWarning("Invalid value for parameter LogLevel in config file.");
        }
    }
}

// Looks only at the start of the line, so a commented-out volume line is kept.
bool IsVolumeLine(const std::string& line) {
    return Text::StartsWithNoCase(line, "musicvolume") ||
           Text::StartsWithNoCase(line, "soundvolume") ||
           Text::StartsWithNoCase(line, "speechvolume");
}

}  // namespace

// The pointers lead into the given settings object, which must outlive the targets. The intro and
// the volumes have no command line option, so they are open to the file without a check.
TConfigTargets TConfigTargets::For(TStartupSettings& settings) {
    const TStartupSettings::TGiven& given = settings.given;
    TConfigTargets targets;
    targets.gameFile = given.gameFile ? nullptr : &settings.gameFile;
    targets.fullScreen = given.fullScreen ? nullptr : &settings.fullScreen;
    targets.intro = &settings.intro;
    targets.resolutionMode = given.resolution ? nullptr : &settings.resolutionMode;
    targets.useTextureForWidescreen =
        given.useTextureForWidescreen ? nullptr : &settings.useTextureForWidescreen;
    targets.windowSize = &settings.windowSize;
    targets.logLevel = given.logLevel ? nullptr : &settings.logLevel;
    targets.language = given.language ? nullptr : &settings.language;
    targets.musicVolume = &settings.musicVolume;
    targets.soundVolume = &settings.soundVolume;
    targets.speechVolume = &settings.speechVolume;
    return targets;
}

void ReadConfigFile(const std::string& baseDirectory, const TConfigTargets& targets) {
    std::vector<std::string> lines;
    if (!ReadTextFileLines(baseDirectory + "config.ini", lines)) return;
    for (const std::string& text : lines) {
        TConfigLine line;
        if (SplitLine(text, line)) ApplyLine(line, targets);
    }
}

bool WriteConfigVolumes(const std::string& baseDirectory, int music, int sound, int speech) {
    const std::string path = baseDirectory + "config.ini";
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines)) return false;
    std::string content;
    for (const std::string& line : lines) {
        // Old volume lines are dropped before the new ones are appended, so repeated writes don't
        // pile up duplicates. Each kept line is written with "\r\n", whatever ending it had.
        if (!IsVolumeLine(Text::ToLowerAscii(line))) content += line + "\r\n";
    }
    content += fmt::sprintf("MusicVolume = %d\r\n", music);
    content += fmt::sprintf("SoundVolume = %d\r\n", sound);
    content += fmt::sprintf("SpeechVolume = %d\r\n", speech);
    if (!WriteFileAtomically(path, content)) {
        LogError("Could not write the volumes into '%s'", path);
        return false;
    }
    return true;
}
