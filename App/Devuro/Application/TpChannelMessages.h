#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

// What a peer sends over the same-user channel: lines of at most kMaxLine
// bytes, each "operation" or "operation argument".
class TpChannelLineReader
{
public:
    // An operation name and the longest path, every byte of it encoded.
    static constexpr size_t kMaxLine = 64 + 3 * PATH_MAX;

    // Takes the bytes; each complete line (without its "\n") goes to lines.
    // False once a line ran past kMaxLine: nothing more is taken.
    bool take(const char* data, size_t size, std::vector<std::string>& lines);
    bool spoiled() const { return m_spoiled; }

private:
    std::string m_partial;
    bool m_spoiled = false;
};

struct TpChannelMessage
{
    std::string operation;
    std::string argument;

    // A name of letters and digits, then optionally one blank and an
    // argument without control characters; false for anything else.
    static bool parse(const std::string& line, TpChannelMessage& message);

    // Any bytes as an argument: control bytes, DEL and "%" as "%XX".
    static std::string encodeArgument(const std::string& bytes);
    // The bytes back; false for a "%" not followed by two hexadecimal digits,
    // and for a zero byte, which would cut the path or name short.
    static bool decodeArgument(const std::string& argument, std::string& bytes);
};

// The conversation of a peer that wants to know what became of its lines
// (a second start handing its files over): its first line is the greeting,
// and the channel answers it and every line after it with one line, once it
// has handled that line.
namespace TpChannelAnswer {

enum Answer {
    kTaken,   // the greeting, or an operation of the channel took the line
    kBusy,    // dropped by the rate limit: the same line may come again later
    kRefused, // no operation of the channel, or a malformed line
};

constexpr const char* kGreeting = "hello";
// The line that carries the answer, without its "\n".
const char* text(Answer answer);
// False for a line that is no answer.
bool parse(const std::string& line, Answer& answer);

} // namespace TpChannelAnswer
