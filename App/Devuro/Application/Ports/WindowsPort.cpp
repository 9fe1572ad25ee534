#include "WindowsPort.h"

WindowsPort::SendMailOptions::~SendMailOptions() = default;

std::unique_ptr<WindowsPort::SendMailOptions> WindowsPort::createSendMailOptionsController() { return nullptr; }
