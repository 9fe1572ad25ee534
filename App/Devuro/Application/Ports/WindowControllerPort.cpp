#include "WindowControllerPort.h"

TpDevuroWindowController::~TpDevuroWindowController() = default;

std::unique_ptr<TpDevuroWindowController> WindowControllerPort::create() { return nullptr; }
