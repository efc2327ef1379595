// The X11 calls go through JUCE's own display connection and its loaded X11 functions, so that they are ordered
// with the peer's own requests.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "plugin/EmbeddedWindow.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
// The display connection and the peer's X window that every call here works on.
struct Connection
{
    ::Display* display = nullptr;
    ::Window window = 0;

    // False when the component has no peer or there is no X window system instance.
    explicit operator bool() const noexcept { return display != nullptr && window != 0; }
};

// getInstanceWithoutCreating leaves the display null instead of creating the window system when
// none exists.
Connection connectionOf (const juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return {};

    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    // The peer's native handle is the X window id, cast through a pointer-sized integer.
    return {system != nullptr ? system->getDisplay() : nullptr,
            (::Window) (juce::pointer_sized_uint)peer->getNativeHandle()};
}

// Every X call goes through the X11 functions that JUCE has loaded.
juce::X11Symbols& x11() { return *juce::X11Symbols::getInstance(); }

bool hasProperty (::Display* display, ::Window window, const char* name)
{
    // With only_if_exists set, an atom that was never interned comes back as None, and no window
    // can carry it.
    const auto atom = x11().xInternAtom (display, name, True);

    if (atom == None)
        return false;

    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    // A length of 0 reads no data, only the type; a property that is absent reports type None.
    const auto status = x11().xGetWindowProperty (display,
                                                  window,
                                                  atom,
                                                  0,
                                                  0,
                                                  False,
                                                  AnyPropertyType,
                                                  &type,
                                                  &format,
                                                  &items,
                                                  &remaining,
                                                  &data);

    // Xlib may allocate a buffer even for zero items, so the buffer is freed whenever one comes
    // back.
    if (data != nullptr)
        x11().xFree (data);

    return status == Success && type != None;
}

/** The window's parent and the root; 0 for both when the window is gone. */
std::pair<::Window, ::Window> parentAndRoot (::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    // XQueryTree returns 0 when the query fails, such as when the window no longer exists.
    if (x11().xQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return {0, 0};

    // Only the parent and root are used; the child list is freed at once.
    if (children != nullptr)
        x11().xFree (children);

    return {parent, root};
}

/** The top-level client window holding the window: the nearest ancestor the window manager manages (it carries
    WM_STATE), else the ancestor just below the root. */
::Window hostTopLevelOf (::Display* display, ::Window window)
{
    ::Window topmost = 0;

    // Walks up one parent at a time and stops at the root, or at 0 when a window on the way is
    // gone.
    for (auto [parent, root] = parentAndRoot (display, window); parent != 0 && parent != root;
         std::tie (parent, root) = parentAndRoot (display, parent))
    {
        // The first ancestor carrying WM_STATE is the client window the window manager manages.
        if (hasProperty (display, parent, "WM_STATE"))
            return parent;

        // Without any WM_STATE, the last ancestor below the root wins: for the chain editor, A, B,
        // root, that is B.
        topmost = parent;
    }

    // 0 when the window's parent is already the root or cannot be read.
    return topmost;
}
} // namespace

bool EmbeddedWindow::isEmbedded (const juce::Component& component)
{
    const auto connection = connectionOf (component);

    if (!connection)
        return false;

    // The lock orders these requests with other users of the same display connection.
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // A direct child of the root is not embedded, and neither is a window the window manager marks
    // with WM_STATE.
    const auto [parent, root] = parentAndRoot (connection.display, connection.window);
    // A window manager reparents top-level windows into its frames too, but marks them with WM_STATE.
    return parent != 0 && parent != root && !hasProperty (connection.display, connection.window, "WM_STATE");
}

bool EmbeddedWindow::hasKeyboard (const juce::Component& component)
{
    const auto connection = connectionOf (component);

    if (!connection)
        return false;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window focused = 0;
    int revertTo = 0;
    x11().xGetInputFocus (connection.display, &focused, &revertTo);
    // True only when the focus is this exact window, not one of its children.
    return focused == connection.window;
}

namespace
{
void selectKeyEvents (const Connection& connection, bool select)
{
    // Zero-initialized, so a failed read leaves no stale mask behind.
    XWindowAttributes attributes{};

    // XGetWindowAttributes returns 0 on failure, and the selection is then left alone.
    if (x11().xGetWindowAttributes (connection.display, connection.window, &attributes) == 0)
        return;

    const long keys = KeyPressMask | KeyReleaseMask;
    // Adds or removes only the key bits and keeps every other event the peer selected.
    const long mask = select ? (attributes.your_event_mask | keys) : (attributes.your_event_mask & ~keys);

    // An unchanged mask sends no request.
    if (mask != attributes.your_event_mask)
        x11().xSelectInput (connection.display, connection.window, mask);
}
} // namespace

void EmbeddedWindow::takeKeyboard (const juce::Component& component)
{
    if (const auto connection = connectionOf (component))
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // Keys are selected before the focus moves, so key events are delivered as soon as the
        // focus arrives.
        selectKeyEvents (connection, true);
        // RevertToParent hands the focus to the parent if this window becomes unviewable.
        x11().xSetInputFocus (connection.display, connection.window, RevertToParent, CurrentTime);
        // Flushing sends the requests now instead of waiting for the next event loop pass.
        x11().xFlush (connection.display);
    }
}

void EmbeddedWindow::giveKeyboardToHost (const juce::Component& component)
{
    if (const auto connection = connectionOf (component))
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // Key events stop reaching the editor's window before the focus moves to the host.
        selectKeyEvents (connection, false);
        ::Window focused = 0;
        int revertTo = 0;
        x11().xGetInputFocus (connection.display, &focused, &revertTo);

        // The focus moves only when this window has it, so a focus that is already elsewhere stays
        // put; with no host top-level found, the focus does not move.
        if (focused == connection.window)
            if (const auto host = hostTopLevelOf (connection.display, connection.window))
                x11().xSetInputFocus (connection.display, host, RevertToParent, CurrentTime);

        x11().xFlush (connection.display);
    }
}

void EmbeddedWindow::setSizeHints (const juce::Component& component, int width, int height, bool withMinimum)
{
    const auto connection = connectionOf (component);

    if (!connection)
        return;

    // WM_NORMAL_HINTS as stored: flags, x, y, width, height, minimum, maximum, increments, aspects, base size,
    // gravity, each a 32-bit item (a long in Xlib's hands).
    enum Field
    {
        // The flags come first; the minimum size starts at item 5 and the base size at item 15,
        // out of 18 items.
        flagsField = 0,
        minimumField = 5,
        baseField = 15,
        fieldCount = 18
    };
    long wanted[fieldCount] = {};
    // The base size is always set; the minimum is added only when withMinimum is set.
    wanted[flagsField] = withMinimum ? (PBaseSize | PMinSize) : PBaseSize;
    wanted[baseField] = width;
    wanted[baseField + 1] = height;

    if (withMinimum)
    {
        wanted[minimumField] = width;
        wanted[minimumField + 1] = height;
    }

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Counts as read only when the existing hints are 32-bit items and all 18 came back.
    const bool read = x11().xGetWindowProperty (connection.display,
                                                connection.window,
                                                XA_WM_NORMAL_HINTS,
                                                0,
                                                fieldCount,
                                                False,
                                                XA_WM_SIZE_HINTS,
                                                &type,
                                                &format,
                                                &items,
                                                &remaining,
                                                &data)
                          == Success
                      && format == 32 && items == fieldCount && data != nullptr;
    // Xlib returns 32-bit property items as an array of long, so the stored hints compare item by
    // item with `wanted`.
    const bool same = read && std::equal (wanted, wanted + fieldCount, reinterpret_cast<const long*> (data));

    if (data != nullptr)
        x11().xFree (data);

    // Unchanged hints send no request.
    if (!same)
    {
        // PropModeReplace writes all 18 items over the whole property.
        x11().xChangeProperty (connection.display,
                               connection.window,
                               XA_WM_NORMAL_HINTS,
                               XA_WM_SIZE_HINTS,
                               32,
                               PropModeReplace,
                               reinterpret_cast<const unsigned char*> (wanted),
                               fieldCount);
        x11().xFlush (connection.display);
    }
}

namespace
{
/** The host's top-level window and its size; 0 and empty when there is none. */
std::pair<::Window, juce::Rectangle<int>> hostTopLevelAndSize (const Connection& connection)
{
    const auto host = hostTopLevelOf (connection.display, connection.window);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    // A missing host or a failed geometry query gives 0 and an empty size.
    if (host == 0
        || x11().xGetGeometry (connection.display, host, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {0, {}};

    // Only the width and height are kept; the rectangle's position is 0, 0.
    return {host, {(int)width, (int)height}};
}
} // namespace

juce::Rectangle<int> EmbeddedWindow::getHostTopLevelSize (const juce::Component& component)
{
    const auto connection = connectionOf (component);

    if (!connection)
        return {};

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return hostTopLevelAndSize (connection).second;
}

void EmbeddedWindow::resizeHostTopLevel (const juce::Component& component, int widthChange, int heightChange)
{
    const auto connection = connectionOf (component);

    if (!connection)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto [host, size] = hostTopLevelAndSize (connection);

    // With no host top-level found, nothing is resized.
    if (host == 0)
        return;

    // Adds the change to the host's current size, with at least 1 on each side: a width of 800
    // with a change of -900 gives 1, because X does not accept a zero size.
    x11().xResizeWindow (connection.display,
                         host,
                         (unsigned int)juce::jmax (1, size.getWidth() + widthChange),
                         (unsigned int)juce::jmax (1, size.getHeight() + heightChange));
    x11().xFlush (connection.display);
}

#else

// Away from X11, no window counts as embedded or as holding the keyboard, each action does
// nothing, and the host size is empty.
bool EmbeddedWindow::isEmbedded (const juce::Component&) { return false; }
bool EmbeddedWindow::hasKeyboard (const juce::Component&) { return false; }
void EmbeddedWindow::takeKeyboard (const juce::Component&) {}
void EmbeddedWindow::giveKeyboardToHost (const juce::Component&) {}
void EmbeddedWindow::setSizeHints (const juce::Component&, int, int, bool) {}
juce::Rectangle<int> EmbeddedWindow::getHostTopLevelSize (const juce::Component&) { return {}; }
void EmbeddedWindow::resizeHostTopLevel (const juce::Component&, int, int) {}

#endif
