#ifndef QOUTILINTERVAL_H
#define QOUTILINTERVAL_H

namespace qoUtil {

// How long a wait may last; the default 0, 0 means no time limit.
struct Interval {
    int seconds = 0;
    int microseconds = 0;

    Interval() = default;
    Interval(int s, int us) : seconds(s), microseconds(us) {}
};

} // namespace qoUtil

#endif
