#pragma once

// Every recordable action type of the program, by the name a recording
// gives it.  Registered in one place, here, rather than by each class: a
// class that registers itself is dropped by the linker when nothing refers
// to its file, and a recording holding it cannot be loaded.
namespace TpActionTypes {

// Registers each type with the action factory; again is harmless.  The
// program calls it with the actions subsystem's registration, and so does
// any test that loads recordings of these types.
void registerAll();

} // namespace TpActionTypes
