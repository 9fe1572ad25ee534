/*
 * Sets up the paint manager, a layer stack and then a document that is tied to that stack by its
 * handle; the destructor takes them down in the opposite order.
 */
#include "DocumentOnStack.h"

#include "LayerStack.h"
#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

DocumentOnStack::DocumentOnStack(int width, int height)
{
    PaintCore.InitPaintManager();
    // 67108864 is 8192 x 8192, so a canvas 30000 long can be at most 2236 across.
    PaintCore.SetCanvasLimits(30000, 67108864);
    m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(width, height));
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    PaintCore.AddLayer(image.get(), nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                       nullptr, true);
    m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
    m_document->SetLayerStackHandle(m_stack);
}

DocumentOnStack::~DocumentOnStack()
{
    // Comes before the reset, because deleting the document's stack needs the paint manager that
    // still holds it.
    TpDocumentManager::theOne()->releaseDevuroDocument(m_document);
    PaintCore.ResetForTests();
}

LayerStack& DocumentOnStack::layers() const
{
    return *PaintCore.GetLayerStack(m_stack);
}
