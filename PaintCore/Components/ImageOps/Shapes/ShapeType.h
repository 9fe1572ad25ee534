#pragma once

// The kind of a vector shape inside a shape layer, kept by its parameters.
// Only the warp shape is told apart: the layer model names its layer after
// it, and the shape hands it to the warp renderer.
enum ShapeType : int {
    kShapeWarp = 3,
};
