#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "mmedialib/video/movie_library.h"
#include "mmedialib/video/movie_player.h"
#include "support/log_capture.h"
#include "support/process_libraries.h"

// This program is not linked with FFmpeg, as the player is not: FFmpeg is in the process only
// once the video player has loaded it.

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

bool AnyOfFFmpegInProcess() {
    const TMovieLibraryFiles files = CompiledMovieLibraryFiles();
    for (const std::string* file :
         {&files.util, &files.resample, &files.scale, &files.codec, &files.format}) {
        if (LibraryInProcess(file->c_str())) return true;
    }
    return false;
}

TMovieLibraryFiles WithMissingCodecLibrary() {
    TMovieLibraryFiles files = CompiledMovieLibraryFiles();
    files.codec = "libavcodec.so.0-missing";
    return files;
}

// One story, in this order, as the process's FFmpeg once loaded stays: the game starts without
// it, a movie while it cannot be loaded is refused with the reason and leaves the game to go
// on, and the next movie loads it.
TEST(MovieLibraryTest, FFmpegIsLoadedWithTheFirstMovieAndAMovieWithoutItIsRefused) {
    ASSERT_FALSE(AnyOfFFmpegInProcess()) << "the program was linked with FFmpeg";
    TLogCapture log;

    SetMovieLibraryFiles(WithMissingCodecLibrary());
    EXPECT_FALSE(PlayMovie("intro.mkv", nullptr, false));
    EXPECT_THAT(log.Lines(),
                ElementsAre(AllOf(StartsWith("Error: Could not play video file 'intro.mkv': "),
                                  HasSubstr("'libavcodec.so.0-missing'"),
                                  HasSubstr("cannot open shared object file"))));
    EXPECT_FALSE(LibraryInProcess("libavformat.so"));

    log.Clear();
    SetMovieLibraryFiles(CompiledMovieLibraryFiles());
    EXPECT_FALSE(PlayMovie("no such movie.mkv", nullptr, false));
    EXPECT_THAT(log.Lines(), ElementsAre("Warning: Could not open video file 'no such movie.mkv'"));
    EXPECT_TRUE(LibraryInProcess(CompiledMovieLibraryFiles().format.c_str()));
}

// A library of another kind where one of FFmpeg's is expected lacks its functions.
TEST(MovieLibraryTest, ALibraryWithoutAFunctionIsNamedWithTheFunction) {
    TMovieLibraryFiles files = CompiledMovieLibraryFiles();
    files.util = "libc.so.6";
    TMovieLibrary library;
    std::string error;
    EXPECT_FALSE(library.Load(files, error));
    EXPECT_THAT(error, AllOf(HasSubstr("'libc.so.6' has no function 'av_malloc'"),
                             HasSubstr("undefined symbol")));
    EXPECT_EQ(library.Functions().av_malloc, nullptr);
}

}  // namespace
