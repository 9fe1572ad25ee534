#pragma once

#include <cstdint>

#include "ilImage.h"

// An image that can take its pixels copy-on-write from a seed image.  It has no
// class record of its own and answers with ilImage's.
class ilZUZImage : public ilImage {
public:
    static constexpr uint32_t kAlive = 0xa551354bu;
    static constexpr uint32_t kDead = 0xdead051du;

    // The serial number of the newest instance; the first image gets 1.
    static int32_t ZuzImgCounter_;

    ilZUZImage();
    ~ilZUZImage() override;

    // Keeps image as the seed (taking a count on it); ignored for null, for the
    // current seed and for an image that is not seed-capable.
    virtual void SetSeedImage(ilImage* image);
    // Writes this image's changes into its seed.
    virtual ilStatus MergeChangesIntoSeed() = 0;
    // When the seed itself has a seed S: merges the seed's changes into S and makes
    // S this image's seed.  False when there is nothing to collapse or the merge
    // fails (the seed is then kept).
    virtual bool CollapseSeed();
    virtual ilImage* GetSeedImage();
    // (0, 0, 0, size), read without a reset.
    virtual ilTile getBounds();

    // Code that follows a seed pointer checks this first.
    bool isAlive() const { return m_signature == kAlive; }
    int32_t getSerialNumber() const { return m_serial; }

protected:
    uint32_t m_signature = kAlive;
    int32_t m_serial;
    ilImage* m_seed = nullptr; // holds one count
};
