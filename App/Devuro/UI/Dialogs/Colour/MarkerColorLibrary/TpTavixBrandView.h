#pragma once

#include "TpBrushTablet.h"

// The banner at the top of the marker-colour library: one picture and a
// grey line under it.
class TpTavixBrandView : public TpBrushTablet
{
public:
    TpTavixBrandView(int index, int x, int y, int width, int height, const qoString::IString& imageName);

    void render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target) override;
    // The picture is loaded again at the next drawing (at a new scale).
    void init() override { m_image = nullptr; }

private:
    qoString::IString m_imageName;
    qo::Reference<ilVQMemoryImg> m_image;
};
