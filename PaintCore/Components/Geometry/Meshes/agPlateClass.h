#pragma once

// The plate class (AG_PLATE), over the geometry of agPlate.h.  Its changes of
// shape first bring the shift to 0 (the frame moved so that the plate stays),
// move the frame, and pass the same change to the plate's representation.  A
// change that turns space inside out (a mirror, a negative scale, a matrix of
// negative determinant) also swaps P10 with P01 and the two coordinates of
// every boundary point, so that the frame keeps its handedness and the slab its
// side; a negative scale scales the thickness by its size.  The reader refuses
// a boundary whose kinds are not 0, 1 or 2, whose number of doubles is not twice
// the points its kinds give, or a negative count.

struct ag_class_record;

void ag__register_PLATE_ID(ag_class_record** table);
