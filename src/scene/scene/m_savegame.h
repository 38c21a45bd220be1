#pragma once

#include <string>

#include "base/geometry.h"
#include "graphics/pictures/picture_io.h"
#include "scene/managed_object/managed_object.h"

class TXMLFileWriter;

// One savegame slot: the file of a savegame (with its thumbnail) or of a bookmark (the
// state alone) in the savegame directory, and what a savegame scene shows of it, the
// thumbnail with the description centred below it. The description is read when the slot
// becomes active, the thumbnail when it is first drawn; a thumbnail that cannot be read is
// not tried again until the slot is saved anew.
class TMSavegame : public TManagedObject {
public:
    TMSavegame(bool isBookmark, int slotIndex, int thumbnailWidth, int thumbnailHeight);
    ~TMSavegame() override;

    // The savegame directory, "/savegame" or "/bookmark", the slot number with at least two
    // digits, ".dat".
    std::string GetFileName() const;
    int GetIndex() const { return m_slotIndex; }
    bool IsBookmark() const { return m_isBookmark; }
    bool FileExists() const;
    bool DeleteFile() const;
    // The virtual path of the state entry of this slot's file.
    std::string GetStatePath() const;

    // Writes the savegame file from the writer, which holds the state document under the
    // name "zrm_savedata<slot>.xml" with the description. A savegame also gets the thumbnail
    // of the screenshot; without a screenshot it is written without one. The old file stays
    // as it was when the write fails.
    bool SaveGame(TXMLFileWriter& writer, const std::string& description);
    // The renderer's screenshot, resampled to the thumbnail's size, as the bytes of a PNG
    // file.
    bool WriteSnapshot(std::string& png);

    void PlaceInArea(const TRect& area);
    void SetActive(bool active) override;
    void Draw() override;

    const std::string& GetDescription() const { return m_description; }
    TPoint GetDescriptionPosition() const { return {m_descriptionX, m_descriptionY}; }
    const TPictureIO& GetThumbnail() const { return m_thumbnail; }
    bool HasThumbnailFailed() const { return m_thumbnailFailed; }

private:
    // The slot's file as the savegame container: with the savegame key, else with none.
    bool OpenContainer() const;
    void ReadDescription();
    // The description, centred under the thumbnail in the shown scene's savegame font;
    // without that font the slot keeps the description it had.
    void TakeDescription(const std::string& description);
    void LoadThumbnail();
    // After a new save: the slot shows the description written and reads the thumbnail
    // again.
    void Reload(const std::string& description);

    bool m_isBookmark;
    int m_slotIndex;
    int m_thumbnailWidth;
    int m_thumbnailHeight;
    TPictureIO m_thumbnail;
    bool m_thumbnailFailed = false;
    std::string m_description;
    int m_descriptionX = 0;
    int m_descriptionY = 0;
    int m_descriptionOffset = 0;
};
