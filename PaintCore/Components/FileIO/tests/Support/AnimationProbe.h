#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ImageMagick.h"
#include "RunProgram.h"

// The outside programs that read exported animations back: gifsicle for
// animated GIFs, ffprobe and ffmpeg for movies.
namespace animationProbe {

// The word after each occurrence of key in text.
inline std::vector<std::string> wordsAfter(const std::string& text, const std::string& key)
{
    std::vector<std::string> found;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        std::istringstream rest(text.substr(at + key.size()));
        std::string word;
        rest >> word;
        found.push_back(word);
    }
    return found;
}

// The image count of gifsicle's first line, "* file N images".
inline std::string imageCount(const std::string& info)
{
    std::istringstream first(info.substr(0, info.find('\n')));
    std::string star, file, count;
    first >> star >> file >> count;
    return count;
}

inline std::string gifInfo(const std::string& file)
{
    std::string out;
    runProgram({"gifsicle", "--info", file}, &out);
    return out;
}

// ffprobe's answers as key=value pairs.
inline std::map<std::string, std::string> probe(const std::string& file)
{
    std::string out;
    runProgram({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                "stream=codec_name,width,height,nb_read_frames,avg_frame_rate:format=format_name,duration:"
                "format_tags=major_brand",
                "-of", "default=noprint_wrappers=1", file},
               &out);
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// Frame n of a movie, decoded to RGBA at the movie's size, top row first.
inline magick::Pixels movieFrame(const std::string& file, int n)
{
    std::string out;
    runProgram({"ffmpeg", "-v", "error", "-i", file, "-vf", "select=eq(n\\," + std::to_string(n) + ")",
                "-frames", "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"},
               &out);
    return magick::Pixels(out.begin(), out.end());
}

} // namespace animationProbe
