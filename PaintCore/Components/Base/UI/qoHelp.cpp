/*
 * Holds the shared help pointer and opens the index as an ordinary topic.
 */
#include "qoHelp.h"

qoHelp* qoHelp::_theOne = nullptr;

qoHelp::~qoHelp() = default;

void qoHelp::showHelpIndex()
{
    showHelpTopic(qoString::IString(L"index"));
}
