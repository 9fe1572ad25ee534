#include "ilZUZImage.h"

#include "qoReference.h"

int32_t ilZUZImage::ZuzImgCounter_ = 0;

ilZUZImage::ilZUZImage() : m_serial(++ZuzImgCounter_)
{
}

ilZUZImage::~ilZUZImage()
{
    m_signature = kDead;
    ilImage* seed = m_seed;
    m_seed = nullptr;
    if (seed)
        seed->unref();
}

void ilZUZImage::SetSeedImage(ilImage* image)
{
    if (!image || image == m_seed || !dynamic_cast<ilZUZImage*>(image))
        return;
    image->ref();
    ilImage* old = m_seed;
    m_seed = image;
    if (old)
        old->unref();
}

bool ilZUZImage::CollapseSeed()
{
    // Through GetSeedImage: a subclass may keep its seed elsewhere.
    ilZUZImage* seed = dynamic_cast<ilZUZImage*>(GetSeedImage());
    if (!seed || !seed->isAlive())
        return false;
    ilZUZImage* grandSeed = dynamic_cast<ilZUZImage*>(seed->GetSeedImage());
    if (!grandSeed || !grandSeed->isAlive())
        return false;

    // Re-pointing the seed may release the old one: hold both until done.
    qo::Reference<ilImage> holdSeed(seed);
    qo::Reference<ilImage> holdGrandSeed(grandSeed);
    // Dropping the seed after a failed merge would lose its changes.
    if (seed->MergeChangesIntoSeed() != ilOKAY)
        return false;
    SetSeedImage(grandSeed);
    return true;
}

ilImage* ilZUZImage::GetSeedImage()
{
    return m_seed;
}

ilTile ilZUZImage::getBounds()
{
    return ilTile(0, 0, 0, m_size.x, m_size.y, m_size.z);
}
