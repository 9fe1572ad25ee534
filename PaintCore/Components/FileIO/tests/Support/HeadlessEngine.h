#pragma once

#include "FakeHost.h"

class LayerStack;
class ilImage;

// The real layer model behind PaintCore, hosted by the fake host of the layer
// model's tests, with one small canvas to open files into and save them from.
// The canvas is the current stack; PaintCore is put back as at start-up when
// the engine goes.  One per test at a time.
class HeadlessEngine
{
public:
    explicit HeadlessEngine(int width = 64, int height = 48);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    FakeHost& host() { return m_host; }
    // The canvas's slot index and its stack.
    int stack() const { return m_slot; }
    LayerStack* layerStack() const;

    // A new layer above the current one of a stack (-1: the canvas), inside
    // group when one is given, named, made current; its pixels copied from
    // image when one is given.  Returns its handle.
    void* addLayer(const char* name, ilImage* image = nullptr, void* group = nullptr, int stack = -1);
    void* addGroup(const char* name, void* group = nullptr, int stack = -1);

private:
    FakeHost m_host;
    int m_slot = -1;
};
