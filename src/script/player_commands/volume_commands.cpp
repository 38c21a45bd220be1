/*
 * Lets scripts read and set the music, sound and speech volumes through the game's sound
 * interface. Prepare takes the arguments into the command's fields, refuses bad ones with a
 * warning and then calls Execute itself. Execute trusts these fields: it uses m_type as an array
 * index without checking it again, so a valid type must be stored first.
 */
#include "script/player_commands/volume_commands.h"

#include "base/log.h"
#include "mmedialib/sound/sound_interface.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "script/commands/command_registry.h"
#include "script/player_commands/player_command_group.h"

// Scripts number the volumes music 0, sound 1, speech 2 (eMusicVolume ...), unlike the
// SET_VOLUME action part, which counts sound effects first.
namespace {

enum TScriptVolume { eScriptMusic = 0, eScriptSound = 1, eScriptSpeech = 2 };

TSoundInterface* Sound() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    // Null while there is no game control; both Execute methods then return false and touch no
    // volume.
    return control ? control->GetSoundInterface() : nullptr;
}

bool TakeType(const TCommand& command, int& type) {
    type = command.Arguments().GetArgument(0)->GetInt();
    if (type >= eScriptMusic && type <= eScriptSpeech) return true;
    LogWarning("Invalid sound type %d.", type);
    return false;
}

void DefineType(TCommandDefinition& definition, const char* verb) {
    definition.AddArgument(eArgInt, true);
    definition.AddArgumentDoc("type", std::string("The type of volume to ") + verb +
                                          ": eMusicVolume (0), eSoundVolume (1) or "
                                          "eSpeechVolume (2).");
}

}  // namespace

void CmdGetVolume::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup,
                              "Returns the general volume for background music, sound or "
                              "speech output.");
    DefineType(definition, "return");
    definition.AddReturnDoc("volume", "The queried volume.");
}

// The order matters: TakeType stores the type even when it refuses it, and && keeps Execute from
// indexing with it.
bool CmdGetVolume::Prepare() { return TakeType(*this, m_type) && Execute(); }

bool CmdGetVolume::Execute() {
    TSoundInterface* sound = Sound();
    if (!sound) return false;
    // The order must match TScriptVolume, as the type is the index: type 2 returns the speech
    // volume.
    int volumes[] = {sound->GetMusicVolume(), sound->GetSoundVolume(), sound->GetSpeechVolume()};
    CommandResult().SetInt(volumes[m_type]);
    return true;
}

void CmdSetVolume::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup,
                              "Sets the general volume for background music, sound or speech "
                              "output.");
    DefineType(definition, "set");
    definition.AddArgument(eArgInt, true);
    definition.AddArgumentDoc("volume", "New value for volume. Must be between 0 and 100.");
}

bool CmdSetVolume::Prepare() {
    if (!TakeType(*this, m_type)) return false;
    m_volume = Arguments().GetArgument(1)->GetInt();
    if (m_volume < 0 || m_volume > 100) {
        LogWarning("Invalid volume %d. Volume must be between 0 and 100.", m_volume);
        return false;
    }
    return Execute();
}

bool CmdSetVolume::Execute() {
    TSoundInterface* sound = Sound();
    if (!sound) return false;
    // A script names one volume but SetVolumes takes three, so the other two are passed as -1:
    // setVolume(2, 40) becomes SetVolumes(-1, -1, 40).
    int volumes[] = {-1, -1, -1};
    volumes[m_type] = m_volume;
    sound->SetVolumes(volumes[eScriptMusic], volumes[eScriptSound], volumes[eScriptSpeech]);
    return true;
}
