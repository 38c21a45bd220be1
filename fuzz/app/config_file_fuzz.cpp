// A config.ini as the user may have left it: read into the settings, then rewritten with
// the volumes as at exit, and read again.

#include <cstdint>
#include <string>

#include "app/shell/config_file.h"
#include "base/text.h"
#include "base/text_file.h"
#include "support/fuzz_support.h"

namespace {

bool IsValidUtf8(const std::string& text) {
    return Text::FromUtf16(Text::ToUtf16(text)) == text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Fuzz::WriteFile("config.ini", data, size);
    std::string directory = Fuzz::Directory() + "/";
    TStartupSettings settings;
    ReadConfigFile(directory, TConfigTargets::For(settings));
    Fuzz::Check(settings.musicVolume >= 0 && settings.musicVolume <= 100, "a volume in range");

    Fuzz::Check(WriteConfigVolumes(directory, 17, 0, 100), "the volumes are written");
    TStartupSettings reread;
    ReadConfigFile(directory, TConfigTargets::For(reread));
    // Text that is not UTF-8 after its byte-order mark may read back as another encoding.
    if (IsValidUtf8(DecodeText(bytes))) {
        Fuzz::Check(reread.musicVolume == 17 && reread.soundVolume == 0 &&
                        reread.speechVolume == 100,
                    "rewritten volumes read back");
    }
    return 0;
}
