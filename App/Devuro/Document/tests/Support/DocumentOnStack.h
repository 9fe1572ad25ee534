#pragma once

#include "FakeHost.h"

class LayerStack;
class TpDevuroDocument;

// A current devuro document on a real engine canvas of the fake host, with
// the program's canvas limits (30000 a side, 67,108,864 pixels) and one
// empty layer.  Going, it releases the document, which deletes its stack,
// and puts the paint manager back as at start-up.
class DocumentOnStack
{
public:
    explicit DocumentOnStack(int width = 100, int height = 80);
    ~DocumentOnStack();
    DocumentOnStack(const DocumentOnStack&) = delete;
    DocumentOnStack& operator=(const DocumentOnStack&) = delete;

    TpDevuroDocument& document() const { return *m_document; }
    int stack() const { return m_stack; }
    LayerStack& layers() const;

    FakeHost host;

private:
    int m_stack = -1;
    TpDevuroDocument* m_document = nullptr;
};
