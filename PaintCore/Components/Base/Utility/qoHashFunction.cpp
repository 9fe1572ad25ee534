#include "qoHashFunction.h"

namespace qo {

namespace {

enum Step { kSet, kXor, kSub, kAdd };

// For each of the 16 positions of a run: which table mixes the word and how
// it joins the running term.  Each group of four ends by folding into the hash.
const int kBox[16] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};
const Step kStep[16] = {kSet, kXor, kSub, kAdd, kSet, kSub, kAdd, kXor,
                        kSet, kAdd, kXor, kSub, kSet, kXor, kSub, kAdd};

template <class Word>
unsigned int hashWords(const Word* words, int n)
{
    unsigned int h = 0;
    int i = 0;
    while (i < n) {
        int remaining = n - i;
        // Full runs take positions 0..15; a short final run ends at position 15.
        int position = remaining >= 16 ? 0 : 16 - remaining;
        unsigned int t = 0;
        for (; position < 16; ++position, ++i) {
            unsigned int x = static_cast<unsigned int>(words[i]) ^ gHashBoxes[kBox[position]][i & 255];
            switch (kStep[position]) {
            case kSet: t = x; break;
            case kXor: t ^= x; break;
            case kSub: t -= x; break;
            case kAdd: t += x; break;
            }
            if ((position & 3) == 3)
                h ^= t;
        }
    }
    return h;
}

} // namespace

unsigned int hashfunction(const unsigned int* words, int n)
{
    return hashWords(words, n);
}

unsigned int hashfunction(const wchar_t* chars, int n)
{
    return hashWords(chars, n);
}

} // namespace qo
