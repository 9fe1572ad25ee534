#pragma once

namespace qoUI {

// Misuse of the toolkit is thrown as one of these, by value; catch by reference.
class Error
{
};

// A toolkit object used against its contract (a second installed factory).
class ImplError : public Error
{
};

// A message without a sender.
class NullError : public ImplError
{
};

// A relayed message whose chain already holds its sender.
class CycleError : public ImplError
{
};

// Completes the family; nothing throws it today.
class DuplicateError : public ImplError
{
};

} // namespace qoUI
