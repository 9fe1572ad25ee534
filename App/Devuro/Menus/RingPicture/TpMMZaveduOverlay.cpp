/*
 * Keeps one picture per visible state in an array indexed by the state's own value, filled at
 * construction from resource names or from given pictures. Both constructors end in
 * raiseAlphaFloor(), which paints on the stored pictures once, so that a later request only looks
 * up a slot. The argument order must therefore match the state order.
 */
#include "TpMMZaveduOverlay.h"

#include "ImageBlender.h"
#include "qoResourceManager.h"

TpMMZaveduOverlay::TpMMZaveduOverlay(int x, int y, const qoString::IString& normal, const qoString::IString& disabled,
                                     const qoString::IString& rolledOver, const qoString::IString& pressed)
    : TpZaveduOverlay(x, y)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qoString::IString* names[4] = {&normal, &disabled, &rolledOver, &pressed};
    for (int k = 0; k < 4; ++k) {
        // The name is stored whether or not its picture loads, so that index k means the same
        // state in both tables.
        m_imageNames.push_back(*names[k]);
        if (resources && !names[k]->isEmpty())
            m_stateImages[k] = resources->loadImage(*names[k], false);
    }
    raiseAlphaFloor();
}

TpMMZaveduOverlay::TpMMZaveduOverlay(int x, int y, ilVQMemoryImg* normal, ilVQMemoryImg* disabled,
                                     ilVQMemoryImg* rolledOver, ilVQMemoryImg* pressed)
    : TpZaveduOverlay(x, y), m_stateImages{qo::Reference<ilVQMemoryImg>(normal), qo::Reference<ilVQMemoryImg>(disabled),
                                            qo::Reference<ilVQMemoryImg>(rolledOver),
                                            qo::Reference<ilVQMemoryImg>(pressed)}
{
    raiseAlphaFloor();
}

// Each channel of the pictures the pen can press gets one unit over, so
// that none is wholly transparent.
void TpMMZaveduOverlay::raiseAlphaFloor()
{
    // kDisabled is left out. The fill paints into the stored picture itself, so a picture given by
    // pointer changes for its other holders too.
    for (int k : {int(kNormal), int(kRolledOver), int(kPressed)}) {
        ilVQMemoryImg* picture = m_stateImages[k].get();
        if (!picture)
            continue;
        const ilSize size = picture->getSize();
        qo::Reference<ImageBlender> blender(new ImageBlender(picture));
        blender->SetBlendFunc(ImageBlender::kOver);
        unsigned int floor = 0x01010101u;
        blender->fillTile(0, 0, size.x, size.y, &floor);
    }
}

qo::Reference<ilVQMemoryImg> TpMMZaveduOverlay::GetImage()
{
    // kHidden is 4, one past the last slot, and must be refused before indexing.
    if (m_state < kNormal || m_state > kPressed)
        return qo::Reference<ilVQMemoryImg>();
    return m_stateImages[m_state];
}

qoString::IString TpMMZaveduOverlay::GetImageFilenameForState(OOState state) const
{
    // An overlay built from pictures has no names, so every state ends here.
    if (state < 0 || state >= m_imageNames.size())
        return qoString::IString();
    return m_imageNames[state];
}
