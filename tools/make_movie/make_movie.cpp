// Makes a short movie for a game: coloured frames or pictures in turn with a tone under them,
// in the format the player reads. A picture is a binary PPM file of the movie's size, named
// in the list in place of a colour. With --encipher-header the movie's first bytes are enciphered
// with the movie key, as the game's external movie files are stored. --format and --codec
// name libavformat's container and libavcodec's encoder (Matroska and MPEG-4 part 2 when not
// given); --silent leaves the tone out, for containers that take no PCM sound.
// --audio-codec names the tone's encoder (16-bit PCM when not given) and --channels its
// channels (1 when not given); --start puts the movie's time that far on, so that transport
// streams written one after the other join into one.
//
//   qv_make_movie <output> <seconds> <width>x<height> <RRGGBB|picture.ppm>[,...]
//                 [--encipher-header] [--format NAME] [--codec NAME] [--silent]
//                 [--audio-codec NAME] [--channels N] [--start SECONDS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/files/cipher.h"
#include "model/files/key_strings.h"
#include "movie_writer.h"

namespace {

// Few pictures a second: the movies are still colours and pictures, and they must play on a
// busy machine.
constexpr int kFramesPerSecond = 10;

// A binary PPM ("P6", 255 levels) of the size: its pixels; null when it is none.
std::shared_ptr<const std::vector<uint8_t>> ReadPicture(const std::string& path, int width,
                                                        int height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int fileWidth = 0, fileHeight = 0, levels = 0;
    in >> magic >> fileWidth >> fileHeight >> levels;
    if (!in || magic != "P6" || fileWidth != width || fileHeight != height || levels != 255) {
        return nullptr;
    }
    in.get();  // the one blank before the pixels
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(width) * size_t(height) * 3);
    in.read(reinterpret_cast<char*>(pixels->data()), std::streamsize(pixels->size()));
    return in ? pixels : nullptr;
}

// The list's colours and pictures as frames of the size; false on an item that is neither.
bool ParseFrames(const std::string& text, int width, int height,
                 std::vector<MovieWriter::TFrame>& frames) {
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        MovieWriter::TFrame frame;
        frame.width = width;
        frame.height = height;
        if (item.ends_with(".ppm")) {
            frame.picture = ReadPicture(item, width, height);
            if (!frame.picture) return false;
        } else {
            char* end = nullptr;
            frame.colour = uint32_t(std::strtoul(item.c_str(), &end, 16));
            if (item.size() != 6 || *end != '\0') return false;
        }
        frames.push_back(frame);
    }
    return !frames.empty();
}

bool EncipherHeader(const std::string& path) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) return false;
    }
    TCipher(kMovieKeyString).ApplyToHeader(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), 0);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

int Usage() {
    std::fprintf(stderr, "usage: qv_make_movie <output> <seconds> <width>x<height> "
                         "<RRGGBB|picture.ppm>[,...] [--encipher-header] [--format NAME] "
                         "[--codec NAME] [--silent] [--audio-codec NAME] [--channels N] "
                         "[--start SECONDS]\n");
    return 2;
}

struct TOptions {
    bool encipherHeader = false;
    bool silent = false;
};

// The options after the four arguments; false on one it does not know.
bool ParseOptions(int argc, char** argv, MovieWriter::TMovie& movie, TOptions& options) {
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--encipher-header") {
            options.encipherHeader = true;
        } else if (option == "--silent") {
            options.silent = true;
        } else if (option == "--format" && i + 1 < argc) {
            movie.format = argv[++i];
        } else if (option == "--codec" && i + 1 < argc) {
            movie.videoCodec = argv[++i];
        } else if (option == "--audio-codec" && i + 1 < argc) {
            movie.audioCodec = argv[++i];
        } else if (option == "--channels" && i + 1 < argc) {
            movie.channels = std::atoi(argv[++i]);
            if (movie.channels < 1) return false;
        } else if (option == "--start" && i + 1 < argc) {
            movie.startSeconds = std::atof(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return Usage();
    const std::string output = argv[1];
    const double seconds = std::atof(argv[2]);
    int width = 0, height = 0;
    std::vector<MovieWriter::TFrame> shown;
    if (seconds <= 0 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 ||
        height <= 0 || !ParseFrames(argv[4], width, height, shown)) {
        return Usage();
    }
    MovieWriter::TMovie movie;
    TOptions options;
    if (!ParseOptions(argc, argv, movie, options)) return Usage();
    movie.framesPerSecond = kFramesPerSecond;
    movie.frames = MovieWriter::FramesInTurn(shown, int(seconds * kFramesPerSecond));
    movie.audioSeconds = options.silent ? 0 : seconds;
    const std::string made = output + ".part";
    std::string error;
    if (!MovieWriter::Write(made, movie, error) || (options.encipherHeader && !EncipherHeader(made))) {
        std::fprintf(stderr, "qv_make_movie: %s: %s\n", output.c_str(),
                     error.empty() ? "cannot encipher the header" : error.c_str());
        return 1;
    }
    std::error_code renamed;
    std::filesystem::rename(made, output, renamed);
    return renamed ? 1 : 0;
}
