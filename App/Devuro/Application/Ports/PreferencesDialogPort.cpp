/*
 * The default dialog call returns at once and shows nothing.
 */
#include "PreferencesDialogPort.h"

void PreferencesDialogPort::showDialog() {}
