// Drops one file on a window as a file manager does, over the X drag and drop
// protocol: enter, a position at a point of the screen, and the drop once
// the window accepts, the file's URI handed over on its request.
// Usage: XdndDrop WINDOW X Y FILE.  Status 0 when the window took the drop,
// 3 when it refused it, 1 when it never answered or on a bad call.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Atoms
{
    explicit Atoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)), selection(XInternAtom(display, "XdndSelection", False)),
          enter(XInternAtom(display, "XdndEnter", False)), position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)), drop(XInternAtom(display, "XdndDrop", False)),
          leave(XInternAtom(display, "XdndLeave", False)), finished(XInternAtom(display, "XdndFinished", False)),
          copy(XInternAtom(display, "XdndActionCopy", False)), uriList(XInternAtom(display, "text/uri-list", False))
    {
    }
    Atom aware, selection, enter, position, status, drop, leave, finished, copy, uriList;
};

void send(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    const long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// The file's URI as file managers write it: every byte of the path but
// ASCII letters, digits, "-._~" and "/" percent-encoded, whatever encoding
// the name is in.
std::string uriOf(const char* path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char* p = path; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || std::strchr("-._~/", c))
            uri += char(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return uri + "\r\n";
}

// The protocol version the window speaks, 0 when it takes no drops.
long versionOf(Display* display, Window target, const Atoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, target, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
        version = long(*reinterpret_cast<Atom*>(data));
    if (data)
        XFree(data);
    return version;
}

// The next event, or false after a minute without one (a safety net for a
// window that never answers, not a pause).
bool nextEvent(Display* display, XEvent& event)
{
    while (!XPending(display)) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(ConnectionNumber(display), &ready);
        timeval limit{60, 0};
        if (select(ConnectionNumber(display) + 1, &ready, nullptr, nullptr, &limit) <= 0)
            return false;
    }
    XNextEvent(display, &event);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WINDOW X Y FILE\n", argv[0]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // Closed on every way out.
    const std::unique_ptr<Display, int (*)(Display*)> connection(display, XCloseDisplay);
    const Window target = Window(std::strtoul(argv[1], nullptr, 0));
    const long x = std::atol(argv[2]), y = std::atol(argv[3]);
    const std::string uri = uriOf(argv[4]);
    const Atoms atoms(display);
    const long version = versionOf(display, target, atoms);
    if (version < 2) {
        std::fprintf(stderr, "the window takes no drops\n");
        return 3;
    }
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    const long spoken = version < 5 ? version : 5;
    send(display, target, atoms.enter, long(source), spoken << 24, long(atoms.uriList), 0, 0);
    send(display, target, atoms.position, long(source), 0, (x << 16) | y, CurrentTime, long(atoms.copy));

    bool dropped = false;
    XEvent event;
    while (nextEvent(display, event)) {
        if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            if (request.target == atoms.uriList) {
                XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uri.data()), int(uri.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            if (!(event.xclient.data.l[1] & 1)) {
                send(display, target, atoms.leave, long(source), 0, 0, 0, 0);
                std::fprintf(stderr, "the window refused the file\n");
                return 3;
            }
            dropped = true;
            send(display, target, atoms.drop, long(source), 0, CurrentTime, 0, 0);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            // Version 5 says whether the drop was taken; earlier ones finish only a taken one.
            return spoken < 5 || (event.xclient.data.l[1] & 1) ? 0 : 3;
        }
    }
    std::fprintf(stderr, "the window never answered\n");
    return 1;
}
