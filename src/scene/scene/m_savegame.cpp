/*
 * Writes, finds, deletes and displays the file of one slot. Saving packs the state document and,
 * for a savegame, a PNG of the screenshot into one container file and then refreshes what the slot
 * shows. For display the container has to be opened first, because description and thumbnail are
 * read from entries inside it through virtual paths. The font of the shown scene is needed both to
 * measure and to draw the description. Bookmarks are written in the same way, but without a
 * picture, and activation passes them over.
 */
#include "scene/scene/m_savegame.h"

#include <fmt/printf.h>

#include <filesystem>
#include <system_error>

#include "base/log.h"
#include "base/saturated_int.h"
#include "graphics/fonts/font_list.h"
#include "graphics/fonts/text_alignment.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_writer.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"

namespace {

// Entry flags of the savegame container: the state enciphered, the thumbnail as it is.
constexpr uint32_t kStateFlags = 2;
constexpr uint32_t kThumbnailFlags = 0;

std::string SavegameDirectory() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    return control ? control->GetSavegameDirectory() : std::string();
}

// The font the shown scene gives its savegame descriptions, selected; null without one.
TFontList* SelectSavegameFont() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    TGScene* scene = control ? control->GetShownScene() : nullptr;
    TFontList* fonts = control ? control->GetFontList() : nullptr;
    if (!scene || !fonts) return nullptr;
    const TQuorvellanObject font = scene->GetLink(SceneSavegameFont);
    if (font.IsEmpty()) return nullptr;
    // The selection is made on the game control's shared font list, so callers measure or draw
    // directly after this call, before another font is selected.
    fonts->SelectFont(font);
    return fonts;
}

}  // namespace

// A slot starts inactive, so that the scene's first activation reads its description.
TMSavegame::TMSavegame(bool isBookmark, int slotIndex, int thumbnailWidth, int thumbnailHeight)
    : TManagedObject(TQuorvellanObject()), m_isBookmark(isBookmark), m_slotIndex(slotIndex),
      m_thumbnailWidth(thumbnailWidth), m_thumbnailHeight(thumbnailHeight) {
    m_noApproach = true;
    m_noDefaultReaction = true;
    m_itemActionsAllowed = false;
    m_active = false;
    // The part before the first "#" is the name SaveGame gives the thumbnail entry,
    // "zrm_savepic7.png" for slot 7. The two formats must change together, or the picture is not
    // found again.
    m_thumbnail.SetPath(fmt::sprintf("zrm_savepic%d.png#g#-01#00001#", slotIndex));
}

TMSavegame::~TMSavegame() { m_thumbnail.Release(); }

// Slot 3 of a savegame gives "savegame03.dat" in the savegame directory, bookmark 12 gives
// "bookmark12.dat".
std::string TMSavegame::GetFileName() const {
    return fmt::sprintf("%s/%s%s%d.dat", SavegameDirectory(),
                        m_isBookmark ? "bookmark" : "savegame", m_slotIndex < 10 ? "0" : "",
                        m_slotIndex);
}

// SaveGame stores the state under the path its writer asks for, so the description can be read
// back only if that path names this same entry.
std::string TMSavegame::GetStatePath() const {
    return fmt::sprintf("zrm_savedata%d.xml#g#-01#00000#", m_slotIndex);
}

bool TMSavegame::FileExists() const {
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code error;
    return std::filesystem::is_regular_file(GetFileName(), error);
}

bool TMSavegame::DeleteFile() const {
    std::error_code error;
    // False means either that there was no file or that removing it failed.
    return std::filesystem::remove(GetFileName(), error);
}

bool TMSavegame::WriteSnapshot(std::string& png) {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return false;
    const TPictureIO& screenshot = renderer->GetScreenshot();
    // Without usable pixels there is nothing to scale. The caller takes false as "no picture" and
    // goes on saving.
    if (!screenshot.HasPixels() || screenshot.GetPixelWidth() <= 0 ||
        screenshot.GetPixelHeight() <= 0) {
        return false;
    }
    // Pixels of its own: a picture loaded meanwhile must not overwrite the thumbnail.
    TPictureIO picture;
    return picture.ScaleFrom(screenshot, m_thumbnailWidth, m_thumbnailHeight, false, false) &&
           picture.EncodePNG(png);
}

// A savegame without a screenshot (the menu was the game's first scene) is still written,
// without its thumbnail: the game's progress matters more than its picture.
bool TMSavegame::SaveGame(TXMLFileWriter& writer, const std::string& description) {
    // Stays empty for a bookmark or after a failed snapshot; its size decides below whether a
    // second entry is added.
    TMemoryBuffer thumbnail;
    if (!m_isBookmark) {
        std::string png;
        if (WriteSnapshot(png)) {
            thumbnail.AppendBytes(png.data(), png.size());
        } else {
            LogWarning("SaveGame: Saving snapshot failed");
        }
    }
    TComposedFile container;
    container.Setup(-1, eContainerSaveGame, true);
    std::string virtualPath;
    // From here on ok links the steps: if an entry cannot be added, the container is not written
    // at all.
    bool ok = container.AddMemoryBuffer(writer.GetBuffer(), writer.GetRequestedPath(), kStateFlags,
                                        virtualPath);
    if (ok && thumbnail.GetSize() > 0) {
        ok = container.AddMemoryBuffer(thumbnail, fmt::sprintf("zrm_savepic%d.png", m_slotIndex),
                                       kThumbnailFlags, virtualPath);
    }
    std::error_code error;
    // The directory may not exist before the first save. The error is not looked at, since the
    // result of the write below is what counts.
    std::filesystem::create_directories(SavegameDirectory(), error);
    if (ok) ok = container.Write(GetFileName(), kSaveGameKeyString);
    if (!ok) LogWarning("SaveGame: Write to disk failed");
    // Only a successful write refreshes the slot; after a failure it goes on showing what it had.
    if (ok) Reload(description);
    return ok;
}

// The state just written holds the description given: reading it back from the file would
// load the whole state once more.
void TMSavegame::Reload(const std::string& description) {
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        // The new thumbnail has the same virtual path as the old one, so a sprite left in the
        // cache could keep the old picture on screen.
        renderer->RemoveCachedSprite(m_thumbnail.GetCacheKey());
    }
    m_thumbnail.Release();
    // The new file deserves a new attempt, even if the thumbnail of the old one could not be read.
    m_thumbnailFailed = false;
    if (m_isBookmark) return;
    // Set directly, because SetActive would read the description from the file just written.
    m_active = true;
    if (!OpenContainer()) return;
    TakeDescription(description);
    LoadThumbnail();
}

void TMSavegame::PlaceInArea(const TRect& area) {
    m_position = {area.x, area.y};
    m_thumbnail.SetPosition(m_position, 0);
    // The offset is the one TakeDescription worked out last, so a description taken later is
    // centred when the slot is placed again.
    m_descriptionX = SaturatedAdd(area.x, m_descriptionOffset);
    // The last pixel row of the area: y 100 and height 80 give 179. The sum is formed in 64 bits,
    // so that it cannot overflow before it is brought into range.
    m_descriptionY = SaturateToInt32(int64_t{area.y} + area.height - 1);
}

// Has to succeed before the state or the thumbnail is read, as their virtual paths name entries of
// this container. A missing file is sorted out before a key is tried.
bool TMSavegame::OpenContainer() const {
    if (!FileExists()) return false;
    return Containers().InitSaveGameContainer(GetFileName(), kSaveGameKeyString) ||
           Containers().InitSaveGameContainer(GetFileName(), "");
}

void TMSavegame::SetActive(bool active) {
    // A repeated call with the same value changes nothing, so the file is read only on the step
    // from inactive to active.
    if (m_isBookmark || active == m_active) return;
    m_active = active;
    if (!active) {
        // The description is kept; the picture comes back with the next activation or draw.
        m_thumbnail.ReleaseGraphics();
        return;
    }
    if (!OpenContainer()) return;
    ReadDescription();
    LoadThumbnail();
}

// The state is read into a database of its own, which leaves the game's random sequence
// alone.
void TMSavegame::ReadDescription() {
    // Without the font TakeDescription would drop the text, so the costly loading of the state is
    // spared.
    if (!SelectSavegameFont()) return;
    TQuorvellanGame header(TQuorvellanGame::eKeepRandomSequence);
    if (!header.LoadSaveGame(GetStatePath(), SavegameDirectory())) return;
    TakeDescription(header.GetGameObject().GetString(GameSaveGameName));
}

void TMSavegame::TakeDescription(const std::string& description) {
    TFontList* fonts = SelectSavegameFont();
    if (!fonts) return;
    m_description = description;
    const int textWidth = fonts->GetTextExtent(m_description).width;
    // Half the thumbnail less half the text: a thumbnail 160 wide and a text of 100 give 30. A
    // text of 200 gives -20 and sticks out equally on both sides.
    m_descriptionOffset = m_thumbnailWidth / 2 - textWidth / 2;
}

void TMSavegame::LoadThumbnail() {
    // One failure blocks further attempts until Reload clears the flag; a picture already loaded
    // is kept.
    if (m_thumbnailFailed || m_thumbnail.GetGraphics()) return;
    m_thumbnailFailed = !m_thumbnail.Load(m_thumbnail, TPictureIO::eLoadGraphics);
}

void TMSavegame::Draw() {
    if (!m_thumbnail.GetGraphics() && !m_thumbnailFailed) {
        if (OpenContainer()) {
            LoadThumbnail();
        } else {
            // A file that cannot be opened counts as a failed thumbnail, so that later draws do
            // not try to open it again.
            m_thumbnailFailed = true;
        }
    }
    if (m_thumbnail.GetGraphics()) m_thumbnail.Draw(1.0f, -1);
    // The description does not depend on the picture: it is drawn even when the thumbnail failed.
    if (m_description.empty()) return;
    if (TFontList* fonts = SelectSavegameFont()) {
        fonts->DrawText(m_description, eAlignLeft, {m_descriptionX, m_descriptionY}, 1.0f);
    }
}
