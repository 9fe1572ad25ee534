#pragma once

// The kind of a vector shape inside a shape layer.  The layer model tells only
// the warp shape apart.
enum ShapeType : int {
    kShapeWarp = 3,
};
