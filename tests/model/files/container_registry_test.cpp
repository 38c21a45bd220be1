/*
 * Tests the registry that maps paths to containers, entries and plain files. The main container is
 * opened first, then SetupContainers creates the extra ones from counts and paths, and after that
 * lookups, opening, reading into memory and extraction work on virtual paths such as
 * "a.png#s#001#00001#". Savegame containers are loaded separately, and movie paths lead to
 * numbered files on disk instead of containers. Most tests share a fixture that has done the first
 * two steps, while the last group builds its own registries to check plain games and limits.
 */
#include "model/files/container_registry.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/container_fixtures.h"
#include "model/files/cipher.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_file.h"
#include "model/files/temp_files.h"
#include "model/files/virtual_path.h"
#include "model/memory_content.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using namespace ContainerFixtures;

// Reads a file or entry just opened, from its start to its end. The string is cut to the number of
// bytes really read, so a short read shows up as a mismatch and not as trailing zeros.
std::string ReadWhole(TFile& file) {
    std::string bytes(size_t(file.GetLength()), '\0');
    bytes.resize(file.ReadFully(bytes.data(), bytes.size()));
    return bytes;
}

// A file of 15 MiB, one byte more than a memory file holds.
std::string MakeHugeFile(TTempDirectory& directory) {
    directory.Write("huge.wav", "");
    // Extending the empty file gives it 0xF00000 = 15728640 zero bytes without writing them one by
    // one.
    EXPECT_EQ(truncate(directory.File("huge.wav").c_str(), 0xF00000), 0);
    return directory.File("huge.wav");
}

// The extra containers of the fixture game: two scene containers, one character container
// (named in another letter case than the file has), the other container and movie files.
TContainerSetup FixtureSetup() {
    TContainerSetup setup;
    setup.otherCount = 1;
    setup.otherPath = Path("other.qo");
    setup.sceneCount = 2;
    setup.scenePath = Path("scenes.qv");
    setup.characterCount = 1;
    setup.characterPath = Path("data/chars.qc");
    setup.movieCount = 1;
    setup.movieBasePath = Path("FILM.QM");
    return setup;
}

class ContainerRegistryTest : public ::testing::Test {
protected:
    // The order matters: SetupContainers makes the extra containers only once a composed main file
    // has been opened.
    void SetUp() override {
        ASSERT_TRUE(m_registry.InitMainContainer(Path("game.qvg"), kGameKeyString));
        m_registry.SetupContainers(m_setup, kGameKeyString);
    }

    TContainerRegistry m_registry;
    // Each test has its own copy, so it may change the setup and call SetupContainers again.
    TContainerSetup m_setup = FixtureSetup();
};

TEST_F(ContainerRegistryTest, KindAndNumberNameTheContainer) {
    // With a count of 1 the path is complete as given, and both -1 and 0 find the container. With
    // a count of 2 the number is added to the extension and -1 finds nothing. Numbers at or above
    // the count give null.
    struct Case {
        int sceneCount;
        const char* scenePath;
        int number;
        const char* expected;  // null: no container
    } cases[] = {
        {0, "scenes.qv", -1, nullptr},          {0, "scenes.qv", 0, nullptr},
        {1, "scenes.qv000", -1, "scenes.qv000"}, {1, "scenes.qv000", 0, "scenes.qv000"},
        {1, "scenes.qv000", 1, nullptr},         {2, "scenes.qv", -1, nullptr},
        {2, "scenes.qv", 0, "scenes.qv000"},     {2, "scenes.qv", 1, "scenes.qv001"},
        {2, "scenes.qv", 2, nullptr},
    };
    for (const Case& c : cases) {
        m_setup.sceneCount = c.sceneCount;
        m_setup.scenePath = Path(c.scenePath);
        // Setting up again replaces the previous containers, so each case sees only its own.
        m_registry.SetupContainers(m_setup, kGameKeyString);
        const TComposedFile* container = m_registry.GetContainer(eContainerScene, c.number);
        SCOPED_TRACE(std::to_string(c.sceneCount) + " " + std::to_string(c.number));
        if (!c.expected) {
            EXPECT_EQ(container, nullptr);
            continue;
        }
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->GetPath(), Path(c.expected));
        EXPECT_EQ(container->GetEntryCount(), 2);
    }
    // There is one main container, and a number given with its kind is ignored.
    EXPECT_EQ(m_registry.GetContainer(eContainerMain, 5), &m_registry.GetMainContainer());
    // The savegame container exists before any savegame is loaded, so the pointer is not null, but
    // it has no entries to open.
    EXPECT_NE(m_registry.GetContainer(eContainerSaveGame, -1), nullptr);
    EXPECT_EQ(m_registry.GetContainer(eContainerOther, -1)->GetEntryCount(), 1);
    EXPECT_EQ(m_registry.GetContainer(eContainerCharacter, -1)->GetEntryCount(), 1);
    // Movie files are reached through GetMovieFilePath, so this kind has no container even though
    // the setup has a movie count.
    EXPECT_EQ(m_registry.GetContainer(eContainerMovie, 7), nullptr);
    EXPECT_EQ(m_registry.GetContainer(7, 0), nullptr);

    m_registry.FreeContainers();
    EXPECT_EQ(m_registry.GetContainer(eContainerCharacter, -1), nullptr);
    EXPECT_EQ(m_registry.GetContainer(eContainerScene, 0), nullptr);
}

TEST_F(ContainerRegistryTest, VirtualAndPlainPathsOpenAlike) {
    // Only the fields after the name choose the entry: "a.png#s#001#00001#" is entry 1 of scene
    // container 1 and yields data.bin, whatever the name says. Plain paths are found regardless of
    // letter case and with backslashes as separators.
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {"a.png#s#001#00001#", Source("data.bin")},
        {"a.png#s#000#00000#", Source("readme.txt")},
        {"c.png#c#-01#00000#", Source("head200.bin")},
        {"game.xml#o#-01#00000#", Source("game.xml")},
        {"readme.txt#v#-01#00000#", Source("readme.txt")},
        {Path("src/secret.bin"), Source("secret.bin")},
        {Path("SRC\\Secret.BIN"), Source("secret.bin")},
    };
    for (const Case& c : cases) {
        TFile file;
        ASSERT_TRUE(m_registry.OpenFileOrEntry(file, c.path)) << c.path;
        EXPECT_EQ(file.GetRequestedPath(), c.path);
        EXPECT_TRUE(ReadWhole(file) == c.expected) << c.path;

        TMemoryFile memory;
        ASSERT_TRUE(m_registry.ReadFileToMemory(memory, c.path)) << c.path;
        EXPECT_TRUE(Content(memory) == c.expected) << c.path;
    }
    // In turn: scene container 2 where only 0 and 1 exist, entry 2 in a container of two, a movie,
    // which has no container, and a savegame entry while no savegame is loaded.
    for (const char* missing : {"a.png#s#002#00000#", "a.png#s#000#00002#", "a.avi#m#007#00000#",
                                "a.png#g#-01#00000#"}) {
        TFile file;
        EXPECT_FALSE(m_registry.OpenFileOrEntry(file, missing)) << missing;
        TMemoryFile memory;
        EXPECT_FALSE(m_registry.ReadFileToMemory(memory, missing)) << missing;
    }
}

TEST_F(ContainerRegistryTest, APathThatOnlyLooksVirtualIsAFile) {
    TTempDirectory directory;
    directory.Write("x#q#000#00000#", "a plain file");
    TFile file;
    // The letter q stands for no container kind, so the path is taken literally although its
    // fields have the right shape.
    ASSERT_TRUE(m_registry.OpenFileOrEntry(file, directory.File("x#q#000#00000#")));
    EXPECT_EQ(ReadWhole(file), "a plain file");
}

TEST_F(ContainerRegistryTest, ReadFailuresOfPlainFilesAreLogged) {
    TTempDirectory directory;
    std::string huge = MakeHugeFile(directory);
    TMemoryFile memory;
    TCapturedLog log;
    EXPECT_FALSE(m_registry.ReadFileToMemory(memory, directory.File("missing.wav")));
    EXPECT_FALSE(m_registry.ReadFileToMemory(memory, huge));
    // A file that can't be opened and one that is too large get different messages, and the second
    // includes the length.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Error: Could not open file '" + directory.File("missing.wav") + "'",
                               "Error: Memory for memory file '" + huge +
                                   "' with length 15728640 could not be reserved",
                           }));
}

TEST_F(ContainerRegistryTest, EntriesTooLargeForMemoryFilesAreLogged) {
    TTempDirectory directory;
    TComposedFile saveGame;
    saveGame.Setup(-1, eContainerSaveGame, true);
    std::string virtualPath;
    // The writer is not bound by the size limit of memory files, so a container may hold an entry
    // that can be opened but not read into memory.
    ASSERT_TRUE(saveGame.AddFile(MakeHugeFile(directory), 0, false, virtualPath));
    ASSERT_TRUE(saveGame.Write(directory.File("huge.dat"), kSaveGameKeyString));
    ASSERT_TRUE(m_registry.InitSaveGameContainer(directory.File("huge.dat"), kSaveGameKeyString));

    TMemoryFile memory;
    TCapturedLog log;
    // Reading must fail with a message that names the virtual path, not the path of the container
    // file.
    EXPECT_FALSE(m_registry.ReadFileToMemory(memory, "huge.wav#g#-01#00000#"));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Error: Memory for memory file huge.wav#g#-01#00000# with length "
                               "15728640 could not be reserved"});
}

TEST_F(ContainerRegistryTest, SavegameEntriesAreReadFromTheSavegameContainer) {
    ASSERT_TRUE(m_registry.InitSaveGameContainer(Path("savegame03.dat"), kSaveGameKeyString));
    TMemoryFile picture;
    ASSERT_TRUE(m_registry.ReadFileToMemory(picture, "zrm_savepic3.png#g#-01#00001#"));
    EXPECT_TRUE(Content(picture) == Source("pic.v2.png"));
    TFile state;
    ASSERT_TRUE(m_registry.OpenFileOrEntry(state, "zrm_savedata.xml#g#-01#00000#"));
    EXPECT_TRUE(state.IsEnciphered());
    // An opened entry carries its container's key string, so a reader can decipher it without
    // knowing which container it came from.
    EXPECT_EQ(state.GetKey(), kSaveGameKeyString);
}

TEST_F(ContainerRegistryTest, EntriesAreExtractedUnderTheNamesFileName) {
    std::string path;
    // Only the file name at the end of the wanted path is used, and the "videos" part is dropped.
    ASSERT_TRUE(m_registry.ExtractToTempFile("a.png#s#001#00000#", "videos/eqm.vid", path));
    EXPECT_EQ(std::filesystem::path(path).filename(), "eqm.vid");
    EXPECT_TRUE(ReadBytes(path) == Source("secret.bin"));
    // Plain files are refused because they already lie on disk. The two failing calls leave path
    // alone, so the last check still looks at the file extracted above.
    EXPECT_FALSE(m_registry.ExtractToTempFile(Path("src/readme.txt"), "eqm.vid", path));
    EXPECT_FALSE(m_registry.ExtractToTempFile("a.png#s#009#00000#", "eqm.vid", path));
    DeleteTempFiles();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ContainerRegistryTest, MovieVirtualPathsNameNumberedMovieFiles) {
    std::string path;
    // The base path names the files in another letter case than they have.
    ASSERT_TRUE(m_registry.GetMovieFilePath("intro#m#007#00000#", path));
    // The existing file is found regardless of letter case, and its real spelling is returned.
    EXPECT_EQ(path, Path("film.qm007"));
    // Only the container number counts for a movie. The name and the entry index 12 play no part
    // in the result.
    ASSERT_TRUE(m_registry.GetMovieFilePath("intro.avi#m#003#00012#", path));
    EXPECT_EQ(path, Path("FILM.qm003"));  // no such file: the path as made
    std::string unchanged = "unchanged";
    // A movie path needs a number of 0 or more, the movie kind and the virtual form. Each of the
    // three calls lacks one of these and leaves the output as it was.
    EXPECT_FALSE(m_registry.GetMovieFilePath("intro#m#-01#00000#", unchanged));
    EXPECT_FALSE(m_registry.GetMovieFilePath("intro#s#007#00000#", unchanged));
    EXPECT_FALSE(m_registry.GetMovieFilePath(Path("film.qm007"), unchanged));
    EXPECT_EQ(unchanged, "unchanged");

    TContainerRegistry other;
    ASSERT_TRUE(other.InitMainContainer(Path("game.qvg"), kGameKeyString));
    TContainerSetup setup;
    setup.movieCount = 1;
    setup.movieBasePath = "movies\\film.qm";
    other.SetupContainers(setup, kGameKeyString);
    ASSERT_TRUE(other.GetMovieFilePath("intro#m#007#00000#", path));
    // Backslashes in the base path become slashes even when no such file exists to be matched.
    EXPECT_EQ(path, "movies/film.qm007");
}

// Movie files are never changed on disk: their enciphered header is deciphered as the bytes
// are read, whatever the pieces the reader asks for.
TEST_F(ContainerRegistryTest, MovieHeadersAreDecipheredWhileReading) {
    std::string path;
    ASSERT_TRUE(m_registry.GetMovieFilePath("intro#m#007#00000#", path));
    std::string onDisk = ReadBytes(path);
    std::string plain = ReadBytes(Path("film.qm007.plain"));
    TCipher cipher(kMovieKeyString);
    // Sizes that stress the position handling: 7 doesn't divide the 16-byte key round, the second
    // piece of 250 crosses byte 300, 301 passes it by one byte, and 4096 takes the whole header at
    // once.
    for (size_t piece : {7u, 250u, 301u, 4096u}) {
        TFile file;
        ASSERT_TRUE(file.OpenRead(path));
        std::string read;
        std::string bytes(piece, '\0');
        while (true) {
            // The position has to be taken before reading, because Read moves it and the cipher
            // needs the place of the first byte of the piece.
            int64_t position = file.Tell();
            size_t got = file.Read(bytes.data(), piece);
            if (!got) break;
            // Only the bytes actually read are deciphered and appended. The last piece is usually
            // shorter, and the rest of the buffer still holds old bytes.
            cipher.ApplyToHeader(reinterpret_cast<uint8_t*>(bytes.data()), got,
                                 uint64_t(position));
            read.append(bytes, 0, got);
        }
        EXPECT_TRUE(read == plain) << piece;
    }
    EXPECT_TRUE(ReadBytes(path) == onDisk);
}

TEST(ContainerRegistryPlainGameTest, APlainXmlGameHasNoExtraContainers) {
    TContainerRegistry registry;
    TCapturedLog log;
    EXPECT_FALSE(registry.InitMainContainer(Path("src/game.xml"), kGameKeyString));
    EXPECT_FALSE(registry.IsComposedGameFile());
    // The call does nothing for a plain game, even with a full setup. The single log line expected
    // below comes from opening the main file.
    registry.SetupContainers(FixtureSetup(), kGameKeyString);
    EXPECT_EQ(registry.GetContainer(eContainerScene, 0), nullptr);
    // The other container is still there but empty, so its pointer can be used in a plain game
    // too.
    EXPECT_EQ(registry.GetContainer(eContainerOther, -1)->GetEntryCount(), 0);
    EXPECT_EQ(registry.GetMovieBasePath(), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Error: The file " + Path("src/game.xml") +
                                                    " is not a composed file."});
}

TEST(ContainerRegistryPlainGameTest, MoreContainersThanAVirtualPathCanNameAreNotMade) {
    TContainerRegistry registry;
    ASSERT_TRUE(registry.InitMainContainer(Path("game.qvg"), kGameKeyString));
    TCapturedLog log(eLogWarning);
    TContainerSetup setup;
    // Virtual paths give the container number three digits, so only 0 to 999 can be named. The
    // count is cut to 1000 before containers are made, which also keeps a huge count in a game
    // file from using up memory.
    setup.interfaceCount = 2000000000;
    setup.interfacePath = "/nonexistent/i.qi";
    registry.SetupContainers(setup, kGameKeyString);
    // No file exists at this path, yet the container object is kept after its failed open. A
    // non-null pointer therefore doesn't mean the container was loaded.
    EXPECT_NE(registry.GetContainer(eContainerInterface, 999), nullptr);
    EXPECT_EQ(registry.GetContainer(eContainerInterface, 1000), nullptr);
    // Only the first line is compared, as the failed opens may log more after it.
    EXPECT_EQ(log.Lines()[0],
              "Warning: The game names 2000000000 containers of kind 'i'; only the first 1000 "
              "can be used.");
}

TEST(ContainerRegistryPlainGameTest, TheProcessHasOneRegistry) {
    EXPECT_EQ(&Containers(), &Containers());
    EXPECT_TRUE(HasComposedFileMagic(Path("empty.qvg")));
    // The magic must stand at the very start of the file, so one with other bytes in front doesn't
    // count. A missing file gives false too.
    EXPECT_FALSE(HasComposedFileMagic(Path("broken/prefixed.exe")));
    EXPECT_FALSE(HasComposedFileMagic(Path("broken/missing.qvg")));
}

}  // namespace
