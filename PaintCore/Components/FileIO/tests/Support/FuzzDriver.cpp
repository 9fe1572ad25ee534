/*
 * Feeds seeds, then stacked mutations of them, to a reader while a second thread times each call.
 * runFuzz draws every choice from one xorshift state, which mutateOnce and its helpers advance by
 * reference, so the order of draws is part of what makes a run repeat. The Watchdog shares only
 * the current input's address and start time with the running thread, under its mutex.
 */
#include "FuzzDriver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A small generator of its own, so that runs repeat on every library.
unsigned nextRandom(unsigned& state)
{
    // Zero would map to zero for ever, so the state must start nonzero; runFuzz sees to that.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// An index from 0 to n - 1; for n of 0 it answers 0 and leaves the state alone.
size_t pick(unsigned& state, size_t n) { return n ? nextRandom(state) % n : 0; }

void putWord(FuzzBytes& bytes, size_t at, unsigned value, int width, bool bigEndian)
{
    // Bytes past the end are dropped, so a word near the end is written in part. 0x8000 at width 2
    // becomes 80 00 big-endian and 00 80 little-endian; at width 2 a larger value loses its upper
    // half.
    for (int i = 0; i < width && at + size_t(i) < bytes.size(); ++i) {
        const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
        bytes[at + size_t(i)] = static_cast<unsigned char>(value >> shift);
    }
}

// Watches the call in progress and ends the program when one overruns.
class Watchdog
{
public:
    Watchdog(double seconds, std::string file) : m_limit(seconds), m_file(std::move(file))
    {
        // Started in the body, once every member that watch() reads has been initialised.
        m_thread = std::thread([this] { watch(); });
    }
    ~Watchdog()
    {
        {
            // The flag is set under the mutex and the thread joined before the members go, since
            // watch() uses them until it returns.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // The input must stay alive and unchanged until end(), because the watchdog may read it from
    // its own thread.
    void begin(const FuzzBytes* input)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input = input;
        m_started = Clock::now();
    }
    void end()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input = nullptr;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            // Waiting releases the mutex, so begin() and end() can get in. Waking ten times a
            // second means an overrun is noticed up to about 0.1 s after the limit.
            m_wake.wait_for(lock, std::chrono::milliseconds(100));
            if (!m_input || std::chrono::duration<double>(Clock::now() - m_started).count() < m_limit)
                continue;
            // The input is not touched while its call runs, so it can be saved.
            if (FILE* out = std::fopen(m_file.c_str(), "wb")) {
                std::fwrite(m_input->data(), 1, m_input->size(), out);
                std::fclose(out);
            }
            std::fprintf(stderr, "fuzz: an input ran longer than %.1f s; it is in %s\n", m_limit, m_file.c_str());
            std::abort();
        }
    }

    double m_limit;
    std::string m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const FuzzBytes* m_input = nullptr;
    Clock::time_point m_started;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

double fuzzSeconds(double ciSeconds)
{
    const char* text = std::getenv("DEVURO_FUZZ_SECONDS");
    if (!text || !*text)
        return ciSeconds;
    // Text that is no number reads as 0 and so falls back to ciSeconds, as a negative value does.
    const double seconds = std::atof(text);
    return seconds > 0 ? seconds : ciSeconds;
}

FuzzBytes mutateOnce(const FuzzBytes& input, unsigned& state)
{
    FuzzBytes bytes = input;
    if (bytes.empty())
        return FuzzBytes(1 + pick(state, 16), static_cast<unsigned char>(nextRandom(state)));
    static const unsigned boundaries[] = {0u,          1u,          0x7fu,       0x80u,      0xffu,
                                          0x7fffu,     0x8000u,     0xffffu,     0x7fffffffu, 0x80000000u,
                                          0x80000001u, 0xfffffffeu, 0xffffffffu, 0x40000000u};
    // Valid as an index because empty input has already returned.
    const size_t at = pick(state, bytes.size());
    switch (pick(state, 8)) {
    case 0: // a few bits flipped
        for (size_t n = 1 + pick(state, 4); n; --n)
            bytes[pick(state, bytes.size())] ^= static_cast<unsigned char>(1u << pick(state, 8));
        break;
    case 1:
        bytes[at] = 0;
        break;
    case 2:
        bytes[at] = 0xff;
        break;
    case 3: // a boundary word
        putWord(bytes, at, boundaries[pick(state, sizeof boundaries / sizeof boundaries[0])],
                pick(state, 2) ? 4 : 2, pick(state, 2) != 0);
        break;
    case 4: // cut off
        // The new length is always shorter and may be 0; a further mutation then starts again from
        // 1 to 16 equal bytes.
        bytes.resize(pick(state, bytes.size()));
        break;
    case 5: { // a range repeated in place
        // At least one byte, at most 256, and never past the end: at 90 in 100 bytes, n is 1 to
        // 10.
        const size_t n = 1 + pick(state, std::min<size_t>(bytes.size() - at, 256));
        // Copied from input, not from bytes, because insert must not be given iterators into the
        // vector it is growing.
        bytes.insert(bytes.begin() + long(at), input.begin() + long(at), input.begin() + long(at + n));
        break;
    }
    case 6: { // a range removed
        const size_t n = 1 + pick(state, std::min<size_t>(bytes.size() - at, 256));
        bytes.erase(bytes.begin() + long(at), bytes.begin() + long(at + n));
        break;
    }
    default: // a random byte
        bytes[at] = static_cast<unsigned char>(nextRandom(state));
        break;
    }
    return bytes;
}

int runFuzz(const std::vector<FuzzBytes>& seeds, const std::function<void(const FuzzBytes&)>& entry,
            const FuzzOptions& options)
{
    Watchdog watchdog(options.watchdogSeconds, options.hangFile);
    int runs = 0;
    const auto run = [&](const FuzzBytes& input) {
        watchdog.begin(&input);
        entry(input);
        watchdog.end();
        ++runs;
    };
    for (const FuzzBytes& seed : seeds)
        run(seed);
    if (seeds.empty())
        return runs;
    unsigned state = options.seed ? options.seed : 1;
    // Taken after the seeds have run, so slow seeds do not eat into the mutation time. The clock
    // is read only between inputs, and the last one may overrun the budget.
    const Clock::time_point stop =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    while (Clock::now() < stop) {
        FuzzBytes input = seeds[pick(state, seeds.size())];
        for (size_t depth = 1 + pick(state, 4); depth; --depth)
            input = mutateOnce(input, state);
        run(input);
    }
    return runs;
}
