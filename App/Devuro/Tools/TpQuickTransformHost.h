#pragma once

// The quick transform tool as the tools below it reach it: the tool manager
// hands it the transform command, and the layer transform tool gives the
// select phase back when its transform ends.
class ITpQuickTransformHost
{
public:
    virtual ~ITpQuickTransformHost() = default;
    // The transform command: the whole current layer is transformed.
    virtual void switchToTransform() = 0;
    // The transform it drove was committed or left: selecting again.
    virtual void returnToSelectPhase() = 0;
};
