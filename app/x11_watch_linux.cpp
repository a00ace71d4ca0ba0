/*
 * Opens a separate XCB connection, selects the events on it and passes it to a detached thread.
 * Both failure paths disconnect it before returning.
 */
#include "app/x11_watch.h"

#include <cstdlib>
#include <thread>

WindowWatch watchWindowEvents(Display* display, Window window, std::uint32_t events,
                              void (*watch)(xcb_connection_t*, xcb_window_t))
{
    xcb_connection_t* connection = xcb_connect(DisplayString(display), nullptr);
    // xcb_connect returns an object even on failure, so the error is queried instead of testing
    // for null, and the object still needs disconnecting.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return WindowWatch::kNoConnection;
    }
    const auto watched = static_cast<xcb_window_t>(window);
    const xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, watched, XCB_CW_EVENT_MASK, &events);
    // Blocks until the server has answered; null means success, and an error must be freed here.
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        std::free(error);
        xcb_disconnect(connection);
        return WindowWatch::kWindowGone;
    }
    // From here the connection is left to `watch`; nothing joins the thread or reports its end.
    std::thread(watch, connection, watched).detach();
    return WindowWatch::kStarted;
}
