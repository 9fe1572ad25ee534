#!/usr/bin/python3
# The texts of the message boxes the program shows, as its accessibility
# tree gives them to a screen reader (run on the test's own session bus,
# with the program started after "bus").
#
#   message-texts.py bus     starts the session's accessibility bus, which
#                            the program joins when it starts, with the
#                            test's user folders
#   message-texts.py         each message box shown now: its lines (the
#                            title, then the text under it), one per line,
#                            and a line "--" after each box
import os
import sys

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'


def start_accessibility_bus():
    # The session bus starts it on demand; with the test's user folders it
    # keeps its files in them rather than in the user's.
    folders = {key: value for key, value in os.environ.items() if key == 'HOME' or key.startswith('XDG_')}
    dbus.SessionBus().get_object('org.freedesktop.DBus', '/org/freedesktop/DBus').UpdateActivationEnvironment(
        folders, dbus_interface='org.freedesktop.DBus')
    accessibility_bus()


def accessibility_bus():
    session = dbus.SessionBus()
    bus = session.get_object('org.a11y.Bus', '/org/a11y/bus')
    return dbus.bus.BusConnection(bus.GetAddress(dbus_interface='org.a11y.Bus'))


def children(bus, node):
    return [bus.get_object(name, path) for name, path in node.GetChildren(dbus_interface=ACCESSIBLE)]


def role(node):
    return str(node.GetRoleName(dbus_interface=ACCESSIBLE))


def name(node):
    return str(node.Get(ACCESSIBLE, 'Name', dbus_interface='org.freedesktop.DBus.Properties'))


def labels(bus, node):
    for child in children(bus, node):
        if role(child) == 'label':
            yield name(child)
        else:
            yield from labels(bus, child)


def main():
    if sys.argv[1:] == ['bus']:
        start_accessibility_bus()
        return 0
    bus = accessibility_bus()
    desktop = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
    for program in children(bus, desktop):
        for window in children(bus, program):
            if role(window) == 'alert message':
                for line in labels(bus, window):
                    print(line)
                print('--')
    return 0


if __name__ == '__main__':
    sys.exit(main())
