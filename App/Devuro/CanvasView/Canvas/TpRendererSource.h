#pragma once

#include "LayerStackTransform.h"
#include "PaintColor.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

class ilPageTileManager;
class TpDevuroDocument;

// Where a renderer's canvas comes from: a document (the normal case) or a bare
// engine layer stack.  Update images are handed out with a reference the
// caller drops.
class TpRendererSource
{
public:
    virtual ~TpRendererSource();

    // Null for none.
    virtual qo::Reference<ilVQMemoryImg> GetUpdateImage(bool vfb) = 0;
    virtual const LayerStackTransform& GetLayerStackTransform() = 0;
    virtual void GetLayerStackOffset(int& x, int& y) = 0;
    virtual ilTile GetUpdateVFBRegion() = 0;
    // Null for none.
    virtual const ilPageTileManager* GetUpdateRegions() = 0;
    virtual void LayerStackToVFBCoords(float& x, float& y) = 0;
    virtual void BeginScreenUpdate() = 0;
    virtual void EndScreenUpdate() = 0;
    virtual int GetLayerStackHandle() = 0;
    virtual bool IsBackgroundColorOn() = 0;
    virtual PaintColor GetBackgroundColor() = 0;
    virtual bool isDocumentSource() const = 0;
};

// A document's canvas; without a document an empty canvas under the identity
// transform, stack -1.
class TpRendererSourceDoc : public TpRendererSource
{
public:
    explicit TpRendererSourceDoc(TpDevuroDocument* document) : m_document(document) {}

    qo::Reference<ilVQMemoryImg> GetUpdateImage(bool vfb) override;
    const LayerStackTransform& GetLayerStackTransform() override;
    void GetLayerStackOffset(int& x, int& y) override;
    ilTile GetUpdateVFBRegion() override;
    const ilPageTileManager* GetUpdateRegions() override;
    void LayerStackToVFBCoords(float& x, float& y) override;
    void BeginScreenUpdate() override;
    void EndScreenUpdate() override;
    int GetLayerStackHandle() override;
    bool IsBackgroundColorOn() override;
    PaintColor GetBackgroundColor() override;
    bool isDocumentSource() const override { return true; }

private:
    TpDevuroDocument* m_document;
};

// An engine layer stack by its index.
class TpRendererSourceLayerStack : public TpRendererSource
{
public:
    explicit TpRendererSourceLayerStack(int stack) : m_stack(stack) {}

    qo::Reference<ilVQMemoryImg> GetUpdateImage(bool vfb) override;
    const LayerStackTransform& GetLayerStackTransform() override;
    void GetLayerStackOffset(int& x, int& y) override;
    ilTile GetUpdateVFBRegion() override;
    const ilPageTileManager* GetUpdateRegions() override;
    void LayerStackToVFBCoords(float& x, float& y) override;
    void BeginScreenUpdate() override;
    void EndScreenUpdate() override;
    int GetLayerStackHandle() override { return m_stack; }
    bool IsBackgroundColorOn() override;
    PaintColor GetBackgroundColor() override;
    bool isDocumentSource() const override { return false; }

private:
    int m_stack;
};
