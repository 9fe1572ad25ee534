/*
 * Turns argv into a checked TpCommandLine and passes its settings to the test harness. Parsing
 * takes two passes: the first copies the arguments that are not Qt's into a separate list, the
 * second runs getopt_long over that list. Each number is checked against its range as it is read,
 * width and height pairs against the pixel limit once both are known, and a single outcome is
 * picked last. applyTo does not look at the outcome, so whoever calls it has to do so first.
 */
#include "TpCommandLine.h"

#include <climits>
#include <cstring>
#include <getopt.h>
#include <unistd.h>

#include "TpCanvasLimits.h"
#include "TpTestHarness.h"
#include "TpWholeNumber.h"
#include "qoPathText.h"

namespace {

constexpr const char* kPlatformFlag = "-NSDocumentRevisionsDebugMode";
constexpr long kMaxSpeed = 10;

// Qt's own options that take a value (the next argument, or after "=").
const char* const kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "display", "geometry", "style",
    "stylesheet", "session", "qwindowgeometry", "qwindowtitle", "qwindowicon", "title", "name",
    "fn", "font", "bg", "background", "fg", "foreground", "btn", "button", "visual", "ncols", "cmap",
    "im", "inputstyle", "qmljsdebugger",
};
const char* const kQtFlags[] = {"reverse", "sync", "nograb", "dograb", "widgetcount", "testability"};

// The option's name without its one or two dashes and any "=value"; empty
// for what is no single-word option.
std::string bareName(const char* argument, bool& hasValue)
{
    hasValue = false;
    // A lone "-" gives an empty name, so it is never taken for one of Qt's options.
    if (argument[0] != '-' || argument[1] == '\0')
        return std::string();
    // Skips one dash or two: "-style" and "--style=fusion" both give "style", the second with
    // hasValue set.
    const char* name = argument + 1 + (argument[1] == '-');
    const char* equals = std::strchr(name, '=');
    hasValue = equals != nullptr;
    return equals ? std::string(name, equals) : std::string(name);
}

// How many arguments from here belong to Qt: 0 for none of its options.
int qtArguments(int argc, char** argv, int i)
{
    bool hasValue = false;
    const std::string name = bareName(argv[i], hasValue);
    if (name.empty())
        return 0;
    // A flag written with a value, such as "--sync=1", is no match and goes on to the option
    // parser.
    for (const char* flag : kQtFlags)
        if (name == flag && !hasValue)
            return 1;
    // "-style fusion" counts 2 and "-style=fusion" 1. A last "-style" with nothing after it also
    // counts 1, so the caller's index never runs past argc.
    for (const char* option : kQtOptionsWithValue)
        if (name == option)
            return hasValue || i + 1 >= argc ? 1 : 2;
    return 0;
}

// The codes of the options without a short letter start at 256, above every character, so they
// cannot collide with 'h', 'v' or the '?' that getopt_long returns for an error.
enum OptionCode {
    kOptHelp = 'h',
    kOptVersion = 'v',
    kOptRecording = 256,
    kOptSaveImage,
    kOptCanvasX,
    kOptCanvasY,
    kOptAppWidth,
    kOptAppHeight,
    kOptSpeed,
    kOptLoop,
};

// getopt_long also accepts an unambiguous beginning of a name, "--sp=3" for speed, so a new entry
// can make such a short form ambiguous. The row of zeros ends the table.
const option kOptions[] = {
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {"testrecording", required_argument, nullptr, kOptRecording},
    {"testsaveimage", required_argument, nullptr, kOptSaveImage},
    {"canvasx", required_argument, nullptr, kOptCanvasX},
    {"canvasy", required_argument, nullptr, kOptCanvasY},
    {"appwidth", required_argument, nullptr, kOptAppWidth},
    {"appheight", required_argument, nullptr, kOptAppHeight},
    {"speed", required_argument, nullptr, kOptSpeed},
    {"loop", required_argument, nullptr, kOptLoop},
    {nullptr, 0, nullptr, 0},
};

// Joins without tidying: "../a.png" in /home/x becomes "/home/x/../a.png". If the working
// directory cannot be read, the path comes back as it was given.
std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder))
        return path;
    return std::string(folder) + "/" + path;
}

} // namespace

std::string TpCommandLine::programName(const char* argv0)
{
    if (!argv0 || !*argv0)
        return "Devuro";
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

std::string TpCommandLine::usage(const std::string& program)
{
    return "Usage: " + program +
           " [options] [filename]\n"
           "Options:\n"
           "  -h, --help              Print this message and exit.\n"
           "  -v, --version           Print the version information and exit.\n"
           "  --testrecording=FILE    Perform a test with the actions in FILE.\n"
           "  --testsaveimage=FILE    Save the results of the above test to FILE.\n"
           "  --canvasx=VALUE         Set canvas width to VALUE, partner with canvasy.\n"
           "  --canvasy=VALUE         Set canvas height to VALUE, partner with canvasx.\n"
           "  --appwidth=VALUE        Set app width to VALUE, partner with appheight.\n"
           "  --appheight=VALUE       Set app height to VALUE, partner with appwidth.\n"
           "  --speed=VALUE           Set playback speed to VALUE(1~10).\n"
           "  --loop=VALUE            Set playback loop to VALUE.\n"
           "\n";
}

std::string TpCommandLine::errorText(const std::string& program) const
{
    return program + ": " + m_message + "\nTry '" + program + " --help' for more information.\n";
}

TpCommandLine TpCommandLine::parse(int argc, char** argv)
{
    TpCommandLine line;
    const std::string program = programName(argc > 0 ? argv[0] : nullptr);

    // The parser's own list: the program's name, then what is not Qt's.
    std::vector<char*> own;
    // getopt_long may reorder the pointers but does not write to the text behind them, so the cast
    // holds. program has to outlive the scan.
    own.push_back(const_cast<char*>(program.c_str()));
    bool platformFlagSeen = false;
    for (int i = 1; i < argc; ++i) {
        // From "--" on everything is copied as it stands, so a file named "-style" after it is not
        // mistaken for Qt's option.
        if (std::strcmp(argv[i], "--") == 0) {
            for (; i < argc; ++i)
                own.push_back(argv[i]);
            break;
        }
        if (!platformFlagSeen && std::strcmp(argv[i], kPlatformFlag) == 0) {
            platformFlagSeen = true;
            // With "FLAG YES" at the end, one argument follows and the loop stops, leaving out
            // both. With "FLAG YES a.png" two follow, YES is skipped and a.png is looked at next.
            if (argc - i - 1 < 2)
                break;
            ++i;
            continue;
        }
        const int qt = qtArguments(argc, argv, i);
        if (qt > 0) {
            // One less than the count, because the loop's own step adds the last one.
            i += qt - 1;
            continue;
        }
        own.push_back(argv[i]);
    }
    // The list ends in a null pointer as argv does; count below leaves it out.
    own.push_back(nullptr);

    bool help = false, version = false, badOption = false;
    // Stores the value only if the whole text is a number in range, otherwise leaves it alone. The
    // first message is kept, so later bad values do not replace it.
    auto number = [&line](const char* what, const char* text, long low, long high, long& value) {
        long read = 0;
        if (tpParseWholeNumber(text, read) && read >= low && read <= high) {
            value = read;
            return true;
        }
        if (line.m_message.empty())
            line.m_message = std::string("invalid ") + what + " '" + text + "': a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high) + " is needed";
        return false;
    };
    const long maxSide = TpCanvasLimits::kMaxSide;

    optind = 0; // a fresh scan, also when called again
    opterr = 1;
    const int count = int(own.size()) - 1;
    int code = 0;
    while ((code = getopt_long(count, own.data(), "vh", kOptions, nullptr)) != -1) {
        switch (code) {
        case kOptHelp: help = true; break;
        case kOptVersion: version = true; break;
        case kOptRecording: line.m_recordingFile = absolutePath(optarg); break;
        case kOptSaveImage: line.m_saveImageFile = absolutePath(optarg); break;
        case kOptCanvasX: number("canvas width", optarg, 1, maxSide, line.m_canvasWidth); break;
        case kOptCanvasY: number("canvas height", optarg, 1, maxSide, line.m_canvasHeight); break;
        case kOptAppWidth: number("window width", optarg, 1, maxSide, line.m_windowWidth); break;
        case kOptAppHeight: number("window height", optarg, 1, maxSide, line.m_windowHeight); break;
        case kOptSpeed: line.m_speedGiven = number("speed", optarg, 1, kMaxSpeed, line.m_speed); break;
        // The harness counts its loops in an int.
        case kOptLoop: line.m_loopGiven = number("loop count", optarg, 0, INT_MAX, line.m_loopCount); break;
        default: badOption = true; break; // reported by the parser
        }
    }
    // The scan has moved what is not an option to the end of own, so the files start at optind.
    for (int i = optind; i < count; ++i)
        line.m_files.push_back(absolutePath(own[size_t(i)]));

    // A pair with one side missing still holds a 0 and is not tested here.
    auto tooLarge = [&line](const char* what, long width, long height) {
        if (line.m_message.empty() && width > 0 && height > 0 && width * height > TpCanvasLimits::kMaxPixels)
            line.m_message = std::string(what) + " of " + std::to_string(width) + " x " + std::to_string(height) +
                             " is more than " + std::to_string(TpCanvasLimits::kMaxPixels) + " pixels";
    };
    tooLarge("a canvas", line.m_canvasWidth, line.m_canvasHeight);
    tooLarge("a window", line.m_windowWidth, line.m_windowHeight);

    // The order is the precedence: "--help --speed=99" gives kHelp although a message was stored.
    if (help)
        line.m_outcome = kHelp;
    else if (version)
        line.m_outcome = kVersion;
    else if (badOption)
        line.m_outcome = kBadOption;
    else if (!line.m_message.empty())
        line.m_outcome = kBadValue;
    return line;
}

void TpCommandLine::applyTo(TpTestHarness& harness) const
{
    if (!m_recordingFile.empty())
        harness.setRecordingFile(qoOS::fromUTF8(m_recordingFile.c_str()));
    if (!m_saveImageFile.empty())
        harness.setSaveImageFile(qoOS::fromUTF8(m_saveImageFile.c_str()));
    if (m_canvasWidth != 0 && m_canvasHeight != 0)
        harness.setCanvasSize(int(m_canvasWidth), int(m_canvasHeight));
    if (m_windowWidth != 0 && m_windowHeight != 0)
        harness.setWindowSize(int(m_windowWidth), int(m_windowHeight));
    if (m_speedGiven)
        harness.setSpeed(float(m_speed));
    // A loop count of 0 is valid, so a separate flag tells whether it was given.
    if (m_loopGiven)
        harness.setLoopCount(int(m_loopCount));
}
